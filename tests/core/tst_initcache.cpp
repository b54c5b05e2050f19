/*
 * Runs ServiceControl::initCache against a scripted peer and checks what arrives in ModelLocator.
 * catalogueReply builds the answer, load sends the request, and the assertions then read the
 * shared state. The catalogue is replaced in numbered steps: a step that cannot decode its element
 * ends the load, while the steps before it stay replaced. A reply with a failure code replaces
 * nothing. ModelLocator is destroyed before each test, but ServiceControl is not, so connections
 * to it have to be undone by hand.
 */
#include "ReplyDocument.h"
#include "ScriptedPeer.h"
#include "TestSupport.h"
#include "amf/AmfWriter.h"
#include "app/ModelLocator.h"
#include "model/ProductModel.h"
#include "model/ProductPriceModel.h"
#include "model/ProductTypeModel.h"
#include "model/ResModifierModel.h"
#include "model/ResModifierPriceModel.h"
#include "resmodel/PosSiteModel.h"
#include "resmodel/ResTableModel.h"
#include "service/CatalogueLoader.h"
#include "service/ServiceControl.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Members = ReplyDocument::Members;

/// A whole catalogue as the server sends it. Generation 1 and 2 differ in every field, so a
/// test can tell which fields a second load replaced.
ReplyDocument catalogueReply(int generation)
{
    const int g = generation;
    ReplyDocument reply;
    // The empty Table in the middle takes up an index, so the second real table is the element
    // with index 2. The generation shows in plain values too: generation 2 gives pos id 2 and
    // payment ids 12 and 22.
    reply.object("Pos", {{"id", g}, {"hotel_id", "H"}, {"name", QStringLiteral("一号店")}})
        .object("HotelConfig", {{"alipay_qr_payment_id", 10 + g}, {"wx_payment_id", 20 + g}})
        .object("Table", {{"id", 1}, {"table_no", "A1"}})
        .text("Table", "")
        .object("Table", {{"id", 2}, {"table_no", "A2"}, {"pda_table_no", "102"}})
        .text("HandTableNos", g == 2 ? "A1,A2,, A3" : "A1")
        .text("HandNos", g == 2 ? "7,8" : "5")
        .object("TableType", {{"id", 1}, {"name", QStringLiteral("大厅")}})
        .object("TableArea", {{"id", 1}, {"name", QStringLiteral("一楼")}});
    // The list covers the sorting and lookup cases: a missing code, codes that differ in case
    // only, and id 1 used twice.
    const QList<Members> products = {
        {{"id", 1}, {"name", QStringLiteral("红烧肉")}, {"code", "10"}, {"short_name", "hsr"}},
        {{"id", 2}, {"name", QStringLiteral("清炒豆角")}, {"code", "2"}},
        {{"id", 3}, {"name", QStringLiteral("鸡蛋汤")}},
        {{"id", 4}, {"name", "Ab"}, {"code", "a1"}},
        {{"id", 5}, {"name", "B"}, {"code", "A2"}},
        {{"id", 6}, {"name", QStringLiteral("乙")}, {"code", "X"}},
        {{"id", 7}, {"name", QStringLiteral("甲")}, {"code", "x"}},
        // One code arriving out of name order: only the tie-break by name puts 9 first.
        {{"id", 8}, {"name", "Zb"}, {"code", "Q"}},
        {{"id", 9}, {"name", "Za"}, {"code", "q"}},
        {{"id", 1}, {"name", QStringLiteral("重复")}, {"code", "Z"}, {"price", g}},
    };
    for (const Members &product : products)
        reply.object("Product", product);
    // Product 1 has two prices and two modifiers share the code M, to show that prices are
    // collected while modifiers of one code replace each other.
    reply.object("ProductPrice", {{"id", 1}, {"product_id", 1}, {"price", 30}})
        .object("ProductPrice", {{"id", 2}, {"product_id", 2}, {"price", 5}})
        .object("ProductPrice", {{"id", 3}, {"product_id", 1}, {"price", 40}})
        .object("ProductType", {{"id", 1}, {"name", QStringLiteral("热菜")}})
        .text("ProductType", "")
        .object("ResModifier", {{"id", 1}, {"code", "M"}, {"name", QStringLiteral("辣")}})
        .object("ResModifier", {{"id", 2}, {"code", "M"}, {"name", QStringLiteral("微辣")}})
        .object("ResModifierPrice",
                {{"id", 1}, {"product_id", 1}, {"modifier_code", "M"}, {"rate_bias", 2}})
        .text("ResReverseReasonString", QStringLiteral("点错"))
        .text("ResReverseReasonString", QStringLiteral("客人取消"))
        .object("PosTemplate", {{"id", 1}, {"msg_type", 7}})
        .object("GuestMarketObject", {{"id", 5}, {"name", QStringLiteral("散客")}})
        .text("GuestMarketObject", "")
        .object("PosDiscount", {{"id", 1}, {"rate_code", "A"}, {"ratio", 90}})
        .object("PaymentMethod", {{"id", 3}, {"name", QStringLiteral("现金")}});
    // Generation 2 leaves this element out, which still counts as a successful step.
    if (g == 1)
        reply.text("DiscountReasonString", QStringLiteral("熟客"));
    return reply;
}

