/*
 * Checks how TasteChoice turns a catalogue and a bill line into groups of tastes and methods,
 * tracks what is chosen, and writes the result back to the line. Each test fills a fixture
 * catalogue, takes a line for one dish from it, hands that line to the choice with setBillItem and
 * then calls init, which the later calls build on. From there selections change through toggle or
 * setSelectedIndices, and submit or apply carries them into the line's texts, quantity and prices.
 * Results are read from the line itself, from signal spies and from compact strings that describe
 * the groups. The catalogue and the label tables are reached through global access points, so
 * their set-up has to come before init.
 */
#include "CatalogueFixture.h"
#include "app/Dialog.h"
#include "app/ModelLocator.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "model/ResModifierModel.h"
#include "object/TasteChoice.h"
#include "util/LabelUtil.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

/// One dish offering the methods M01, M02 (spiciness, single choice) and M11, M12 (cooking,
/// multiple choice) as whole elements of its list, and a dish offering none. Tastes T1 and
/// T12 (one code inside the other), an unnamed taste T9, a spiciness M03 the dish does not
/// offer and a cooking method M1 that only occurs inside M11.
void fillCatalogue(CatalogueFixture &catalogue, bool withTastes = true)
{
    catalogue.type(1, QStringLiteral("热菜"));
    catalogue.product(1, QStringLiteral("水煮鱼"), 1, [](ProductModel &p) {
        p.price = 30;
        // The list is split at "#" and matched by whole elements. M1 is text inside M11 and M12
        // but not an element, so it must not be offered.
        p.methods = QStringLiteral("M01#M02#M11#M12");
    });
    catalogue.product(2, QStringLiteral("米饭"), 1, [](ProductModel &p) { p.price = 2; });
    // The order of these calls matters to the tests. M11 is added before M01, so cooking becomes
    // the group before spiciness, although M01 sorts first by code. Tastes are mixed in between to
    // show that grouping does not need them to be adjacent.
    catalogue.modifier(QStringLiteral("M11"), QStringLiteral("清蒸"), 20, QStringLiteral("做法"));
    catalogue.modifier(QStringLiteral("M01"), QStringLiteral("微辣"), 10, QStringLiteral("辣度"),
                       false);
    if (withTastes)
        catalogue.modifier(QStringLiteral("T1"), QStringLiteral("少盐"));
    catalogue.modifier(QStringLiteral("M02"), QStringLiteral("特辣"), 10, QStringLiteral("辣度"),
                       false);
    catalogue.modifier(QStringLiteral("M03"), QStringLiteral("麻辣"), 10, QStringLiteral("辣度"),
                       false);
    if (withTastes) {
        catalogue.modifier(QStringLiteral("T12"), QStringLiteral("少油"));
        catalogue.modifier(QStringLiteral("T9"), QString());
    }
    catalogue.modifier(QStringLiteral("M1"), QStringLiteral("生煎"), 20, QStringLiteral("做法"));
    catalogue.modifier(QStringLiteral("M12"), QStringLiteral("红烧"), 20, QStringLiteral("做法"));
    // Surcharges are set for dish 1 and leave M11, M01 and T12 without one. Choosing T1, T12 and
    // M02 therefore adds 0.5 + 0 + 3 to the price of 30.
    catalogue.surcharge(1, QStringLiteral("M02"), 3);
    catalogue.surcharge(1, QStringLiteral("T1"), 0.5);
    catalogue.surcharge(1, QStringLiteral("M12"), 1234.5);
    // Comes after all entries have been added; lineOf afterwards looks the dishes up through
    // ModelLocator.
    catalogue.install();
}

// Needs an installed catalogue, because the dish is looked up by its id. The caller owns the line,
// while TasteChoice is given only a raw pointer, so the unique_ptr must stay in scope for as long
// as the test wants the choice to have a line.
std::unique_ptr<ProductBillItemModel> lineOf(int productId, double quantity = 1)
{
    auto line = std::make_unique<ProductBillItemModel>();
    line->setProduct(ModelLocator::i()->products().value(productId), 0);
    line->quantity = quantity;
    return line;
}

