// The taste picker over lines of the demo restaurant's dishes, driven through its cells and
// fields: the groups a dish offers, a single-choice group, the substring pre-selection, the
// confirm with quantity and free text, a free line keeping its price, and close.

#include "PagesFixture.h"
#include "component/InnerRender.h"
#include "component/InnerRenderInnerClass0.h"
#include "component/MobileTextInput.h"
#include "component/TasteBox.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "model/ResModifierModel.h"

#include <QTest>

// Tests share only the server and the tablet; each makes its own line and box. The box keeps the
// raw item pointer and writes through it on confirm, so the line is declared first and outlives
// the box.
class TestTasteBox : public QObject
{
    Q_OBJECT

    PosdTest::DemoServer m_server;
    // Started once in initTestCase and reset in cleanupTestCase, while m_server is still alive.
    std::unique_ptr<Tablet> m_tablet;

    std::unique_ptr<ProductBillItemModel> line(int productId, const QString &tastes = {},
                                               const QString &methods = {})
    {
        auto item = std::make_unique<ProductBillItemModel>();
        item->setProduct(StaticManager::getProduct(productId));
        item->quantity = 1;
        item->taste_demand = tastes;
        item->method = methods;
        return item;
    }
    // Cells are found by object name, "modifier_" plus the code. A missing or hidden cell is
    // recorded as a failure before the click could use a null pointer, but QVERIFY2 returns from
    // this helper only, so the calling test runs on.
    void tap(TasteBox &box, const QString &code)
    {
        auto *cell = box.findChild<InnerRenderInnerClass0 *>(QStringLiteral("modifier_") + code);
        QVERIFY2(cell && cell->isVisible(), qPrintable(code));
        QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
    }
    // Codes come in the order of the groups and of the cells within them, not in the order of the
    // taps.
    QStringList chosen(const TasteBox &box)
    {
        QStringList codes;
        for (const InnerRender *group : box.groups()) {
            for (const InnerRenderInnerClass0 *cell : group->cells()) {
                if (cell->chosen())
                    codes.append(cell->modifier()->code);
            }
        }
        return codes;
    }
    /// The picker in its cart form, shown as the cart screen shows it.
    std::unique_ptr<TasteBox> cartBox(ProductBillItemModel *item)
    {
        auto box = std::make_unique<TasteBox>();
        box->setShowArrow(false);
        box->setBillItem(item);
        box->init();
        box->show();
        return box;
    }

private Q_SLOTS:
    void initTestCase() { PagesFixture::start(m_server, m_tablet); }
    void cleanupTestCase() { m_tablet.reset(); }

    void aDishOffersTheTastesAndItsOwnMethodsWithTheirCharges()
    {
        auto item = line(5102); // 扬州炒饭: M11 (+2), M12 (+8), M14
        auto box = cartBox(item.get());
        QStringList titles;
        for (const InnerRender *group : box->groups())
            titles.append(group->title());
        QCOMPARE(titles, (QStringList{"口味", "加料"}));
        QCOMPARE(box->groups().at(1)->cells().size(), 3);
        QCOMPARE(box->groups().at(1)->cells().at(1)->chargeText(), QStringLiteral("(8.00)"));
        // M14 has no charge, and its text is then empty rather than "(0.00)".
        QCOMPARE(box->groups().at(1)->cells().at(2)->chargeText(), QString());
        // M01 is a method that dish 2101 offers, so it must not turn up for this dish.
        QVERIFY(!box->findChild<QWidget *>(QStringLiteral("modifier_M01")));
        // Every group lies inside the box, above the buttons.
        const QRect buttons = box->findChild<QWidget *>(QStringLiteral("btnSure"))->geometry();
        QVERIFY(box->groups().last()->geometry().bottom() < buttons.top());
        QVERIFY(box->rect().contains(buttons));
    }

    void aSingleChoiceGroupKeepsTheLastTap()
    {
        auto item = line(2101); // 辣度 allows one choice
        auto box = cartBox(item.get());
        tap(*box, QStringLiteral("M01"));
        tap(*box, QStringLiteral("M02"));
        tap(*box, QStringLiteral("T01"));
        tap(*box, QStringLiteral("T02"));
        // M02 has replaced M01, while T01 and T02 stay chosen together, so the limit of one holds
        // for the 辣度 group alone. The T codes lead although they were tapped last, because their
        // group comes first; the description below follows the same order.
        QCOMPARE(chosen(*box), (QStringList{"T01", "T02", "M02"}));
        QCOMPARE(box->getSelectedDesc(), QStringLiteral("少辣,不要香菜,中辣"));
    }