/// One thing per step that a load replaces, in step order, to tell old values from new.
QList<std::pair<int, QVariant>> fieldTokens()
{
    const ModelLocator *s = ModelLocator::i();
    // Addresses are kept as plain numbers and are not dereferenced later, so a token may outlive
    // its object.
    auto token = [](const void *p) { return QVariant::fromValue(quintptr(p)); };
    // Step 9 has no token. A stop after it shows as step 8 changed and step 10 unchanged. The
    // value(0) calls give a null pointer for an empty list where at(0) would assert.
    return {
        {1, token(s->pos())},
        {2, s->config().alipay_qr_payment_id},
        {3, token(s->resTables())},
        {4, token(s->handTableNos())},
        {5, token(s->handNos())},
        {6, token(s->resTableTypes())},
        {7, token(s->resTableAreas())},
        {8, token(s->productsList().value(0))},
        {10, token(s->productPrices().value(1).value(0))},
        {11, token(s->productTypes())},
        {12, token(s->resModifiers())},
        {13, token(s->resModifierPrices().value(1).value(0))},
        {14, token(s->discountReasons())},
        {15, token(s->resReverseReasons())},
        {16, token(s->posTemplates())},
        {17, token(s->guestMarkets())},
        {18, token(s->posDiscounts())},
        {19, token(s->paymentMethods())},
    };
}

QStringList texts(const ArrayCollection *list)
{
    QStringList found;
    // An invalid member turns into an empty string here, so this helper cannot tell it from a real
    // empty text.
    for (const QVariant &member : *list)
        found.append(member.toString());
    return found;
}

QString truncatedPayload()
{
    const QByteArray amf = AmfWriter::write(
        QVariant::fromValue(AmfObject::dynamicObject({{"id", 1}, {"name", "cut short"}})));
    // The cut is made before the base64 encoding, so the text is still valid base64 and the
    // failure comes from the AMF data inside.
    return QString::fromLatin1(amf.left(amf.size() / 2).toBase64());
}

// Counts success callbacks. The callback holds a reference, so an Outcome must live until the
// reply has been handled.
struct Outcome
{
    int successes = 0;
};

void load(Outcome &outcome, bool isMany = false)
{
    ServiceControl::i()->initCache([&outcome] { ++outcome.successes; }, isMany);
}

} // namespace