// Keeps the order of the list, so comparing the result checks the order as well as the members.
QStringList codes(const QList<ResModifierModel *> &modifiers)
{
    QStringList found;
    for (const ResModifierModel *modifier : modifiers)
        found.append(modifier->code);
    return found;
}

/// Each group as "title|mult|codes", and the chosen codes of each group joined by "+".
QStringList describe(const TasteChoice &choice, QStringList *chosen = nullptr)
{
    QStringList groups;
    // The same index addresses a group in groups() and its selection in selectedItems(), which is
    // why this loop counts instead of iterating over the groups.
    for (int g = 0; g < choice.groups().size(); ++g) {
        const TasteGroup &group = choice.groups().at(g);
        groups.append(group.title
                      + (group.mult ? QStringLiteral("|multi|") : QStringLiteral("|one|"))
                      + codes(group.entries).join(QLatin1Char(',')));
        // Adds one string per group, empty when nothing is chosen, so positions match the groups.
        // It appends without clearing, so the caller should pass an empty list.
        if (chosen)
            chosen->append(codes(choice.selectedItems(g)).join(QLatin1Char('+')));
    }
    return groups;
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one the rows of the slot with the same
// name plus "_data", where there is one. The catalogue is the first local in each test, so it is
// destroyed last and outlives the lines and choices that use its entries.
class TestTasteChoice : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after every test function and every data row. The label tables are
    // global, so without it the translated title "Tastes" would carry over into later tests.
    void cleanup() { LabelUtil::tables().clear(); }

    void offersTastesFirstThenTheDishsMethodsByType()
    {
        CatalogueFixture catalogue;
        fillCatalogue(catalogue);
        // Only the title of the taste group has a translation here. The method groups keep the
        // type names from the catalogue, as the expected strings show.
        LabelUtil::tables()[TasteChoice::className] = {
            {QStringLiteral("口味"), QStringLiteral("Tastes")}};
        const auto fish = lineOf(1);
        TasteChoice choice;
        QSignalSpy rebuilt(&choice, &TasteChoice::groupsChanged);
        choice.setBillItem(fish.get());
        choice.init();
        // Setting the line and calling init must together announce the groups once, not once per
        // step.
        QCOMPARE(rebuilt.count(), 1);
        QVERIFY(choice.hasTaste());
        // Types in the order of their first offered member; M03 and M1 are not in the dish's
        // list as whole elements.
        QCOMPARE(describe(choice),
                 (QStringList{"Tastes|multi|T1,T12,T9", "做法|multi|M11,M12", "辣度|one|M01,M02"}));

        // The same choice is used again, so its old method groups have to disappear: this dish
        // lists no methods, and only the tastes, which do not depend on the dish, remain.
        const auto rice = lineOf(2);
        choice.setBillItem(rice.get());
        choice.init();
        QCOMPARE(describe(choice), QStringList{"Tastes|multi|T1,T12,T9"});

        // Without a line the tastes are still offered, while the quantity text is empty because
        // there is no line to read it from.
        choice.setBillItem(nullptr);
        choice.init();
        QCOMPARE(describe(choice), QStringList{"Tastes|multi|T1,T12,T9"});
        QCOMPARE(choice.quantityText(), QString());
    }

    void everyGroupHoldsMethodsWithoutTastes()
    {
        CatalogueFixture catalogue;
        fillCatalogue(catalogue, false);
        const auto fish = lineOf(1);
        // With no taste in the catalogue, group 0 is a method group. The M11 in the taste text
        // must not make it count as a taste, so the taste codes stay empty.
        fish->taste_demand = QStringLiteral("M11");
        fish->method = QStringLiteral("M11,M02");
        TasteChoice choice;
        choice.setBillItem(fish.get());
        choice.init();
        QVERIFY(!choice.hasTaste());
        QCOMPARE(choice.getSelectedTasteCodes(), QString());
        // The codes come out in group order, cooking before spiciness, and the description lists
        // the names in that same order.
        QCOMPARE(choice.getSelectedMethodsCodes(), QStringLiteral("M11,M02"));
        QCOMPARE(choice.getSelectedDesc(), QStringLiteral("清蒸,特辣"));
    }

    void preselectsByPlainSubstring_data()
    {
        QTest::addColumn<QString>("tasteDemand");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("nothing chosen") << QString() << QString() << QStringList{"", "", ""};
        // "T12" contains "T1", so both are chosen. The three strings of each row stand for tastes,
        // cooking and spiciness, in that order.
        QTest::newRow("a code inside a longer code counts")
            << "T12" << QString() << QStringList{"T1+T12", "", ""};
        // Tastes are searched for in both texts, methods only in the method text; the next row
        // shows the other direction. T12 stays unchosen here because "T1,M12" does not contain it.
        QTest::newRow("a taste found in the method text")
            << QString() << "T1,M12" << QStringList{"T1", "M12", ""};
        QTest::newRow("a method in the taste text is not chosen")
            << "M01,T12,自带" << QString() << QStringList{"T1+T12", "", ""};
        // The limit to one entry is not applied while preselecting; it takes effect on taps.
        QTest::newRow("substrings can choose two of a single-choice group")
            << QString() << "M01M02" << QStringList{"", "", "M01+M02"};
    }

    void preselectsByPlainSubstring()
    {
        QFETCH(QString, tasteDemand);
        QFETCH(QString, method);
        QFETCH(QStringList, chosen);
        CatalogueFixture catalogue;
        fillCatalogue(catalogue);
        const auto fish = lineOf(1);
        // Both texts must be on the line before init, which derives the preselection from them.
        fish->taste_demand = tasteDemand;
        fish->method = method;
        TasteChoice choice;
        choice.setBillItem(fish.get());
        choice.init();
        QStringList found;
        describe(choice, &found);
        QCOMPARE(found, chosen);
    }

    void tapsToggleAndReduceASingleChoiceGroup()
    {
        CatalogueFixture catalogue;
        fillCatalogue(catalogue);
        const auto fish = lineOf(1);
        TasteChoice choice;
        choice.setBillItem(fish.get());
        choice.init();
        QSignalSpy changed(&choice, &TasteChoice::selectionChanged);
        const int tastes = 0, cooking = 1, spiciness = 2;

        // In the single-choice group the second tap replaces M01 with M02. In the cooking group
        // taps add up, and a second tap on an entry removes it. The selection is listed in entry
        // order, so tapping M12 before M11 still gives M11, M12.
        QVERIFY(choice.toggle(spiciness, 0));
        QVERIFY(choice.toggle(spiciness, 1));
        QCOMPARE(codes(choice.selectedItems(spiciness)), QStringList{"M02"});
        QVERIFY(choice.toggle(cooking, 1));
        QVERIFY(choice.toggle(cooking, 0));
        QCOMPARE(codes(choice.selectedItems(cooking)), (QStringList{"M11", "M12"}));
        QVERIFY(choice.toggle(cooking, 1));
        QCOMPARE(codes(choice.selectedItems(cooking)), QStringList{"M11"});
        QCOMPARE(changed.count(), 5);
        // The signal's first argument is the index of the group that changed.
        QCOMPARE(changed.last().first().toInt(), cooking);

        // The unnamed taste is invisible; taps outside the groups count for nothing.
        QVERIFY(!choice.toggle(tastes, 2));
        // The tastes have indices 0 to 2 and the groups 0 to 2, so this call and the next are each
        // one past the end. Refused taps return false and emit nothing, which keeps the count at
        // 5.
        QVERIFY(!choice.toggle(tastes, 3));
        QVERIFY(!choice.toggle(3, 0));
        QCOMPARE(changed.count(), 5);

        // Index 7 does not exist and is dropped, and the given order 1, 0 is put back into entry
        // order, giving T1,T12. The selections of the other groups stay as the taps left them.
        choice.setSelectedIndices(tastes, {1, 0, 7});
        QCOMPARE(choice.getSelectedTasteCodes(), QStringLiteral("T1,T12"));
        QCOMPARE(choice.getSelectedMethodsCodes(), QStringLiteral("M11,M02"));
        QCOMPARE(choice.getSelectedDesc(), QStringLiteral("少盐,少油,清蒸,特辣"));
    }

    void showsTheExtraChargeOfAnEntry()
    {
        CatalogueFixture catalogue;
        fillCatalogue(catalogue);
        const auto fish = lineOf(1, 1.5);
        TasteChoice choice;
        choice.setBillItem(fish.get());
        choice.init();
        const QList<ResModifierModel *> cooking = choice.groups().at(1).entries;
        // A surcharge is shown in brackets with a thousands separator and two decimals; an entry
        // without one, such as M11, gives an empty text instead of a zero.
        QCOMPARE(choice.extraChargeText(cooking.at(1)), QStringLiteral("(1,234.50)"));
        QCOMPARE(choice.extraChargeText(cooking.at(0)), QString());
        QCOMPARE(choice.extraCharge(choice.groups().at(0).entries.at(0)), 0.5);
        // Quantity and price are shown without padding zeros, unlike the surcharge. The price is
        // that of the dish alone, since nothing is chosen.
        QCOMPARE(choice.quantityText(), QStringLiteral("1.5"));
        QCOMPARE(choice.priceText(), QStringLiteral("30"));
    }

    void submitWritesTheChoiceIntoTheLine_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("freeText");
        QTest::addColumn<QString>("quantityText");
        QTest::addColumn<QString>("tasteDemand");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("expectedPrice");
        // Chosen: T1 and T12 (tastes), M02 (spiciness): 30 + 0.5 + 3.
        QTest::newRow("free text without its blanks") << 30.0 << "  \t葱花 少放\n"
                                                      << "2"
                                                      << "T1,T12,葱花 少放" << 2.0 << 33.5;
        QTest::newRow("blank free text adds nothing") << 30.0 << " \f "
                                                      << "2"
                                                      << "T1,T12" << 2.0 << 33.5;
        // The number at the start is read and the rest ignored: " 2.5份" gives 2.5, and "1e1x" in
        // the next row gives 10. Text without a leading number leaves the line's quantity of 1
        // alone.
        QTest::newRow("lenient quantity") << 30.0 << ""
                                          << " 2.5份"
                                          << "T1,T12" << 2.5 << 33.5;
        QTest::newRow("quantity with an exponent") << 30.0 << ""
                                                   << "1e1x"
                                                   << "T1,T12" << 10.0 << 33.5;
        QTest::newRow("no number keeps the quantity") << 30.0 << ""
                                                      << "两份"
                                                      << "T1,T12" << 1.0 << 33.5;
        QTest::newRow("empty quantity keeps it") << 30.0 << ""
                                                 << ""
                                                 << "T1,T12" << 1.0 << 33.5;
        // A price of 0 stays 0 despite the surcharges, yet orig_price still receives the full
        // 33.5.
        QTest::newRow("a free line stays free") << 0.0 << ""
                                                << "1"
                                                << "T1,T12" << 1.0 << 0.0;
    }

    void submitWritesTheChoiceIntoTheLine()
    {
        QFETCH(double, price);
        QFETCH(QString, freeText);
        QFETCH(QString, quantityText);
        QFETCH(QString, tasteDemand);
        QFETCH(double, quantity);
        QFETCH(double, expectedPrice);
        CatalogueFixture catalogue;
        fillCatalogue(catalogue);
        const auto fish = lineOf(1);
        fish->price = price;
        // Old values that submit must replace. The text passed to submit takes the place of this
        // one, and M11, which init preselects, is cleared by the empty selection for group 1
        // below.
        fish->taste_demand = QStringLiteral("旧的");
        fish->method = QStringLiteral("M11");
        TasteChoice choice;
        choice.setBillItem(fish.get());
        choice.init();
        choice.setSelectedIndices(0, {0, 1});
        choice.setSelectedIndices(1, {});
        choice.setSelectedIndices(2, {1});
        QSignalSpy submitted(&choice, &TasteChoice::submitted);
        QSignalSpy announced(fish.get(), &ProductBillItemModel::taste_demandChanged);
        choice.submit(freeText, quantityText);
        QCOMPARE(submitted.count(), 1);
        // The taste text is written in one step: codes and free text together cause a single
        // change signal.
        QCOMPARE(announced.count(), 1);
        QCOMPARE(fish->taste_demand, tasteDemand);
        QCOMPARE(fish->method, QStringLiteral("M02"));
        QCOMPARE(fish->quantity, quantity);
        QCOMPARE(fish->price, expectedPrice);
        QCOMPARE(fish->orig_price, 33.5);
    }

    void submitRefusesAQuantityNoLineMayHold_data()
    {
        QTest::addColumn<QString>("quantityText");
        QTest::addColumn<QString>("toast");
        QTest::newRow("zero") << "0"
                              << "数量必须大于0";
        // "0.0份" does contain a number, so it is refused as zero, whereas text without any number
        // keeps the old quantity.
        QTest::newRow("zero with a unit") << "0.0份"
                                          << "数量必须大于0";
        QTest::newRow("above the bound") << "10000"
                                         << "数量不能超过9999";
    }

    void submitRefusesAQuantityNoLineMayHold()
    {
        QFETCH(QString, quantityText);
        QFETCH(QString, toast);
        CatalogueFixture catalogue;
        fillCatalogue(catalogue);
        const auto fish = lineOf(1, 3);
        fish->taste_demand = QStringLiteral("T1");
        TasteChoice choice;
        choice.setBillItem(fish.get());
        choice.init();
        choice.setSelectedIndices(0, {1});
        QStringList toasts;
        // setPresenter returns the presenter it replaces, which is put back after the refused
        // submit. The lambda holds the local list by reference, so it must not stay installed
        // beyond this function.
        const Dialog::Presenter previous =
            Dialog::setPresenter([&toasts](const QString &text) { toasts << text; });
        QSignalSpy submitted(&choice, &TasteChoice::submitted);

        QCOMPARE(choice.submit(QStringLiteral("葱花"), quantityText), false);
        Dialog::setPresenter(previous);
        QCOMPARE(toasts, QStringList{toast});
        QCOMPARE(submitted.count(), 0);
        // A refusal changes nothing at all: the newly chosen T12 and the free text are not written
        // either.
        QCOMPARE(fish->quantity, 3.0);
        QCOMPARE(fish->taste_demand, QStringLiteral("T1"));

        // The upper bound itself is allowed, and a refused submit does not stop the same choice
        // from being submitted again.
        QVERIFY(choice.submit(QString(), QStringLiteral("9999")));
        QCOMPARE(fish->quantity, 9999.0);
    }

    void applyKeepsTheFreeTextAndChangesOnlyWhatDiffers()
    {
        CatalogueFixture catalogue;
        fillCatalogue(catalogue);
        const auto fish = lineOf(1, 2);
        fish->taste_demand = QStringLiteral("T1,不要蒜,少辣");
        fish->method = QStringLiteral("M02");
        fish->price = 12; // a price the waiter was given; only a new choice recomputes it
        TasteChoice choice;
        choice.setBillItem(fish.get());
        choice.init();
        // The free text is what remains of the taste text once the known code T1 is taken out; its
        // own commas are kept.
        QCOMPARE(choice.freeText(), QStringLiteral("不要蒜,少辣"));
        QSignalSpy tastes(fish.get(), &ProductBillItemModel::taste_demandChanged);

        // Nothing chosen yet: the line is as it was.
        QCOMPARE(choice.apply(), false);
        QCOMPARE(tastes.count(), 0);
        QCOMPARE(fish->price, 12.0);

        choice.setSelectedIndices(0, {0, 1});
        QVERIFY(choice.apply());
        QCOMPARE(fish->taste_demand, QStringLiteral("T1,T12,不要蒜,少辣"));
        QCOMPARE(fish->method, QStringLiteral("M02"));
        QCOMPARE(fish->quantity, 2.0);
        // Recomputed from the dish's price, 30 + 0.5 + 3, and not from the 12 on the line, which
        // would have given 15.5.
        QCOMPARE(fish->price, 33.5);
    }

    void submitWithoutALineDoesNothing()
    {
        CatalogueFixture catalogue;
        fillCatalogue(catalogue);
        TasteChoice choice;
        {
            // The line is destroyed at the end of this block while the choice still exists. The
            // choice has to notice that: billItem() becomes null, and submit returns without
            // emitting submitted.
            const auto fish = lineOf(1);
            choice.setBillItem(fish.get());
            choice.init();
        }
        QSignalSpy submitted(&choice, &TasteChoice::submitted);
        choice.submit(QStringLiteral("葱花"), QStringLiteral("2"));
        QCOMPARE(submitted.count(), 0);
        QCOMPARE(choice.billItem(), nullptr);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTasteChoice)
#include "tst_tastechoice.moc"
