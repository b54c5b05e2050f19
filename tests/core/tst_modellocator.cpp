/*
 * Checks the session state kept by the ModelLocator singleton: its defaults, the lookups over
 * tables and products, and how long replaced records live. Tests either set lists on the singleton
 * directly or describe a catalogue in CatalogueFixture and call install before they ask
 * ModelLocator. The singleton is destroyed after each test, so state does not leak into the next
 * one. The lifetime tests watch objects through QPointer and call settle to carry out pending
 * deletions.
 */
#include "CatalogueFixture.h"
#include "TestSupport.h"
#include "app/Dialog.h"
#include "app/ModelLocator.h"
#include "model/ProductModel.h"
#include "object/ShopCart.h"
#include "resmodel/PosSiteModel.h"
#include "resmodel/ResTableModel.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {
// The collection has no parent; the callers hand it straight to a ModelLocator setter.
ArrayCollection *texts(const QStringList &values)
{
    QVariantList members;
    for (const QString &value : values)
        members.append(value);
    return new ArrayCollection(members);
}

// Keeps the order of the products, so comparing the result also checks their order.
QList<int> ids(const QList<ProductModel *> &products)
{
    QList<int> found;
    for (const ProductModel *product : products)
        found.append(product->id);
    return found;
}

/// Runs the deletions that deleteLater scheduled.
void settle()
{
    // No event loop runs during a test, so deletions asked for with deleteLater would stay
    // pending. The null receiver means the pending deletions of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class TestModelLocator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test and also after each data row, so the next call of i()
    // starts with a new instance.
    void cleanup() { Singleton::destory<ModelLocator>(); }

    void keepsTheDayOfItsCreation()
    {
        // The time lies half a minute before midnight, so that the clock can pass into the next
        // day below.
        FixedClock clock(QDateTime(QDate(2026, 5, 31), QTime(23, 59, 30, 500)));
        // Destroys an instance that may already exist; the next i() then creates one under the
        // fixed clock.
        Singleton::destory<ModelLocator>();
        ModelLocator *state = ModelLocator::i();
        // One minute later it is June 1, yet todayDate must still give May 31 at 00:00, the day on
        // which the instance was created.
        clock.set(QDateTime(QDate(2026, 6, 1), QTime(0, 0, 30)));
        QCOMPARE(state->todayDate(), QDateTime(QDate(2026, 5, 31), QTime(0, 0)));
        QCOMPARE(ModelLocator::i()->todayDate().time(), QTime(0, 0, 0, 0));
    }

    void startsWithEmptyListsAndTheGivenDefaults()
    {
        ModelLocator *state = ModelLocator::i();
        QVERIFY(state->resTables() && state->resTables()->isEmpty());
        QVERIFY(state->productTypes() && state->discountReasons()->isEmpty());
        QCOMPARE(state->pos(), nullptr);
        QCOMPARE(state->config().alipay_qr_payment_id, 0);
        QCOMPARE(state->currentStyle(), QStringLiteral("thumbnail"));
        QCOMPARE(state->currentPage(), 1);
        QCOMPARE(state->waiterMode(), false);
        QVERIFY(state->shopCart() && state->shopCart()->count() == 0);
        // Asking twice gives the same cart, not a new one for each call.
        QCOMPARE(state->shopCart(), ModelLocator::i()->shopCart());
    }

    void pairsHandNumbersWithTableNumbers_data()
    {
        QTest::addColumn<QString>("tableNo");
        QTest::addColumn<bool>("isHand");
        QTest::addColumn<QString>("handNo");
        QTest::newRow("first pair") << "A1" << true << "7";
        QTest::newRow("second pair") << "A2" << true << "8";
        // B1 stands at positions 2 and 3. The first one decides, so the answer is 9 and not 10.
        QTest::newRow("a number twice: the first occurrence") << "B1" << true << "9";
        // C1 stands at position 4, but the hand numbers end at position 3. It still counts as a
        // hand table and just has no number.
        QTest::newRow("no hand number at that position") << "C1" << true << "";
        QTest::newRow("not a hand table") << "Z9" << false << "";
        QTest::newRow("exact match only") << "a1" << false << "";
    }

    void pairsHandNumbersWithTableNumbers()
    {
        QFETCH(QString, tableNo);
        QFETCH(bool, isHand);
        QFETCH(QString, handNo);
        ModelLocator *state = ModelLocator::i();
        // The two lists belong together by position. They differ in length on purpose: five
        // tables, four hand numbers.
        state->setHandTableNos(texts({"A1", "A2", "B1", "B1", "C1"}));
        state->setHandNos(texts({"7", "8", "9", "10"}));
        QCOMPARE(state->isHandByTableNo(tableNo), isHand);
        QCOMPARE(state->getHandNoByTableNo(tableNo), handNo);
        // QCOMPARE accepts a null string where an empty one is expected, so this separately
        // demands that the result is not null.
        QVERIFY(!state->getHandNoByTableNo(tableNo).isNull());
    }

    void listsHandProductsOfTheSite_data()
    {
        QTest::addColumn<int>("siteId");
        QTest::addColumn<QList<int>>("expected");
        // A negative id tells the test to install no site at all.
        QTest::newRow("no site") << -1 << QList<int>{1, 2, 3};
        QTest::newRow("site 0 ignores the products' site") << 0 << QList<int>{1, 2, 3};
        // Even product 1, whose own site is 0, is left out here: a site other than 0 gets just the
        // products that carry its id.
        QTest::newRow("site 5 keeps its own") << 5 << QList<int>{2};
    }

    void listsHandProductsOfTheSite()
    {
        QFETCH(int, siteId);
        QFETCH(QList<int>, expected);
        CatalogueFixture catalogue;
        // Returns a function that marks a product as a hand product of the given site. The site is
        // captured by value because the returned function outlives this call.
        auto hand = [](int site) {
            return [site](ProductModel &p) {
                p.is_hand = true;
                p.pos_site_id = site;
            };
        };
        catalogue.product(1, QStringLiteral("一"), 1, hand(0));
        catalogue.product(2, QStringLiteral("二"), 1, hand(5));
        catalogue.product(3, QStringLiteral("三"), 1, hand(6));
        catalogue.product(4, QStringLiteral("不是"), 1);
        // This product and the next are hand products of site 0, but being disabled or timed keeps
        // them out of every expected list.
        catalogue.product(5, QStringLiteral("停"), 1, [&](ProductModel &p) {
            hand(0)(p);
            p.is_disabled = true;
        });
        catalogue.product(6, QStringLiteral("时"), 1, [&](ProductModel &p) {
            hand(0)(p);
            p.is_clock = true;
        });
        if (siteId >= 0)
            catalogue.site(siteId);
        catalogue.install();
        QCOMPARE(ids(ModelLocator::i()->getHandProduct()), expected);
    }

    // Zero works as a wildcard on both sides: asking for 0 accepts a product of type 3, and a
    // product of type 0 answers a question for 4. Otherwise the types must be equal, so 3 does not
    // answer for 4.
    void findsTimedProductsOfATableType_data()
    {
        QTest::addColumn<int>("productTableType");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("expected");
        QTest::newRow("any table type asked") << 3 << false << 0 << true;
        QTest::newRow("the product serves every type") << 0 << false << 4 << true;
        QTest::newRow("the same type") << 4 << false << 4 << true;
        QTest::newRow("another type") << 3 << false << 4 << false;
        QTest::newRow("a disabled one does not count") << 0 << true << 0 << false;
    }

    void findsTimedProductsOfATableType()
    {
        QFETCH(int, productTableType);
        QFETCH(bool, disabled);
        QFETCH(int, asked);
        QFETCH(bool, expected);
        CatalogueFixture catalogue;
        catalogue.product(1, QStringLiteral("包厢"), 1, [&](ProductModel &p) {
            p.is_clock = true;
            p.is_disabled = disabled;
            p.res_table_type_id = productTableType;
        });
        // An ordinary product, which must not turn the rows expecting false into true.
        catalogue.product(2, QStringLiteral("菜"), 1);
        catalogue.install();
        QCOMPARE(ModelLocator::i()->hasClockProduct(asked), expected);
    }

    void deletesWhatItReplacesOnceControlReturns()
    {
        ModelLocator *state = ModelLocator::i();
        auto *tables = new ArrayCollection;
        // The record belongs to the list, so deleting the list deletes the record too. The
        // QPointer turns null when that happens.
        QPointer<ResTableModel> table = new ResTableModel(tables);
        tables->addItem(table.data());
        state->setResTables(tables);
        // Created after the first setResTables, so it counts the replacement alone.
        QSignalSpy replaced(state, &ModelLocator::resTablesChanged);
        QPointer<PosSiteModel> site = new PosSiteModel;
        state->setPos(site);

        state->setResTables(new ArrayCollection);
        state->setPos(new PosSiteModel);
        QCOMPARE(replaced.size(), 1);
        // Still usable by code running in this turn of the event loop...
        QVERIFY(table && site);
        // Before this point the replaced objects are merely scheduled for deletion; the checks
        // above and below show both sides of that moment.
        settle();
        // ...and gone afterwards.
        QVERIFY(!table);
        QVERIFY(!site);
    }

    void bindsATableByEitherNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("bound");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("table_no") << "A01"
                                  << "A01" << true << QStringList();
        QTest::newRow("pda_table_no") << "6"
                                      << "A06" << true << QStringList();
        // Empty input counts as success and leaves the table bound before, A06, in place.
        QTest::newRow("empty changes nothing") << ""
                                               << "A06" << true << QStringList();
        // A number that matches no table clears the binding, returns false and shows one message.
        QTest::newRow("unknown unbinds")
            << "Z9"
            << "" << false << QStringList{QStringLiteral("绑定的用户桌台号不正确！")};
    }

    void bindsATableByEitherNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, bound);
        QFETCH(bool, found);
        QFETCH(QStringList, toasts);
        CatalogueFixture catalogue;
        catalogue.table(1, QStringLiteral("A01"), QStringLiteral("1"));
        ResTableModel *before = catalogue.table(6, QStringLiteral("A06"), QStringLiteral("6"));
        catalogue.install();
        ModelLocator *session = ModelLocator::i();
        // Each row starts with A06 bound, so that keeping, changing and clearing the binding can
        // be told apart.
        session->setCurrentTable(before);
        QStringList shown;
        const Dialog::Presenter previous =
            Dialog::setPresenter([&shown](const QString &text) { shown << text; });
        const bool answer = session->bindTableByNo(typed);
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave a presenter that refers to the dead list shown.
        Dialog::setPresenter(previous);
        QCOMPARE(answer, found);
        QCOMPARE(shown, toasts);
        const ResTableModel *table = session->currentTable();
        // No bound table is turned into an empty string, which is what the unknown row expects.
        QCOMPARE(table ? table->table_no : QString(), bound);
    }

    void soldOutIdsAreKeptAsSentAndTestedAsNumbers()
    {
        ModelLocator *session = ModelLocator::i();
        QSignalSpy changed(session, &ModelLocator::soldOutChanged);
        // The blanks around 7 and the text x are deliberate: the list must come back unchanged,
        // while the test by number has to cope with both.
        const QStringList sent{QStringLiteral("12"), QStringLiteral(" 7 "), QStringLiteral("x")};
        session->setSoldOutIds(sent);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(session->soldOutIds(), sent);
        QVERIFY(session->isSoldOut(12));
        QVERIFY(session->isSoldOut(7));
        // The entry x is no number and must not be read as 0.
        QVERIFY(!session->isSoldOut(0));
        session->setSoldOutIds({});
        QVERIFY(!session->isSoldOut(12));
    }

    void keepsTheBoundTableAliveUntilItChanges()
    {
        ModelLocator *state = ModelLocator::i();
        auto *tables = new ArrayCollection;
        QPointer<ResTableModel> bound = new ResTableModel(tables);
        bound->table_no = QStringLiteral("A1");
        tables->addItem(bound.data());
        state->setResTables(tables);
        state->setCurrentTable(bound);

        // The new list pushes out the old one, to which the bound record belonged. The binding
        // must keep that record alive even so.
        state->setResTables(new ArrayCollection); // a catalogue reload
        settle();
        QVERIFY(bound);
        QCOMPARE(state->currentTable(), bound.data());
        QCOMPARE(state->currentTable()->table_no, QStringLiteral("A1"));

        // Ending the binding also ends the reason to keep the record, so it goes with the next
        // round of deletions.
        state->setCurrentTable(nullptr);
        settle();
        QVERIFY(!bound);

        // A record taken out of the list in place is kept the same way while bound.
        auto *fresh = new ResTableModel(state->resTables());
        state->resTables()->addItem(fresh);
        QPointer<ResTableModel> kept = fresh;
        state->setCurrentTable(fresh);
        // The record first leaves the list and is then discarded, all while it is the current
        // table.
        state->resTables()->removeItem(fresh);
        state->discard(fresh);
        settle();
        QCOMPARE(state->currentTable(), kept.data());
        // If the record had been deleted, the comparison above could still pass with null on both
        // sides, so this check is needed as well.
        QVERIFY(kept);
    }
};

QTEST_GUILESS_MAIN(TestModelLocator)
#include "tst_modellocator.moc"