class TestInitCache : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so no catalogue carries over
    // from one to the next.
    void init() { Singleton::destory<ModelLocator>(); }
    void cleanupTestCase() { Singleton::destory<ModelLocator>(); }

    void sendsPdaInitWithTheIsManyFlag_data()
    {
        QTest::addColumn<bool>("isMany");
        QTest::addColumn<QString>("flag");
        QTest::newRow("one") << false << "0";
        QTest::newRow("many") << true << "1";
    }

    void sendsPdaInitWithTheIsManyFlag()
    {
        QFETCH(bool, isMany);
        QFETCH(QString, flag);
        // The request id is the clock time as two-digit year, month, day, hour, minute and second:
        // 2026-01-02 03:04:05 becomes 260102030405.
        FixedClock clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        ScriptedPeer peer;
        peer.serve();
        peer.enqueue(ScriptedPeer::Answer::reply(catalogueReply(1).document()));
        Outcome outcome;
        load(outcome, isMany);
        // Once the callback has run, the peer must have received the request, so document(0) can
        // be read.
        QTRY_COMPARE(outcome.successes, 1);
        QCOMPARE(peer.document(0),
                 QStringLiteral("<PosRequest type=\"PdaInit\" encoding=\"base64\">\n"
                                "  <RequestId>260102030405</RequestId>\n"
                                "  <IsMany>%1</IsMany>\n"
                                "</PosRequest>")
                     .arg(flag));
    }

    void replacesTheCatalogueInOrder()
    {
        ModelLocator *state = ModelLocator::i();
        QStringList order;
        using Changed = void (ModelLocator::*)();
        // The rows stand in the order in which the signals must fire. The same table makes the
        // connections and the expected list, so a new field needs one row at its right place.
        const QList<std::pair<Changed, QString>> fields = {
            {&ModelLocator::posChanged, "pos"},
            {&ModelLocator::configChanged, "config"},
            {&ModelLocator::resTablesChanged, "resTables"},
            {&ModelLocator::handTableNosChanged, "handTableNos"},
            {&ModelLocator::handNosChanged, "handNos"},
            {&ModelLocator::resTableTypesChanged, "resTableTypes"},
            {&ModelLocator::resTableAreasChanged, "resTableAreas"},
            {&ModelLocator::productsChanged, "products"},
            {&ModelLocator::productPricesChanged, "productPrices"},
            {&ModelLocator::productTypesChanged, "productTypes"},
            {&ModelLocator::resModifiersChanged, "resModifiers"},
            {&ModelLocator::resModifierPricesChanged, "resModifierPrices"},
            {&ModelLocator::discountReasonsChanged, "discountReasons"},
            {&ModelLocator::resReverseReasonsChanged, "resReverseReasons"},
            {&ModelLocator::posTemplatesChanged, "posTemplates"},
            {&ModelLocator::guestMarketsChanged, "guestMarkets"},
            {&ModelLocator::posDiscountsChanged, "posDiscounts"},
            {&ModelLocator::paymentMethodsChanged, "paymentMethods"},
        };
        QStringList expected;
        for (const auto &[signal, name] : fields) {
            // The name is copied by an init capture because the loop's binding ends with each
            // pass, whereas order outlives the waiting below.
            connect(state, signal, this, [&order, name = name] { order << name; });
            expected << name;
        }
        connect(ServiceControl::i(), &ServiceControl::completed, this,
                [&order] { order << "completed"; });
        ScriptedPeer peer;
        peer.serve();
        peer.enqueue(ScriptedPeer::Answer::reply(catalogueReply(2).document()));
        bool called = false;
        ServiceControl::i()->initCache([&] {
            order << "success";
            called = true;
        });
        QTRY_VERIFY(called);
        // The lambdas refer to the local order list, and ServiceControl lives on after this test,
        // so the connections must end here.
        disconnect(state, nullptr, this, nullptr);
        disconnect(ServiceControl::i(), nullptr, this, nullptr);
        // The completed signal comes after the last field signal, and the caller's own callback
        // comes last.
        QCOMPARE(order,
                 expected << "completed"
                          << "success");

        QCOMPARE(state->pos()->id, 2);
        QCOMPARE(state->config().alipay_qr_payment_id, 12);
        QCOMPARE(state->config().wx_payment_id, 22);
        // An empty payload is an empty member.
        QCOMPARE(state->resTables()->length(), 3);
        // The empty payload keeps its place as a null member, so table A2 stays at index 2.
        QCOMPARE(state->resTables()->objectAt<ResTableModel>(1), nullptr);
        QCOMPARE(state->resTables()->objectAt<ResTableModel>(2)->pda_table_no, "102");
        // Pieces are neither trimmed nor dropped when empty.
        QCOMPARE(texts(state->handTableNos()), (QStringList{"A1", "A2", "", " A3"}));
        // Both lists are matched by position: A2 is at index 1, and index 1 of "7,8" is 8. The
        // piece " A3" keeps its space, so a search for A3 finds nothing and gives an empty string.
        QCOMPARE(state->getHandNoByTableNo("A2"), "8");
        QCOMPARE(state->getHandNoByTableNo("A3"), "");

        // Menu order: code, then name; "" first, "10" before "2", Latin case ignored.
        QList<int> order2;
        for (const ProductModel *product : state->productsList())
            order2 << product->id;
        // The codes in order are "", 10, 2, a1, A2, q, Q, X, x and Z. Za puts 9 before 8, and 乙
        // (U+4E59) puts 6 before 7 with 甲 (U+7532). Both products with id 1 are in the list.
        QCOMPARE(order2, (QList<int>{3, 1, 2, 4, 5, 9, 8, 6, 7, 1}));
        // Ten products arrive, but the map is keyed by id, so the later product 1 replaces the
        // earlier one.
        QCOMPARE(state->products().size(), 9);
        QCOMPARE(state->products().value(1)->name, QStringLiteral("重复"));
        const ProductModel *pork = state->productsList().at(1);
        // The short name hsr arrives in lower case and is stored in capitals. The pinyin forms are
        // derived from the Chinese name.
        QCOMPARE(pork->short_name, "HSR");
        QCOMPARE(pork->_full_pinyin_name, "HONGSHAOROU");
        QCOMPARE(pork->_short_pinyin_name, "HSR");
        const ProductModel *soup = state->productsList().at(0);
        // Members absent from the reply become empty strings and not null ones, a difference that
        // QCOMPARE with "" might hide.
        QVERIFY(!soup->code.isNull() && soup->code.isEmpty());
        QVERIFY(!soup->short_name.isNull() && soup->short_name.isEmpty());
        // Index 3 is product 4, named Ab: Latin letters pass through the pinyin conversion and are
        // capitalised.
        QCOMPARE(state->productsList().at(3)->_full_pinyin_name, "AB");

        QCOMPARE(state->productPrices().value(1).size(), 2);
        // Prices keep their arrival order within a product: 30 first, then 40. The price of
        // product 2, which came between them, is filed under its own id.
        QCOMPARE(state->productPrices().value(1).at(1)->price, 40.0);
        QCOMPARE(state->productTypes()->length(), 2);
        // Both modifiers have the code M, and the later one wins in the map.
        QCOMPARE(state->resModifierMap().value("M")->name, QStringLiteral("微辣"));
        QCOMPARE(state->resModifierPrices().value(1).at(0)->rate_bias, 2.0);
        // Without the element the list holds one empty text and is not an empty list.
        QCOMPARE(texts(state->discountReasons()), QStringList{""});
        QCOMPARE(texts(state->resReverseReasons()),
                 (QStringList{QStringLiteral("点错"), QStringLiteral("客人取消")}));
        QCOMPARE(state->posTemplates()->length(), 1);
        QCOMPARE(state->guestMarkets()->length(), 2);
        // Guest markets stay generic AMF objects, and an empty payload becomes an invalid
        // QVariant.
        QVERIFY(Amf::isObject(state->guestMarkets()->getItemAt(0)));
        QVERIFY(!state->guestMarkets()->getItemAt(1).isValid());
        QCOMPARE(state->posDiscounts()->length(), 1);
        QCOMPARE(state->paymentMethods()->length(), 1);
    }

    void stopsAtTheStepThatDoesNotDecode_data()
    {
        // Each row spoils one element of the second reply. The last column is the final step that
        // still takes effect, with 0 meaning none.
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text"); // null: the element is removed
        QTest::addColumn<int>("lastStep");

        const QString cut = truncatedPayload();
        // This payload decodes correctly, but to a number, so it tests the type check and not the
        // decoder.
        const QString number = ReplyDocument::base64(42);
        QTest::newRow("undecodable Pos: nothing replaced") << "Pos" << 0 << cut << 0;
        QTest::newRow("undecodable HotelConfig: after step 1") << "HotelConfig" << 0 << cut << 1;
        // Two good members precede the broken one, yet the table list must not be replaced by a
        // partial one.
        QTest::newRow("undecodable Table: after step 2") << "Table" << 2 << cut << 2;
        QTest::newRow("no HandTableNos: after step 3") << "HandTableNos" << 0 << QString() << 3;
        QTest::newRow("no HandNos: after step 4") << "HandNos" << 0 << QString() << 4;
        // An empty payload is accepted for Table and ProductType, but it ends the load for
        // Product, its prices and the modifiers.
        QTest::newRow("empty Product: after step 7") << "Product" << 3 << "" << 7;
        QTest::newRow("Product that is no object: after step 7") << "Product" << 0 << number << 7;
        QTest::newRow("empty ProductPrice: after step 9") << "ProductPrice" << 1 << "" << 9;
        QTest::newRow("undecodable ProductType: after step 10") << "ProductType" << 0 << cut << 10;
        QTest::newRow("empty ResModifier: after step 11") << "ResModifier" << 1 << "" << 11;
        QTest::newRow("empty ResModifierPrice: after step 12")
            << "ResModifierPrice" << 0 << "" << 12;
        QTest::newRow("undecodable PosTemplate: after step 15") << "PosTemplate" << 0 << cut << 15;
        QTest::newRow("undecodable PaymentMethod: after step 18")
            << "PaymentMethod" << 0 << cut << 18;
    }

    void stopsAtTheStepThatDoesNotDecode()
    {
        QFETCH(QString, element);
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(int, lastStep);
        ScriptedPeer peer;
        peer.serve();
        // A complete first load supplies the old values against which the broken second load is
        // measured.
        peer.enqueue(ScriptedPeer::Answer::reply(catalogueReply(1).document()));
        Outcome outcome;
        load(outcome);
        QTRY_COMPARE(outcome.successes, 1);
        const auto before = fieldTokens();

        ReplyDocument broken = catalogueReply(2);
        // A null text and an empty one mean different things: null removes the element, while ""
        // keeps it with an empty payload.
        if (text.isNull())
            broken.remove(element);
        else
            broken.replace(element, index, text);
        peer.enqueue(ScriptedPeer::Answer::reply(broken.document()));
        ToastRecorder toasts;
        // The spies are created after the first load, so they count the signals of the second one
        // alone.
        QSignalSpy completed(ServiceControl::i(), &ServiceControl::completed);
        QSignalSpy failed(ServiceControl::i(), &ServiceControl::failed);
        load(outcome);
        // The toast is the one sign to wait for, since a decoding failure brings neither a
        // callback nor a completed or failed signal.
        QTRY_COMPARE(toasts.messages.size(), 1);
        QVERIFY2(toasts.messages.at(0).contains(element), qPrintable(toasts.messages.at(0)));
        QTest::qWait(20); // nothing else follows the toast
        // The one success is that of the first load.
        QCOMPARE(outcome.successes, 1);
        QCOMPARE(completed.size(), 0);
        QCOMPARE(failed.size(), 0);

        const auto after = fieldTokens();
        for (qsizetype i = 0; i < before.size(); ++i) {
            const int step = before.at(i).first;
            // A field must differ exactly when its step was reached. With lastStep 9, steps 1 to 8
            // differ and steps 10 to 19 are equal. Both token lists have the same order, so one
            // index serves for both.
            QVERIFY2((before.at(i).second != after.at(i).second) == (step <= lastStep),
                     qPrintable(QStringLiteral("step %1").arg(step)));
        }
    }

    void leavesTheCatalogueAloneOnAFailureReply()
    {
        ScriptedPeer peer;
        peer.serve();
        peer.enqueue(ScriptedPeer::Answer::reply(catalogueReply(1).document()));
        peer.enqueue(ScriptedPeer::Answer::reply(
            "<R><ResultCode>E1</ResultCode><ResultMessage>停业</ResultMessage></R>"));
        Outcome outcome;
        load(outcome);
        QTRY_COMPARE(outcome.successes, 1);
        const auto before = fieldTokens();
        ToastRecorder toasts;
        QSignalSpy failed(ServiceControl::i(), &ServiceControl::failed);
        load(outcome);
        // Unlike a decoding failure, a failure code from the server does emit failed, and the
        // toast shows the server's message.
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(toasts.messages, QStringList{QStringLiteral("停业")});
        QCOMPARE(outcome.successes, 1);
        QCOMPARE(fieldTokens(), before);
    }

    void deletesTheReplacedCatalogue()
    {
        ScriptedPeer peer;
        peer.serve();
        peer.enqueue(ScriptedPeer::Answer::reply(catalogueReply(1).document()));
        peer.enqueue(ScriptedPeer::Answer::reply(catalogueReply(2).document()));
        Outcome outcome;
        load(outcome);
        QTRY_COMPARE(outcome.successes, 1);
        // A QPointer becomes null when its object is deleted, so it can watch the old catalogue
        // without keeping it alive.
        QPointer<ProductModel> oldProduct = ModelLocator::i()->productsList().value(0);
        QPointer<ProductTypeModel> oldType =
            ModelLocator::i()->productTypes()->objectAt<ProductTypeModel>(0);
        QPointer<ResModifierModel> oldModifier = ModelLocator::i()->resModifierMap().value("M");
        // The pointers must be set first, or the later check for null would prove nothing.
        QVERIFY(oldProduct && oldType && oldModifier);
        load(outcome);
        QTRY_COMPARE(outcome.successes, 2);
        // Deletion may come after the success callback, through the event loop, so the test waits
        // for it.
        QTRY_VERIFY(!oldProduct && !oldType && !oldModifier);
        // Product 3 comes first because its code is empty.
        QCOMPARE(ModelLocator::i()->productsList().value(0)->id, 3);
    }

    void sortsByFoldedCodeThenNameUnitByUnit()
    {
        // Against the plain rule over many keys that share long starts, differ in case only,
        // hold units that are no Latin letters or that sort below the letters, or are empty.
        const QStringList pieces = {u"a"_s,  u"A"_s,  u"b"_s, u"1"_s,        u"10"_s,
                                    u"é"_s, u"É"_s, u"Ａ"_s, QString(QChar(0)), u"abcdefgh"_s};
        // A fixed seed gives the same keys on every run, so a failure can be repeated.
        quint32 seed = 7;
        const auto next = [&seed](quint32 below) {
            seed = seed * 1664525u + 1013904223u;
            // Unsigned arithmetic wraps by definition. The low bits of such a generator repeat
            // quickly, so they are shifted out before the remainder is taken.
            return (seed >> 8) % below;
        };
        const auto key = [&] {
            QString text;
            // Joins zero to four pieces: "a" and "10" give "a10", and a count of zero gives an
            // empty key.
            for (quint32 n = next(5); n > 0; --n)
                text += pieces.at(next(quint32(pieces.size())));
            return text;
        };
        // The owner is the parent of the products and deletes them at the end of the test.
        QObject owner;
        QList<ProductModel *> products;
        for (int i = 0; i < 400; ++i) {
            auto *product = new ProductModel(&owner);
            product->id = i;
            product->code = key();
            product->name = key();
            products.append(product);
        }
        const auto folded = [](QString text) {
            for (QChar &c : text) {
                // Folds A to Z alone, so A (65) becomes a (97), while É and the full-width Ａ keep
                // their values.
                if (c >= u'A' && c <= u'Z')
                    c = QChar(c.unicode() + 32);
            }
            return text;
        };
        QList<ProductModel *> expected = products;
        // A stable sort leaves products with equal folded keys in their original order.
        std::stable_sort(expected.begin(), expected.end(), [&](ProductModel *a, ProductModel *b) {
            // QString::compare goes by the value of the UTF-16 units and not by locale, so a zero
            // unit sorts before the digits and letters.
            const int byCode = folded(a->code).compare(folded(b->code));
            return byCode != 0 ? byCode < 0 : folded(a->name).compare(folded(b->name)) < 0;
        });
        CatalogueLoader::sortProducts(products);
        // The lists hold pointers, so the same products must stand at the same places. Ties count
        // too: sortProducts has to keep the original order of equal keys.
        QCOMPARE(products, expected);
    }
};

QTEST_GUILESS_MAIN(TestInitCache)
#include "tst_initcache.moc"
