/*
 * Checks the catalogue a client loads at start-up and the list of sold-out products, both read
 * through raw requests to an in-process server. The expected counts, codes and names are those of
 * the demo data, so a change to that data has to be followed here. Each test works on its own copy
 * of the seeded database; the second one changes its copy through SoldOutCommand and expects the
 * running server to show the change at once.
 */
#include "PosdTestServer.h"
#include "SoldOutCommand.h"

#include <QTest>
#include <QTextStream>

using namespace PosdTest;

namespace {
// Looks an object up by one of its members, in the order of the reply; the first match wins. The
// comparison is between QVariants, so callers pass codes and table numbers as text and ids as
// numbers.
QVariant firstWhere(const QVariantList &objects, const QString &name, const QVariant &value)
{
    for (const QVariant &object : objects) {
        if (member(object, name) == value)
            return object;
    }
    // An invalid QVariant means that nothing matched.
    return {};
}
} // namespace

// Both slots only read m_demo, so they can run in either order or alone.
class TestCatalogueHandlers : public QObject
{
    Q_OBJECT
private:
    // Keeps the seeded file on disk for as long as the tests copy from it.
    QTemporaryDir m_dir;
    QString m_demo;

private Q_SLOTS:
    void initTestCase()
    {
        m_demo = seededDemo(m_dir.path());
        QVERIFY(!m_demo.isEmpty());
    }

