/*
 * Exercises a register model from the server's object to the printed bill: conversion, totals,
 * line lists, ranks, package links, time texts and print variables. Bill lines are described as
 * Line values, which registerOf() turns into an object, passes through the wire encoding and
 * converts, so a test of a calculation also relies on the conversion. The print and table tests
 * read the shared session as well, which installCatalogue() must fill before the register is
 * asked. Since that session outlives a single test, cleanup() clears the user each time. The last
 * tests cover key generation and two smaller records, one of which needs a logged-in waiter.
 */
#include "TestSupport.h"
#include "amf/AmfWriter.h"
#include "app/ModelLocator.h"
#include "model/ProductBillItemModel.h"
#include "model/ResModifierModel.h"
#include "model/ResModifierPriceModel.h"
#include "object/CheckOutTableObject.h"
#include "object/ResRegisterInfoObject.h"
#include "resmodel/PosSiteModel.h"
#include "resmodel/ResRegisterModel.h"
#include "resmodel/ResTableModel.h"
#include "service/PosReply.h"
#include "util/CloneUtil.h"
#include "util/DateUtil.h"
#include "util/PosTemplate.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

using Members = QList<std::pair<QString, QVariant>>;

/// The value as the server's reply carries it: written in AMF 3, base64 and decoded again.
QVariant decoded(const QVariant &value)
{
    // Base64 is plain ASCII, so Latin-1 turns the bytes into text without loss.
    const QString payload = QString::fromLatin1(AmfWriter::write(value).toBase64());
    return PosReply::decodePayload(payload).value;
}

// The members are a list of pairs and not a map, so they are handed over in the order in which
// they were written.
QVariant object(const Members &members)
{
    return QVariant::fromValue(AmfObject::dynamicObject(members));
}

/// One line of a bill as the server sends it.
struct Line
{
    QString id;
    // The defaults describe an ordinary line: one unit, not reversed, not settled, without a
    // sequence number or parent. A test sets only what it is about.
    double quantity = 1;
    double price = 0;
    double origPrice = 0;
    bool reversed = false;
    QString billId; ///< present = settled
    QString seqNo;
    QString parentId;

    QVariant toObject() const
    {
        Members members = {{QStringLiteral("id"), id},
                           {QStringLiteral("quantity"), quantity},
                           {QStringLiteral("price"), price},
                           {QStringLiteral("orig_price"), origPrice},
                           {QStringLiteral("is_reversed"), reversed}};
        // The test is for null, not for empty. A string never set leaves the member out of the
        // object, whereas an empty but non-null one would still be sent.
        if (!billId.isNull())
            members.append({QStringLiteral("product_bill_id"), billId});
        if (!seqNo.isNull())
            members.append({QStringLiteral("seq_no"), seqNo});
        if (!parentId.isNull())
            members.append({QStringLiteral("parent_item_id"), parentId});
        return object(members);
    }
};

/// A register converted from a decoded server object holding the lines.
std::unique_ptr<ResRegisterModel> registerOf(const QList<Line> &lines, Members members = {})
{
    // The list is sent even when there are no lines, so registerOf({}) stands for a register with
    // an empty list and not for one whose list is absent.
    QVariantList items;
    for (const Line &line : lines)
        items.append(line.toObject());
    // The members were taken by value, so appending to them leaves the caller's list as it was.
    members.append({QStringLiteral("product_bill_items"), items});
    // The caller owns the register. Its lines are children of it, so pointers taken from
    // product_bill_items end with the returned pointer.
    return std::unique_ptr<ResRegisterModel>(
        CloneUtil::convertObject<ResRegisterModel>(decoded(object(members))));
}

// The ids keep the order of the list, so comparing them checks the selection and its order at
// once.
QStringList idsOf(const QList<ProductBillItemModel *> &lines)
{
    QStringList ids;
    for (const ProductBillItemModel *line : lines)
        ids.append(line->id);
    return ids;
}

// The three numbers follow the order quantity, price, original price. For example, 2, 8, 10 is two
// units sold at 8 instead of 10, which gives a total of 16 and a discount of -4.
Line priced(const QString &id, double quantity, double price, double origPrice)
{
    Line line;
    line.id = id;
    line.quantity = quantity;
    line.price = price;
    line.origPrice = origPrice;
    return line;
}