    // No cell is tapped here: the choice must come from the line's own texts, so line() fills them
    // before cartBox() opens the picker.
    void whatTheLineHoldsIsChosenEvenInsideALongerCode()
    {
        // "T0123" holds T01; a taste found in the method text counts too.
        auto item = line(2101, QStringLiteral("T0123"), QStringLiteral("T05,M03"));
        auto box = cartBox(item.get());
        QCOMPARE(chosen(*box), (QStringList{"T01", "T05", "M03"}));
    }

    void confirmWritesTheChoiceQuantityAndFreeText_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("freeText");
        QTest::addColumn<double>("quantityAfter");
        QTest::addColumn<QString>("tastesAfter");
        // Leading blanks of the free text are cut, and the rest is joined to the chosen codes with
        // a comma.
        QTest::newRow("number and words") << "3"
                                          << "  多放葱" << 3.0 << "T01,T02,多放葱";
        // "x2" is not a number, so the line ends with 1, the quantity it came with. Blank free
        // text adds nothing, not even a trailing comma.
        QTest::newRow("no number, blanks") << "x2"
                                           << "  " << 1.0 << "T01,T02";
    }
    void confirmWritesTheChoiceQuantityAndFreeText()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, freeText);
        QFETCH(double, quantityAfter);
        QFETCH(QString, tastesAfter);
        auto item = line(5102);
        auto box = cartBox(item.get());
        int submitted = 0;
        // Counts the calls, so a confirm that reports twice fails as well as one that does not
        // report.
        box->submitCallBack = [&submitted] { ++submitted; };
        tap(*box, QStringLiteral("T01"));
        tap(*box, QStringLiteral("T02"));
        tap(*box, QStringLiteral("M12"));
        auto *field = box->findChild<MobileTextInput *>(QStringLiteral("txtQuantity"));
        QCOMPARE(field->text(), QStringLiteral("1"));
        // The field takes digits only, so what it cannot hold is set directly.
        field->setText(quantity);
        box->findChild<MobileTextInput *>(QStringLiteral("txtTaste"))->setText(freeText);
        QTest::mouseClick(box->findChild<QWidget *>(QStringLiteral("btnSure")), Qt::LeftButton);
        QCOMPARE(submitted, 1);
        // The choice is split over two fields: tastes and free text go to taste_demand, methods to
        // method.
        QCOMPARE(item->taste_demand, tastesAfter);
        QCOMPARE(item->method, QStringLiteral("M12"));
        QCOMPARE(item->quantity, quantityAfter);
        // The charge of M12 is part of the price: 28 + 8 = 36. The base of 28 also fits the free
        // line test, where M11 gives 28 + 2 = 30.
        QCOMPARE(item->price, 36.0);
        QCOMPARE(box->findChild<MobileTextInput *>(QStringLiteral("txtPrice"))->text(),
                 QStringLiteral("36"));
    }

    void aFreeLineKeepsPriceZeroAndCloseTouchesNothing()
    {
        auto item = line(5102);
        // The price is set to zero before the picker opens, which is what makes this a free line.
        item->setPrice(0);
        auto box = cartBox(item.get());
        int closed = 0;
        box->closeCallBack = [&closed] { ++closed; };
        tap(*box, QStringLiteral("M11"));
        QTest::mouseClick(box->findChild<QWidget *>(QStringLiteral("btnClose")), Qt::LeftButton);
        // Close reports once and leaves method empty, although M11 is chosen in the box.
        QCOMPARE(closed, 1);
        QCOMPARE(item->method, QString());
        // The box still exists after close and keeps its choice, so the same box can be confirmed
        // now and M11 reaches the line.
        QTest::mouseClick(box->findChild<QWidget *>(QStringLiteral("btnSure")), Qt::LeftButton);
        QCOMPARE(item->method, QStringLiteral("M11"));
        QCOMPARE(item->price, 0.0);
        // Only the price stays at zero; orig_price still takes the charge, 28 + 2 = 30.
        QCOMPARE(item->orig_price, 30.0);
    }
};

QTEST_MAIN(TestTasteBox)
#include "tst_tastebox.moc"