    void pdaInitHoldsTheWholeCatalogue()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        const RawReply reply = server.call(QStringLiteral("PdaInit"),
                                           {{QStringLiteral("RequestId"), QStringLiteral("1")},
                                            {QStringLiteral("IsMany"), QStringLiteral("0")}});
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));

        // Every element, in the order the client reads them.
        QStringList kinds = reply.names();
        // Keeps the first occurrence of each name, so the thirty Table elements count once and the
        // list compared is the order in which the kinds first appear.
        kinds.removeDuplicates();
        QCOMPARE(kinds,
                 QStringList({"Pos", "HotelConfig", "Table", "HandTableNos", "HandNos", "TableType",
                              "TableArea", "Product", "ProductPrice", "ProductType", "ResModifier",
                              "ResModifierPrice", "DiscountReasonString", "ResReverseReasonString",
                              "PosTemplate", "GuestMarketObject", "PosDiscount", "PaymentMethod"}));
        // The 14 kinds that carry objects. The other four of the 18 above, the two reason strings,
        // HandTableNos and HandNos, are plain text and are checked after the loop.
        const QList<std::pair<QString, int>> counts = {
            {"Pos", 1},          {"HotelConfig", 1},
            {"Table", 30},       {"TableType", 3},
            {"TableArea", 3},    {"Product", 102},
            {"ProductPrice", 7}, {"ProductType", 21},
            {"ResModifier", 15}, {"ResModifierPrice", 15},
            {"PosTemplate", 2},  {"GuestMarketObject", 3},
            {"PosDiscount", 2},  {"PaymentMethod", 8}};
        for (const auto &[name, count] : counts) {
            const QVariantList objects = reply.payloads(name);
            QCOMPARE(objects.size(), count);
            // The count alone would also be right for payloads that did not decode to objects. The
            // kind's name is the failure message, since the line is the same for all of them.
            for (const QVariant &object : objects)
                QVERIFY2(Amf::isObject(object), qPrintable(name));
        }
        QCOMPARE(reply.texts(QStringLiteral("ResReverseReasonString")).size(), 5);
        QCOMPARE(reply.texts(QStringLiteral("DiscountReasonString")).size(), 3);
        QCOMPARE(reply.text(QStringLiteral("HandTableNos")), QStringLiteral("A01,A02,A03,A04,B01"));
        QCOMPARE(reply.text(QStringLiteral("HandNos")), QStringLiteral("101,102,103,104,201"));

        const QVariant pos = reply.payload(QStringLiteral("Pos"));
        QCOMPARE(member(pos, QStringLiteral("name")).toString(), QStringLiteral("福满楼中餐厅"));
        QCOMPARE(Amf::toList(member(pos, QStringLiteral("pos_shifts"))).size(), 2);
        QCOMPARE(
            member(reply.payload(QStringLiteral("HotelConfig")), QStringLiteral("wx_payment_id"))
                .toInt(),
            4);

        const QVariantList tables = reply.payloads(QStringLiteral("Table"));
        const QVariant a03 = firstWhere(tables, QStringLiteral("table_no"), QStringLiteral("A03"));
        // The demo starts with this register open on A03, so the catalogue carries the state of
        // the tables and not just their description.
        QCOMPARE(member(a03, QStringLiteral("res_register_id")).toString(),
                 QStringLiteral("R000000000001"));
        QCOMPARE(member(a03, QStringLiteral("pda_table_no")).toString(), QStringLiteral("3"));
        const QVariant a01 = firstWhere(tables, QStringLiteral("table_no"), QStringLiteral("A01"));
        // A free table sends null or undefined here, not an empty string.
        QVERIFY(Amf::isNullOrUndefined(member(a01, QStringLiteral("res_register_id"))));
        QCOMPARE(member(firstWhere(tables, QStringLiteral("table_no"), QStringLiteral("B08")),
                        QStringLiteral("is_disabled")),
                 QVariant(true));

        const QVariantList products = reply.payloads(QStringLiteral("Product"));
        const QVariant family =
            firstWhere(products, QStringLiteral("code"), QStringLiteral("7004"));
        QCOMPARE(member(family, QStringLiteral("is_package")), QVariant(true));
        const QVariantList components =
            Amf::toList(member(family, QStringLiteral("product_packages")));
        // The package's components come nested in the product itself. The last of the eight
        // belongs to a group the guest chooses from, so option_group_name has to survive the
        // nesting.
        QCOMPARE(components.size(), 8);
        QCOMPARE(member(components.last(), QStringLiteral("option_group_name")).toString(),
                 QStringLiteral("汤品任选一"));
        const QVariant fish = firstWhere(products, QStringLiteral("code"), QStringLiteral("3101"));
        QCOMPARE(member(fish, QStringLiteral("price")).toDouble(), 98.0);
        QCOMPARE(member(fish, QStringLiteral("methods")).toString(), QStringLiteral("M21#M22#M23"));
        // A product that is no package has no component list at all, rather than an empty one.
        QVERIFY(Amf::isNullOrUndefined(member(fish, QStringLiteral("product_packages"))));
        QVERIFY(member(fish, QStringLiteral("updated_at")).canConvert<QDateTime>());
        QCOMPARE(member(firstWhere(products, QStringLiteral("code"), QStringLiteral("8001")),
                        QStringLiteral("is_clock")),
                 QVariant(true));

        const QVariantList modifiers = reply.payloads(QStringLiteral("ResModifier"));
        const QVariant plain = firstWhere(modifiers, QStringLiteral("code"), QStringLiteral("T01"));
        // The type is an object inside the modifier: missing for T01, and for M03 carrying the
        // name and whether several of its modifiers may be chosen together.
        QVERIFY(Amf::isNullOrUndefined(member(plain, QStringLiteral("res_modifier_type"))));
        const QVariant spicy =
            member(firstWhere(modifiers, QStringLiteral("code"), QStringLiteral("M03")),
                   QStringLiteral("res_modifier_type"));
        QCOMPARE(member(spicy, QStringLiteral("name")).toString(), QStringLiteral("辣度"));
        QCOMPARE(member(spicy, QStringLiteral("multi_selected")), QVariant(false));

        const QVariant promotion = firstWhere(reply.payloads(QStringLiteral("ProductPrice")),
                                              QStringLiteral("product_id"), 3201);
        // Validity is checked on its own because an invalid QDateTime can also compare as earlier
        // than now. The second check wants a promotion that has already begun.
        QVERIFY(member(promotion, QStringLiteral("start_date")).toDateTime().isValid());
        QVERIFY(member(promotion, QStringLiteral("start_date")).toDateTime()
                <= QDateTime::currentDateTime());
        const QVariant billTemplate = reply.payload(QStringLiteral("PosTemplate"));
        QCOMPARE(member(billTemplate, QStringLiteral("msg_type")).toInt(), 7);
        // The content has markup of its own, and finding the tag in its text shows that it arrives
        // literally.
        QVERIFY(member(billTemplate, QStringLiteral("content"))
                    .toString()
                    .contains(QLatin1String("<ItemsLoop>")));
    }

    void soldOutProductsFollowTheKitchensList()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        const QString type = QStringLiteral("SyncSoldOutProducts");
        const QList<std::pair<QString, QString>> request = {
            {QStringLiteral("RequestId"), QStringLiteral("1")}};
        // The demo starts with nothing sold out, so the ids found later come from the command
        // alone.
        RawReply reply = server.call(type, request);
        QVERIFY(!reply.failed());
        QVERIFY(reply.texts(QStringLiteral("ProductId")).isEmpty());

        QString output;
        QTextStream out(&output);
        // Runs the command on the database of the live server, with no restart in between. Zero is
        // its success code.
        QCOMPARE(SoldOutCommand::run(
                     server.server().database(),
                     {QStringLiteral("add"), QStringLiteral("3101"), QStringLiteral("2101")}, out,
                     out),
                 0);
        reply = server.call(type, request);
        // Added as 3101, 2101 but answered as 2101, 3101: the reply does not follow the order of
        // entry.
        QCOMPARE(reply.texts(QStringLiteral("ProductId")), QStringList({"2101", "3101"}));
        // The same list must also show in the catalogue, as a flag on the product, so a client
        // that loads everything anew agrees with one that only asks for the sold-out ids.
        const QVariant fish =
            firstWhere(server.call(QStringLiteral("PdaInit")).payloads(QStringLiteral("Product")),
                       QStringLiteral("id"), 3101);
        QCOMPARE(member(fish, QStringLiteral("today_soldout")), QVariant(true));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueHandlers)
#include "tst_cataloguehandlers.moc"