/// The catalogue the print objects read: site "一号店", table 8 (id 80), the modifiers M1 "葱"
/// (a surcharge of 2 for product 11) and M2 "辣" (none), and the waiter 张三.
void installCatalogue()
{
    ModelLocator *session = ModelLocator::i();
    auto *site = new PosSiteModel;
    site->name = QStringLiteral("一号店");
    session->setPos(site);

    auto *tables = new ArrayCollection;
    auto *table = new ResTableModel(tables);
    // The id 80 and the printed number 8 differ on purpose of the lookup: a register refers to the
    // id, while the texts show the number.
    table->id = 80;
    table->table_no = QStringLiteral("8");
    tables->addItem(table);
    session->setResTables(tables);

    auto *modifiers = new ArrayCollection;
    // The names are not ASCII, so the literals are read explicitly as UTF-8.
    for (const auto &[code, name] : {std::pair{"M1", "葱"}, std::pair{"M2", "辣"}}) {
        auto *modifier = new ResModifierModel(modifiers);
        modifier->code = QString::fromUtf8(code);
        modifier->name = QString::fromUtf8(name);
        modifiers->addItem(modifier);
    }
    session->setResModifiers(modifiers);

    // The surcharge is a child of this object, which is handed over together with the price map so
    // that the pointers in the map have an owner.
    auto *owner = new QObject;
    auto *surcharge = new ResModifierPriceModel(owner);
    surcharge->product_id = 11;
    surcharge->modifier_code = QStringLiteral("M1");
    surcharge->rate_bias = 2;
    // The key repeats the product id of the surcharge. A line needs product_id 11 and modifier M1
    // to match this entry.
    session->setResModifierPrices({{11, {surcharge}}}, owner);

    auto *waiter = new ResWaiterModel;
    waiter->name = QStringLiteral("张三");
    session->setUser(waiter);
}

} // namespace

// The totals table has a column of QList<Line>, which can be stored in a QVariant only once Line
// itself is a declared meta-type.
Q_DECLARE_METATYPE(Line)

