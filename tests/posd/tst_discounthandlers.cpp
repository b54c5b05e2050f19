/*
 * Checks how discounts reprice the lines of a bill and which discount requests are refused, and
 * reads the room and company lists used for settling. The cases start their own Server on demo
 * data seeded once, send requests as a waiter, and read the stored prices back rather than relying
 * on the reply alone. Several cases reprice the same register R000000000001, so the expected
 * numbers hold only if a new Server starts from the untouched demo data. The common thread is that
 * a discount is worked out from a line's original price, which makes it repeatable and reversible.
 */
#include "PosdRegisters.h"

#include <QTest>

using namespace PosdTest;

namespace {
// A03 (R000000000001): 宫保鸡丁 B1 38, 麻婆豆腐 B2 22, 白米饭 B3 2 × 4, 青岛啤酒 B4 12 × 2.
// V01 (R000000000004): 海鲜大咖 298, 松鼠桂鱼 128, 茅台 2680 and 包间计时 60 allow no discount
// but the first two.
const QString a03 = QStringLiteral("R000000000001");

// Sends the request in the name of a waiter. The default 001 has the rights the successful cases
// need; 003 is passed where a missing right is the point.
RawReply call(Server &server, const QString &type, const Elements &elements,
              const QString &waiter = QStringLiteral("001"))
{
    return server.call(type, withWaiter(waiter, elements));
}

// Unit prices in the order of the bill's lines, not multiplied by quantity: the four portions of
// rice on A03 appear as 2, not 8. The tests compare by position, so a change in line order fails
// them too.
QList<double> prices(Server &server, const QString &registerId)
{
    QList<double> result;
    for (const QVariant &line : linesOf(registerOf(server, registerId)))
        result.append(member(line, QStringLiteral("price")).toDouble());
    return result;
}

// Picks one member out of each object and keeps the order, so comparing the result also pins how
// the server sorts its lists. The field is a parameter because rooms are told apart by roomNo and
// not by name.
QStringList names(const QVariantList &objects, const char *field = "name")
{
    QStringList result;
    for (const QVariant &object : objects)
        result.append(member(object, QString::fromLatin1(field)).toString());
    return result;
}
} // namespace

class TestDiscountHandlers : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // What seededDemo() built under m_dir, shared by the cases because seeding is done once; empty
    // means that it failed, which stops the run in initTestCase().
    QString m_demo;

private Q_SLOTS:
    void initTestCase()
    {
        m_demo = seededDemo(m_dir.path());
        QVERIFY(!m_demo.isEmpty());
    }

    void ratioAndBiasPriceFromTheOriginalPrice()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // The ratio is the percentage still to be paid and the bias is added afterwards: 38 × 0.8
        // - 1 = 29.4, 22 × 0.8 - 1 = 16.6, 2 × 0.8 - 1 = 0.6 and 12 × 0.8 - 1 = 8.6. Adding the
        // bias first would give 29.6 for the first line.
        const Elements discount = {{QStringLiteral("RegisterId"), a03},
                                   {QStringLiteral("DiscountRatio"), QStringLiteral("80")},
                                   {QStringLiteral("DiscountBias"), QStringLiteral("-1")}};
        RawReply reply = call(server, QStringLiteral("DiscountRegister"), discount);
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        // Counts lines, not portions: 4, although the bill holds 8 portions.
        QCOMPARE(reply.text(QStringLiteral("DiscountedItems")), QStringLiteral("4"));
        QCOMPARE(prices(server, a03), QList<double>({29.4, 16.6, 0.6, 8.6}));
        // Again: replaced, not compounded; 100 without bias takes it back.
        QVERIFY(!call(server, QStringLiteral("DiscountRegister"), discount).failed());
        // Had the second call started from the current price, the first line would now be 29.4 ×
        // 0.8 - 1 = 22.52.
        QCOMPARE(prices(server, a03), QList<double>({29.4, 16.6, 0.6, 8.6}));
        QVERIFY(!call(server, QStringLiteral("DiscountRegister"),
                      {{QStringLiteral("RegisterId"), a03},
                       {QStringLiteral("DiscountRatio"), QStringLiteral("100")},
                       {QStringLiteral("DiscountBias"), QStringLiteral("0")}})
                     .failed());
        QCOMPARE(prices(server, a03), QList<double>({38, 22, 2, 12}));

        // Lines whose product allows no discount keep their price.
        QVERIFY(!call(server, QStringLiteral("DiscountRegister"),
                      {{QStringLiteral("RegisterId"), QStringLiteral("R000000000004")},
                       {QStringLiteral("DiscountRatio"), QStringLiteral("50")},
                       {QStringLiteral("DiscountBias"), QStringLiteral("0")}})
                     .failed());
        // 298 and 128 are halved, 2680 and 60 stay as they were. A discount on the whole register
        // passes over such lines and still succeeds, while a batch that names one is refused, as
        // aBatchDiscountsTheLinesNamed() shows.
        QCOMPARE(prices(server, QStringLiteral("R000000000004")),
                 QList<double>({149, 64, 2680, 60}));
    }

    void aDiscountToZeroIsTakenBackButAGiftIsNot()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // 麻婆豆腐 given away; then a typo in the bias takes every other line to 0.
        QVERIFY(!call(server, QStringLiteral("FreeProduct"),
                      {{QStringLiteral("TableNo"), QStringLiteral("A03")},
                       {QStringLiteral("ProductBillItemId"), QStringLiteral("B000000000002")}})
                     .failed());
        // Takes ratio and bias as text, as they travel in the request, and returns the reply so
        // that the number of discounted lines can be checked.
        const auto discount = [&server](const char *ratio, const char *bias) {
            return call(server, QStringLiteral("DiscountRegister"),
                        {{QStringLiteral("RegisterId"), a03},
                         {QStringLiteral("DiscountRatio"), QString::fromLatin1(ratio)},
                         {QStringLiteral("DiscountBias"), QString::fromLatin1(bias)}});
        };
        // 38 - 1000 is far below zero, but a price stops at 0. The gift is not counted, which
        // leaves 3 of the 4 lines.
        QCOMPARE(discount("100", "-1000").text(QStringLiteral("DiscountedItems")),
                 QStringLiteral("3"));
        QCOMPARE(prices(server, a03), QList<double>({0, 0, 0, 0}));
        QCOMPARE(discount("100", "0").text(QStringLiteral("DiscountedItems")), QStringLiteral("3"));
        // Before this call all four prices were 0, so the price alone can't tell a gift from a
        // line discounted to nothing. The server has to know the difference in some other way, or
        // the 22 of the gift would come back here.
        QCOMPARE(prices(server, a03), QList<double>({38, 0, 2, 12}));
    }

    void rulesFollowTheRegistersCard()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // Asks for the rules offered to one register and keeps just their names, in the order
        // sent.
        const auto rules = [&server](const QString &registerId) {
            return names(call(server, QStringLiteral("GetDiscountRules"),
                              {{QStringLiteral("RegisterId"), registerId}})
                             .payloads(QStringLiteral("ResDiscount")));
        };
        QCOMPARE(rules(a03), QStringList({"整单九折", "员工餐八折"}));
        // The card is given while opening the table, and the register id in the reply is the
        // handle for the later calls. With card type GOLD the list gains one rule that A03 isn't
        // offered.
        const RawReply opened = call(server, QStringLiteral("Register"),
                                     {{QStringLiteral("TableNo"), QStringLiteral("A01")},
                                      {QStringLiteral("GuestQuantity"), QStringLiteral("2")},
                                      {QStringLiteral("Note"), QString()},
                                      {QStringLiteral("CardNo"), QStringLiteral("88000001")},
                                      {QStringLiteral("CardTypeId"), QStringLiteral("GOLD")}});
        const QString gold = opened.text(QStringLiteral("RegisterId"));
        QCOMPARE(rules(gold), QStringList({"整单九折", "金卡八五折", "员工餐八折"}));
        // The new register has no lines yet, so it needs one before a discount can show in the
        // prices.
        order(server, QStringLiteral("A01"), {RawRequest::productItem(2103, 1, 78)});

        const auto byRule = [&server](const QString &registerId, const QString &rule) {
            return call(server, QStringLiteral("DiscountRegisterByRule"),
                        {{QStringLiteral("RegisterId"), registerId},
                         {QStringLiteral("DiscountRuleId"), rule}});
        };
        QVERIFY(!byRule(gold, QStringLiteral("2")).failed());
        // Rule 2 charges 85 %: 78 × 0.85 = 66.3, with the decimal kept, unlike rule 3 below.
        QCOMPARE(prices(server, gold), QList<double>({66.3}));
        // GetDiscountRules already leaves this rule out for A03, but a client can still send its
        // id, so applying a rule has to check the card again. The same goes for rule 4, which is
        // switched off and in neither list.
        QCOMPARE(byRule(a03, QStringLiteral("2")).resultMessage(),
                 QStringLiteral("金卡八五折 仅限 GOLD 会员卡"));
        QCOMPARE(byRule(a03, QStringLiteral("4")).resultMessage(),
                 QStringLiteral("优惠方案已停用: 开业酬宾七折"));
        // Staff meals: 80 %, rounded to whole yuan.
        QVERIFY(!byRule(a03, QStringLiteral("3")).failed());
        // 30.4 becomes 30, 17.6 becomes 18, 1.6 becomes 2 and 9.6 becomes 10, so rounding goes to
        // the nearest yuan and not down.
        QCOMPARE(prices(server, a03), QList<double>({30, 18, 2, 10}));
    }

    void aBatchDiscountsTheLinesNamed()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // ProductBillItemId is repeated once per line, so the elements have to be a list that
        // keeps duplicates; a map would lose the first id. A batch has no bias: 38 and 12 are
        // halved, and the two lines not named keep their price.
        RawReply reply =
            call(server, QStringLiteral("BatchDiscountItems"),
                 {{QStringLiteral("RegisterId"), a03},
                  {QStringLiteral("DiscountRatio"), QStringLiteral("50")},
                  {QStringLiteral("Reason"), QStringLiteral("菜品质量问题")},
                  {QStringLiteral("ProductBillItemId"), QStringLiteral("B000000000001")},
                  {QStringLiteral("ProductBillItemId"), QStringLiteral("B000000000004")}});
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        QCOMPARE(prices(server, a03), QList<double>({19, 22, 2, 6}));
        // The reason is kept at the end of the log entry's detail. The query has no register in
        // its condition, which is enough while this is the one batch logged so far.
        QVERIFY(storeValue(server,
                           QStringLiteral("SELECT detail FROM register_log WHERE action = "
                                          "'BatchDiscountItems'"))
                    .toString()
                    .endsWith(QStringLiteral("菜品质量问题")));

        reply = call(server, QStringLiteral("BatchDiscountItems"),
                     {{QStringLiteral("RegisterId"), QStringLiteral("R000000000004")},
                      {QStringLiteral("DiscountRatio"), QStringLiteral("50")},
                      {QStringLiteral("Reason"), QString()},
                      {QStringLiteral("ProductBillItemId"), QStringLiteral("B000000000019")}});
        // Here the line was asked for by name, so the request is refused with the product's name
        // instead of silently leaving the line alone.
        QCOMPARE(reply.resultMessage(), QStringLiteral("茅台飞天53度 不允许打折"));
    }

    // The values of a row must follow the order of the columns. Plain literals are read as UTF-8
    // into the QString columns, so the Chinese messages can be written directly.
    void refusedDiscounts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("waiter");
        QTest::addColumn<Elements>("elements");
        QTest::addColumn<QString>("message");
        // A request that is valid in itself, so that in the first row the waiter is the sole
        // reason for the refusal.
        const Elements ratio = {{QStringLiteral("RegisterId"), a03},
                                {QStringLiteral("DiscountRatio"), QStringLiteral("90")},
                                {QStringLiteral("DiscountBias"), QStringLiteral("0")}};
        QTest::newRow("without the discount right") << "DiscountRegister"
                                                    << "003" << ratio << "没有打折权限";
        QTest::newRow("ratio above 100")
            << "DiscountRegister"
            << "001"
            << Elements{{QStringLiteral("RegisterId"), a03},
                        {QStringLiteral("DiscountRatio"), QStringLiteral("120")},
                        {QStringLiteral("DiscountBias"), QStringLiteral("0")}}
            << "折扣比例不正确 (0 到 100): 120";
        // R000000000005 is already settled in the demo data; its prices must stay what the guest
        // paid.
        QTest::newRow("settled register")
            << "DiscountRegister"
            << "001"
            << Elements{{QStringLiteral("RegisterId"), QStringLiteral("R000000000005")},
                        {QStringLiteral("DiscountRatio"), QStringLiteral("90")},
                        {QStringLiteral("DiscountBias"), QStringLiteral("0")}}
            << "账单已结账: R000000000005";
        QTest::newRow("unknown rule")
            << "DiscountRegisterByRule"
            << "001"
            << Elements{{QStringLiteral("RegisterId"), a03},
                        {QStringLiteral("DiscountRuleId"), QStringLiteral("99")}}
            << "优惠方案不存在: 99";
        // B000000000006 is part of the package on A07. Its price is contained in the package, so a
        // discount makes sense on the package line alone.
        QTest::newRow("batch of a component")
            << "BatchDiscountItems"
            << "001"
            << Elements{{QStringLiteral("RegisterId"), QStringLiteral("R000000000002")},
                        {QStringLiteral("DiscountRatio"), QStringLiteral("90")},
                        {QStringLiteral("Reason"), QString()},
                        {QStringLiteral("ProductBillItemId"), QStringLiteral("B000000000006")}}
            << "套餐内的菜品不能单独打折: 口水鸡";
    }

    // Runs once per row with a new Server, so no row sees the effects of another.
    void refusedDiscounts()
    {
        QFETCH(QString, type);
        QFETCH(QString, waiter);
        QFETCH(Elements, elements);
        QFETCH(QString, message);
        Server server(m_demo);
        QVERIFY(server.start());
        const RawReply reply = call(server, type, elements, waiter);
        QVERIFY(reply.failed());
        QCOMPARE(reply.resultMessage(), message);
        // For the rows aimed at A03 this proves that the refusal came before a price was written,
        // not halfway through the lines.
        QCOMPARE(prices(server, a03), QList<double>({38, 22, 2, 12}));
    }

    void listsForSettling()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // These lists are asked for without a waiter, so the requests go straight to server.call()
        // and not through call() above.
        const Elements none = {{QStringLiteral("RequestId"), QStringLiteral("1")}};
        const QVariantList rooms = server.call(QStringLiteral("GetInHouseRooms"), none)
                                       .payloads(QStringLiteral("RoomRegisterInfo"));
        QCOMPARE(names(rooms, "roomNo"), QStringList({"0801", "0806", "1203"}));
        // Room 0806 has two guests, who arrive as one string joined by a comma without a space.
        QCOMPARE(member(rooms.at(1), QStringLiteral("guestNames")).toString(),
                 QStringLiteral("孙女士,周先生"));
        QCOMPARE(member(rooms.at(1), QStringLiteral("balance")).toDouble(), 268.0);
        const QVariantList ar = server.call(QStringLiteral("GetArCompanyList"), none)
                                    .payloads(QStringLiteral("CompanyInfo"));
        QCOMPARE(names(ar), QStringList({"华信科技有限公司", "东方旅行社"}));
        QCOMPARE(member(ar.first(), QStringLiteral("credit")).toInt(), 20000);
        QCOMPARE(member(ar.first(), QStringLiteral("code")).toString(), QStringLiteral("HXKJ"));
        // Companies for write-off are a list of their own: neither of them appears among the
        // credit companies above, though both kinds arrive as CompanyInfo.
        QCOMPARE(names(server.call(QStringLiteral("GetWriteOffCompanyList"), none)
                           .payloads(QStringLiteral("CompanyInfo"))),
                 QStringList({"酒店销售部", "酒店总经理室"}));
    }
};

QTEST_GUILESS_MAIN(TestDiscountHandlers)
#include "tst_discounthandlers.moc"