class TestResRegister : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The session is shared by all tests. The check-out test begins by expecting that nobody is
    // logged in, which fails if a waiter from installCatalogue() is still set.
    void cleanup() { ModelLocator::i()->clearUser(); }

    void convertsTheServerObjectWithItsLines()
    {
        const QDateTime created(QDate(2026, 3, 1), QTime(18, 5, 30));
        const auto reg = registerOf(
            {priced(QStringLiteral("L1"), 2, 10, 12), priced(QStringLiteral("L2"), 1, 5, 5)},
            {{QStringLiteral("id"), QStringLiteral("R1")},
             {QStringLiteral("res_table_id"), 8},
             {QStringLiteral("guest_quantity"), 4},
             {QStringLiteral("created_at"), created},
             {QStringLiteral("total_consume"), 1234.5},
             {QStringLiteral("is_checkout"), true},
             {QStringLiteral("unknown_member"), QStringLiteral("ignored")}});

        QCOMPARE(reg->id, QStringLiteral("R1"));
        QCOMPARE(reg->res_table_id, 8);
        QCOMPARE(reg->guest_quantity, 4);
        QCOMPARE(reg->created_at, created);
        // The seconds are cut off, not rounded: 18:05:30 is shown as 18:05.
        QCOMPARE(reg->createdAtDesc(), QStringLiteral("2026-03-01 18:05"));
        QCOMPARE(reg->total_consume, 1234.5);
        QCOMPARE(reg->totalConsumeDesc(), QStringLiteral("￥1,234.50"));
        QVERIFY(reg->is_checkout);
        // A member the server did not send leaves its date null.
        QVERIFY(reg->check_out_time.isNull());

        QCOMPARE(reg->product_bill_items.size(), 2);
        const ProductBillItemModel *first = reg->product_bill_items.at(0);
        QCOMPARE(first->id, QStringLiteral("L1"));
        QCOMPARE(first->quantity, 2.0);
        QCOMPARE(first->orig_price, 12.0);
        // Converted lines get the register as their QObject parent, so they are deleted along with
        // it.
        QCOMPARE(first->parent(), reg.get());
        QCOMPARE(reg->product_bill_items.at(1)->parent(), reg.get());
    }

    void anAbsentLineListKeepsTheLines()
    {
        const auto reg = registerOf({priced(QStringLiteral("L1"), 1, 5, 5)});
        QSignalSpy spy(reg.get(), &ResRegisterModel::product_bill_itemsChanged);

        // The member is there but carries no value. That must count as absent and leave L1 in
        // place instead of emptying the list.
        CloneUtil::fillObject(decoded(object({{QStringLiteral("product_bill_items"), {}}})),
                              reg.get());
        QCOMPARE(idsOf(reg->product_bill_items), QStringList{QStringLiteral("L1")});

        // A list that does arrive replaces the old lines and is not merged with them: L1 is gone
        // and only L9 is left.
        CloneUtil::fillObject(
            decoded(object({{QStringLiteral("product_bill_items"),
                             QVariantList{priced(QStringLiteral("L9"), 1, 1, 1).toObject()}}})),
            reg.get());
        QCOMPARE(idsOf(reg->product_bill_items), QStringList{QStringLiteral("L9")});
        // One signal for two fills shows that the first, which changed nothing, did not announce a
        // change.
        QCOMPARE(spy.count(), 1);

        std::unique_ptr<ResRegisterModel> bare(
            CloneUtil::convertObject<ResRegisterModel>(decoded(object({}))));
        QVERIFY(bare->product_bill_items.isEmpty());
    }

    void totals_data()
    {
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<double>("totalPrice");
        QTest::addColumn<double>("totalDiscount");

        // Only 2 × 10 = 20 counts. With the reversed line the total would be 25.
        Line reversed = priced(QStringLiteral("b"), 1, 5, 5);
        reversed.reversed = true;
        QTest::newRow("reversed line left out")
            << QList<Line>{priced(QStringLiteral("a"), 2, 10, 10), reversed} << 20.0 << 0.0;
        // The remaining line gives 2 × 8 = 16 and 2 × (8 - 10) = -4. The reversed one would add 6
        // to the total and another -4 to the discount, so both sums have to skip it.
        Line reversedDiscounted = priced(QStringLiteral("b"), 2, 3, 5);
        reversedDiscounted.reversed = true;
        QTest::newRow("reversed discounted line left out of both")
            << QList<Line>{priced(QStringLiteral("a"), 2, 8, 10), reversedDiscounted} << 16.0
            << -4.0;
        QTest::newRow("discount is negative")
            << QList<Line>{priced(QStringLiteral("a"), 2, 8, 10)} << 16.0 << -4.0;
        // Settled lines stay in the totals, unlike in the list of unbalanced lines: 3 + 7 = 10,
        // and the discount is 7 - 9 = -2.
        Line settled = priced(QStringLiteral("b"), 1, 7, 9);
        settled.billId = QStringLiteral("B1");
        QTest::newRow("settled line counts")
            << QList<Line>{priced(QStringLiteral("a"), 1, 3, 3), settled} << 10.0 << -2.0;
        // Rounding each line first would give 0.99.
        QTest::newRow("sum rounded once")
            << QList<Line>{priced(QStringLiteral("a"), 1, 0.333, 0.333),
                           priced(QStringLiteral("b"), 1, 0.333, 0.333),
                           priced(QStringLiteral("c"), 1, 0.334, 0.334)}
            << 1.0 << 0.0;
        QTest::newRow("no lines") << QList<Line>{} << 0.0 << 0.0;
    }

    void totals()
    {
        QFETCH(QList<Line>, lines);
        const auto reg = registerOf(lines);
        QFETCH(double, totalPrice);
        QFETCH(double, totalDiscount);
        QCOMPARE(reg->getTotalPrice(), totalPrice);
        // QCOMPARE compares doubles with a relative tolerance, which shrinks to nothing at zero.
        // The rows expecting 0.0 therefore need an exact zero.
        QCOMPARE(reg->getTotalDiscount(), totalDiscount);
    }

    void lineListsLeaveOutSettledAndReversedLines()
    {
        // The reversed and the settled line both cost 4 instead of 5, so they would appear among
        // the discounted lines if only the prices were looked at.
        Line reversed = priced(QStringLiteral("d"), 1, 4, 5);
        reversed.reversed = true;
        Line settled = priced(QStringLiteral("c"), 1, 4, 5);
        settled.billId = QStringLiteral("B1");
        const auto reg = registerOf({priced(QStringLiteral("e"), 1, 4, 5), settled, reversed,
                                     priced(QStringLiteral("a"), 1, 5, 5),
                                     priced(QStringLiteral("b"), 1, 0, 5)});

        // The ids are not in alphabetical order in the bill, so e, a, b shows that the bill's own
        // order is kept and nothing is sorted.
        QCOMPARE(idsOf(reg->getUnbalancedBillItems()),
                 (QStringList{QStringLiteral("e"), QStringLiteral("a"), QStringLiteral("b")}));
        // A line given away at price 0 counts as discounted, because 0 is below its original 5.
        // Line a, at 5 for 5, does not.
        QCOMPARE(idsOf(reg->getDiscountedBillItems()),
                 (QStringList{QStringLiteral("e"), QStringLiteral("b")}));

        const auto empty = registerOf({});
        QVERIFY(empty->getUnbalancedBillItems().isEmpty());
        QVERIFY(empty->getDiscountedBillItems().isEmpty());
    }

    void ranksComeFromSortedCopies()
    {
        QList<Line> lines;
        const QStringList ids = {QStringLiteral("b1"), QStringLiteral("B2"), QStringLiteral("a3")};
        const QStringList sequences = {QStringLiteral("B"), QStringLiteral("A"),
                                       QStringLiteral("B")};
        for (int i = 0; i < 3; ++i) {
            Line line = priced(ids.at(i), 1, 1, 1);
            line.seqNo = sequences.at(i);
            lines.append(line);
        }
        const auto reg = registerOf(lines);

        // The lines carry B, A, B. Each distinct number counts once in sorted order, so A is 1 and
        // B is 2. C, which no line has, comes after both and gets 3; counting B twice would give
        // 4.
        QCOMPARE(reg->getSeqNoRank(QStringLiteral("A")), 1);
        QCOMPARE(reg->getSeqNoRank(QStringLiteral("B")), 2);
        QCOMPARE(reg->getSeqNoRank(QStringLiteral("C")), 3);
        // Text order by character code: upper case before lower case.
        QCOMPARE(reg->getItemRank(QStringLiteral("B2")), 1);
        QCOMPARE(reg->getItemRank(QStringLiteral("a3")), 2);
        QCOMPARE(reg->getItemRank(QStringLiteral("b1")), 3);
        // An unknown line id gives 0, whereas a sequence number not on the bill still gets a rank.
        // On an empty register the same difference shows as 0 against 1.
        QCOMPARE(reg->getItemRank(QStringLiteral("zz")), 0);
        // Ranking must sort a copy. If it sorted the register's own list, the lines would change
        // places as soon as a rank was asked for.
        QCOMPARE(idsOf(reg->product_bill_items), ids);
        QCOMPARE(idsOf(reg->getSeqBillItems(QStringLiteral("B"))),
                 (QStringList{QStringLiteral("b1"), QStringLiteral("a3")}));

        const auto empty = registerOf({});
        QCOMPARE(empty->getSeqNoRank(QStringLiteral("A")), 1);
        QCOMPARE(empty->getItemRank(QStringLiteral("b1")), 0);
    }

    void linksPackageLinesAndTheirComponents()
    {
        Line first = priced(QStringLiteral("C1"), 1, 0, 0);
        first.parentId = QStringLiteral("P");
        Line second = priced(QStringLiteral("C2"), 1, 0, 0);
        second.parentId = QStringLiteral("P");
        // The orphan names a parent that is not on the bill. It is placed between the two
        // components, so children have to be found by parent id and not by being adjacent.
        Line orphan = priced(QStringLiteral("C3"), 1, 0, 0);
        orphan.parentId = QStringLiteral("gone");
        const auto reg =
            registerOf({priced(QStringLiteral("P"), 1, 30, 30), first, orphan, second});
        const QList<ProductBillItemModel *> &lines = reg->product_bill_items;

        QCOMPARE(idsOf(reg->getPackageChildren(QStringLiteral("P"))),
                 (QStringList{QStringLiteral("C1"), QStringLiteral("C2")}));
        QCOMPARE(reg->getParentItem(lines.at(1)), lines.at(0));
        // A null result covers three cases: the parent is not on the bill, the line has no parent,
        // and no line was passed at all.
        QCOMPARE(reg->getParentItem(lines.at(2)), nullptr);
        QCOMPARE(reg->getParentItem(lines.at(0)), nullptr);
        QCOMPARE(reg->getParentItem(nullptr), nullptr);
        QVERIFY(registerOf({})->getPackageChildren(QStringLiteral("P")).isEmpty());
    }

    void describesItsMoments()
    {
        const QDateTime checkIn(QDate(2026, 3, 1), QTime(18, 5));
        const auto reg = registerOf({},
                                    {{QStringLiteral("check_in_date"), checkIn.date().startOfDay()},
                                     {QStringLiteral("check_in_time"), checkIn}});
        QCOMPARE(reg->checkInDateDesc(), QStringLiteral("2026-03-01"));
        QCOMPARE(reg->checkInTimeDesc(), QStringLiteral("2026-03-01 18:05"));
        QCOMPARE(reg->checkInTimeShortDesc(), QStringLiteral("18:05"));
        QCOMPARE(reg->checkOutTimeDesc(), QString(""));

        // While there is no check-out time the span runs to the current time, so the clock is
        // fixed at 20:10, which is 18:05 plus 2 hours 5 minutes.
        FixedClock clock(checkIn.addSecs(2 * 3600 + 5 * 60));
        const QString open = reg->checkTimeSpan();
        QCOMPARE(open, DateUtil::datetimeSpan(checkIn, checkIn.addSecs(2 * 3600 + 5 * 60)));
        // Once a check-out time is set, it replaces the clock as the end of the span: 30 minutes
        // instead of 125.
        reg->setProperty("check_out_time", checkIn.addSecs(30 * 60));
        QCOMPARE(reg->checkTimeSpan(), DateUtil::datetimeSpan(checkIn, checkIn.addSecs(30 * 60)));
        // This rules out that both comparisons pass merely because the span text is the same for
        // the two lengths.
        QVERIFY(reg->checkTimeSpan() != open);
    }

    void shortDescriptionNamesTableGuestsAndTime()
    {
        installCatalogue();
        const auto reg = registerOf(
            {},
            {{QStringLiteral("res_table_id"), 80},
             {QStringLiteral("guest_quantity"), 4},
             {QStringLiteral("check_in_time"), QDateTime(QDate(2026, 3, 1), QTime(18, 5))}});
        QCOMPARE(reg->tableNo(), QStringLiteral("8"));
        QVERIFY(reg->getTable());
        // The expected text takes its middle part from the register's own t(), so the check does
        // not depend on the wording that t() returns.
        QCOMPARE(reg->getRegisterShortDesc(),
                 QStringLiteral("8 [ 4") + reg->t(QStringLiteral("人,"))
                     + QStringLiteral("18:05 ] "));

        // No table has the id 81. The number is then an empty text and the table a null pointer,
        // which callers have to expect.
        reg->setProperty("res_table_id", 81);
        QCOMPARE(reg->tableNo(), QString(""));
        QCOMPARE(reg->getTable(), nullptr);
    }

    void printObjectsFillTheTableBillTemplate()
    {
        installCatalogue();
        // The bill totals take the dish and the settled line, 2 × 8 + 5 = 21, with a discount of 2
        // × (8 - 10) = -4. The item list shows the dish alone, as the settled and the reversed
        // line are both left out there.
        Line dish = priced(QStringLiteral("L1"), 2, 8, 10);
        Line settled = priced(QStringLiteral("L2"), 1, 5, 5);
        settled.billId = QStringLiteral("B1");
        Line reversed = priced(QStringLiteral("L0"), 1, 3, 3);
        reversed.reversed = true;
        const auto reg =
            registerOf({dish, settled, reversed},
                       {{QStringLiteral("res_table_id"), 80},
                        {QStringLiteral("guest_quantity"), 4},
                        {QStringLiteral("register_no"), QStringLiteral("NO.17")},
                        {QStringLiteral("created_at"), QDateTime(QDate(2026, 3, 1), QTime(8, 5))}});
        // Line has no fields for product, name, unit or modifiers, so these are set on the
        // converted model. The product id 11 is what makes the surcharge of M1 apply.
        ProductBillItemModel *line = reg->product_bill_items.at(0);
        line->product_id = 11;
        line->name = QStringLiteral("鱼");
        line->unit = QStringLiteral("份");
        line->setMethod(QStringLiteral("M1"));
        line->setTasteDemand(QStringLiteral("M2"));

        const PosVariables bill = reg->getRegisterPrintObject();
        // Amounts are padded on the left to eight characters, so "21.00" gets three spaces. The
        // bill time has no leading zeros in month, day or hour: 3-1 8:05.
        const PosVariables expectedBill = {
            {QStringLiteral("pos_name"), QStringLiteral("一号店")},
            {QStringLiteral("table_no"), QStringLiteral("8")},
            {QStringLiteral("waiter"), QStringLiteral("张三")},
            {QStringLiteral("bill_time"), QStringLiteral("3-1 8:05")},
            {QStringLiteral("guest_count"), QStringLiteral("4")},
            {QStringLiteral("guest_name"), QString("")},
            {QStringLiteral("bill_no"), QStringLiteral("NO.17")},
            {QStringLiteral("total_price"), QStringLiteral("   21.00")},
            {QStringLiteral("total_discount"), QStringLiteral("   -4.00")},
            {QStringLiteral("room_no"), QString("")},
        };
        QCOMPARE(bill, expectedBill);

        const QList<PosVariables> items = reg->getItemsPrintObject();
        // The rank is 2 although this is the only line printed: it is taken among all ids of the
        // register, and L0 sorts before L1. The item discount is positive and unpadded, while the
        // bill's total discount is negative and padded. Only M1 gets an entry of its own, as M2
        // has no surcharge.
        const QList<PosVariables> expectedItems = {
            {
                {QStringLiteral("item_rank"), QStringLiteral("2")},
                {QStringLiteral("product_name"), QStringLiteral("鱼")},
                {QStringLiteral("product_status"), line->sendStatusDesc()},
                {QStringLiteral("quantity"), QStringLiteral("2")},
                {QStringLiteral("unit"), QStringLiteral("份")},
                {QStringLiteral("price"), QStringLiteral("    8.00")},
                {QStringLiteral("orig_price"), QStringLiteral("   10.00")},
                {QStringLiteral("total_price"), QStringLiteral("   16.00")},
                {QStringLiteral("total_orig_price"), QStringLiteral("   20.00")},
                {QStringLiteral("item_discount"), QStringLiteral("4.00")},
            },
            {
                {QStringLiteral("item_rank"), QString("")},
                {QStringLiteral("product_name"), QStringLiteral(" - 葱 [2.00]")},
                {QStringLiteral("product_status"), QString("")},
                {QStringLiteral("quantity"), QStringLiteral(" ")},
                {QStringLiteral("unit"), QString("")},
                {QStringLiteral("price"), QString("")},
                {QStringLiteral("orig_price"), QString("")},
                {QStringLiteral("total_price"), QString("")},
                {QStringLiteral("total_orig_price"), QString("")},
                {QStringLiteral("item_discount"), QString("")},
            },
        };
        QCOMPARE(items, expectedItems);

        // The name total_price is used twice. Inside the loop it is the item's 16.00, after the
        // loop the bill's 21.00.
        const QString bill_template =
            QStringLiteral("<big>{pos_name}</big>\n"
                           "  台号:{table_no} 单号:{bill_no}\n"
                           "<ItemsLoop>\n"
                           "{item_rank}{product_name}[r12]{quantity}{total_price}\n"
                           "</ItemsLoop>\n"
                           "合计:{total_price}");
        const std::optional<QStringList> job =
            PosTemplate::processPosTemplate(bill_template, bill, items);
        QVERIFY(job.has_value());
        // Tags and line breaks become entries of their own, and the loop markers disappear. The
        // indent before 台号 is dropped, while the space at the start of the modifier line, which
        // comes from a value, is kept. The last line gets a break although the template ends
        // without one.
        QCOMPARE(*job,
                 (QStringList{QStringLiteral("<big>"), QStringLiteral("一号店"),
                              QStringLiteral("</big>"), QStringLiteral("\n"),
                              QStringLiteral("台号:8 单号:NO.17"), QStringLiteral("\n"),
                              QStringLiteral("2鱼           2   16.00"), QStringLiteral("\n"),
                              QStringLiteral(" - 葱 [2.00]  "), QStringLiteral("\n"),
                              QStringLiteral("合计:   21.00"), QStringLiteral("\n")}));
    }

    void printObjectsOfAnEmptyRegister()
    {
        // The site set by an earlier test may still be in the session, so it is removed to get an
        // empty pos_name.
        ModelLocator::i()->setPos(nullptr);
        const auto reg = registerOf({});
        const PosVariables bill = reg->getRegisterPrintObject();
        QCOMPARE(bill.fields().at(0),
                 (PosVariables::Field{QStringLiteral("pos_name"), QString("")}));
        QCOMPARE(bill.fields().at(1),
                 (PosVariables::Field{QStringLiteral("table_no"), QString("")}));
        // Fields are read by position, so the order of the variables matters here. Without lines
        // the total is still printed as a padded 0.00 and not as an empty text.
        QCOMPARE(bill.fields().at(7),
                 (PosVariables::Field{QStringLiteral("total_price"), QStringLiteral("    0.00")}));
        QVERIFY(reg->getItemsPrintObject().isEmpty());
    }

    void generateKeyGivesAFreshKeyWithPrefixF()
    {
        ResRegisterModel reg;
        QSignalSpy spy(&reg, &ResRegisterModel::idChanged);
        reg.generateKey();
        const QString first = reg.id;
        // The second call must replace the key that is already there and announce it again, hence
        // the two signals counted below.
        reg.generateKey();
        QVERIFY(first.startsWith(QLatin1Char('F')));
        QVERIFY(reg.id.startsWith(QLatin1Char('F')));
        QVERIFY(reg.id != first);
        QCOMPARE(spy.count(), 2);
    }

    void infoRecordsTakeTheServersMixedCaseNames()
    {
        const QDateTime checkIn(QDate(2026, 3, 1), QTime(9, 7, 3));
        // The record is converted to a value and not to a pointer, so nothing has to be deleted
        // afterwards.
        const auto info = CloneUtil::convertObject<ResRegisterInfoObject>(
            decoded(object({{QStringLiteral("id"), QStringLiteral("R7")},
                            {QStringLiteral("tableNo"), QStringLiteral("A1")},
                            {QStringLiteral("checkInTime"), checkIn},
                            {QStringLiteral("guestQuantity"), 3}})));
        QCOMPARE(info.tableNo, QStringLiteral("A1"));
        QCOMPARE(info.guestQuantity, 3);
        QCOMPARE(info.checkInTimeDesc(), QStringLiteral("2026-03-01 09:07"));
    }

    void checkOutObjectNeedsALoggedInWaiter()
    {
        QVERIFY(!CheckOutTableObject::create().has_value());

        logIn(QStringLiteral("W07"));
        // The request id is made from the current time, so the clock has to be fixed: 2026-03-01
        // 18:05:09 becomes 260301180509, two digits for each part.
        FixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(18, 5, 9)));
        const std::optional<CheckOutTableObject> made = CheckOutTableObject::create();
        QVERIFY(made.has_value());
        QCOMPARE(made->requestId, QStringLiteral("260301180509"));
        QCOMPARE(made->waiter, QStringLiteral("W07"));
        QCOMPARE(made->creditCardTypeId, QStringLiteral("0"));
        QCOMPARE(made->paymentMethodId, QString(""));
        // Comparing a null QString with an empty one gives equal, so the check above cannot tell
        // them apart. The payment method must be empty but not null, whereas the register id has
        // to be null.
        QVERIFY(!made->paymentMethodId.isNull());
        QVERIFY(made->registerId.isNull());
        QCOMPARE(made->money, 0.0);
        // An amount that was not given is different from an amount of zero. The three fees start
        // unset, while money starts at 0.0, which isSet() counts as set.
        QVERIFY(!CheckOutTableObject::isSet(made->roundMoney));
        QVERIFY(!CheckOutTableObject::isSet(made->serviceFee));
        QVERIFY(!CheckOutTableObject::isSet(made->tipsFee));
        QVERIFY(CheckOutTableObject::isSet(0.0));
        QVERIFY(made->accounts.isEmpty());
        // Equality has to hold even while the three fees are unset.
        QCOMPARE(*made, *made);
    }
};

QTEST_GUILESS_MAIN(TestResRegister)
#include "tst_resregister.moc"
