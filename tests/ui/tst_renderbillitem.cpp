// The bill rows: texts of the wide and the compact row, the package text and option test,
// the send status switch, selection before any control, and the compact row's delete question.

#include "CatalogueFixture.h"
#include "MenuFixture.h"
#include "app/ModelLocator.h"
#include "component/LinkButton.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "model/ProductPackageModel.h"
#include "object/ShopCart.h"
#include "render/BillItemBigRender.h"
#include "render/BillItemSmallRender.h"
#include "util/TextField.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The owner becomes the line's QObject parent, so a line made with a test's local QObject is freed
// when that test ends. With nullptr the line has no parent; the two tests that do so hand it to
// the cart next. Each caller builds its MenuFixture first, because the product is looked up
// through it.
ProductBillItemModel *lineOf(int productId, QObject *owner)
{
    auto *line = new ProductBillItemModel(owner);
    line->setProduct(MenuFixture::product(productId));
    line->quantity = 1;
    return line;
}

// With a child name the click goes to the first descendant bearing that object name, otherwise to
// the widget itself. QVERIFY2 returns only from this helper: a missing child marks the test as
// failed, yet the calling test runs on to its next line.
void tap(QWidget *widget, const char *child = nullptr)
{
    QWidget *target = child ? widget->findChild<QWidget *>(QLatin1String(child)) : widget;
    QVERIFY2(target, child);
    QTest::mouseClick(target, Qt::LeftButton);
}

// Leaving out group and count makes a fixed part of the package; a group name makes the record one
// of the choices of that group. The package id 50 has to match the product which packageText
// registers under 50.
ProductPackageModel component(int id, int productId, double quantity,
                              const QString &group = QString(), int count = 0)
{
    ProductPackageModel record;
    record.id = id;
    record.package_product_id = 50;
    record.product_id = productId;
    record.quantity = quantity;
    record.option_group_name = group;
    record.option_count = count;
    return record;
}

} // namespace

// Each slot ending in _data fills the table for the slot of the same name, which then runs once
// per row. Fixture, lines and row widget are locals of the test slots, so each run builds its own.
class TestRenderBillItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wideRowName_data();
    void wideRowName();
    void compactRowTexts();
    void packageText_data();
    void packageText();
    void statusLabelSwitches_data();
    void statusLabelSwitches();
    void pressSelectsBeforeTheControl();
    void wideRowQuantityAndDelete();
    void compactRowTapOpensTheDetail();
    void compactRowAsksBeforeDeleting_data();
    void compactRowAsksBeforeDeleting();
};

// Pins the separators: a comma inside tastes or methods, two spaces between the two parts, and no
// brackets when both are empty.
void TestRenderBillItem::wideRowName_data()
{
    QTest::addColumn<QString>("taste");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("name");
    QTest::newRow("tastes and methods") << "少盐"
                                        << "微辣"
                                        << "宫保鸡丁(少盐  微辣)";
    QTest::newRow("method only") << ""
                                 << "微辣"
                                 << "宫保鸡丁(微辣)";
    QTest::newRow("taste only") << "少盐"
                                << ""
                                << "宫保鸡丁(少盐)";
    QTest::newRow("neither") << ""
                             << ""
                             << "宫保鸡丁";
    // The line holds the catalogue's codes; the row shows their names.
    QTest::newRow("codes show their names") << "T1,不要葱"
                                            << "M1,M2"
                                            << "宫保鸡丁(少盐,不要葱  微辣,加麻)";
}

// The line gets its texts before setBillItem, so the first comparison covers what binding alone
// shows, and the second what refresh shows.
void TestRenderBillItem::wideRowName()
{
    QFETCH(QString, taste);
    QFETCH(QString, method);
    QFETCH(QString, name);
    MenuFixture menu;
    QObject owner;
    ProductBillItemModel *line = lineOf(10, &owner);
    line->taste_demand = taste;
    line->method = method;
    BillItemBigRender row;
    row.setBillItem(line);
    QCOMPARE(row.txtName()->text(), name);
    QCOMPARE(row.txtPrice()->text(), line->priceDesc());
    // After the taste picker changed the line, refresh shows it.
    line->taste_demand = QStringLiteral("加麻");
    line->method.clear();
    // taste_demand and method are written straight into the line, so the row is told to read them
    // again.
    row.refresh();
    QCOMPARE(row.txtName()->text(), QStringLiteral("宫保鸡丁(加麻)"));
}

// Checks the static text functions first, without a widget, and then that a bound row puts the
// same texts into its labels.
void TestRenderBillItem::compactRowTexts()
{
    MenuFixture menu;
    QObject owner;
    ProductBillItemModel *line = lineOf(10, &owner);
    line->taste_demand = QStringLiteral("少盐");
    line->method = QStringLiteral("微辣");
    // The compact row leaves the cooking method out.
    QCOMPARE(BillItemSmallRender::getNameDesc(line), QStringLiteral("宫保鸡丁(少盐)"));
    // T1 is a code the menu knows and comes out as 少盐; T9 has no name there and must stay readable
    // as it stands instead of vanishing.
    line->taste_demand = QStringLiteral("T1,T9");
    QCOMPARE(BillItemSmallRender::getNameDesc(line), QStringLiteral("宫保鸡丁(少盐,T9)"));
    line->taste_demand.clear();
    QCOMPARE(BillItemSmallRender::getNameDesc(line), QStringLiteral("宫保鸡丁"));
    // The border lies at zero: a negative price gives an empty text, while 0 still prints as a
    // price.
    QCOMPARE(BillItemSmallRender::getPriceDesc(-0.01), QString());
    QCOMPARE(BillItemSmallRender::getPriceDesc(0), QStringLiteral("￥0.00"));
    QCOMPARE(BillItemSmallRender::getPriceDesc(1234.5), QStringLiteral("￥1,234.50"));

    BillItemSmallRender row;
    row.setBillItem(line);
    QCOMPARE(row.nameLabel()->text(), QStringLiteral("宫保鸡丁"));
    QCOMPARE(row.priceLabel()->text(), QStringLiteral("￥20.00"));
    // The row is never shown here, so isVisible would be false for any label. isVisibleTo asks
    // whether the label would appear once the row does.
    QVERIFY(!row.packageLabel()->isVisibleTo(&row));
    // Writing the product changes nothing.
    row.setProperty("product", QVariant::fromValue(MenuFixture::product(11)));
    QCOMPARE(row.property("product").value<ProductModel *>(), MenuFixture::product(10));
}

// The text has one line per fixed part, then one line per option group with its choices in
// brackets, each line ending in a newline.
void TestRenderBillItem::packageText_data()
{
    QTest::addColumn<QList<ProductPackageModel>>("components");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    const QList<ProductPackageModel> fixed{component(1, 21, 1), component(2, 22, 2)};
    QTest::newRow("two fixed components") << fixed << 1.0 << "1  X  鱼\n2  X  汤\n" << true;
    // Choices 23 and 11 share the group 饮品 and merge into 饮品(茶,可乐). The line's quantity is 2, yet
    // the fish stays at 1 X, so the text shows amounts per package. One drink is required and none
    // is chosen, hence false.
    QTest::newRow("option group not chosen")
        << (fixed
            + QList<ProductPackageModel>{component(3, 23, 1, QStringLiteral("饮品"), 1),
                                         component(4, 11, 1, QStringLiteral("饮品"), 1),
                                         component(5, 12, 1, QStringLiteral("主食"), 0)})
        << 2.0 << "1  X  鱼\n2  X  汤\n饮品(茶,可乐)\n主食(米饭)\n"
        << false;
}

void TestRenderBillItem::packageText()
{
    QFETCH(QList<ProductPackageModel>, components);
    QFETCH(double, quantity);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    CatalogueFixture catalogue;
    catalogue.type(1, QStringLiteral("套餐"));
    catalogue.product(21, QStringLiteral("鱼"), 1);
    catalogue.product(22, QStringLiteral("汤"), 1);
    catalogue.product(23, QStringLiteral("茶"), 1);
    catalogue.product(11, QStringLiteral("可乐"), 1);
    catalogue.product(12, QStringLiteral("米饭"), 1);
    // Turns product 50 into a package holding this data row's components. The line looks the
    // product up by id only after install.
    catalogue.product(50, QStringLiteral("双人套餐"), 1, [&](ProductModel &p) {
        p.is_package = true;
        p.product_packages = components;
    });
    catalogue.install();
    QObject owner;
    auto *line = new ProductBillItemModel(&owner);
    line->setProduct(ModelLocator::i()->products().value(50));
    line->quantity = quantity;
    BillItemSmallRender row;
    row.setBillItem(line);
    QCOMPARE(BillItemSmallRender::packageText(line), text);
    QCOMPARE(BillItemSmallRender::validPackageOptionItem(line), valid);
    QVERIFY(row.packageLabel()->isVisibleTo(&row));
    // The label drops the final newline that packageText returns; adding it back lets both be
    // compared with the same expected text.
    QCOMPARE(row.packageLabel()->text() + u'\n', text);
    // The package lines need room, so the height a list gives this row must come from sizeHint and
    // not from the minimum.
    QVERIFY(row.sizeHint().height() > BillItemSmallRender::MIN_HEIGHT);
}

// Status 4 goes to 1, so the tap is no plain swap of 1 and 3: 3 leads to 1, and the other statuses
// tried here lead to 3 or 1 as listed. Without editing the tap leaves the status alone.
void TestRenderBillItem::statusLabelSwitches_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("showEdit");
    QTest::addColumn<int>("after");
    QTest::newRow("fire now to hold") << 1 << true << 3;
    QTest::newRow("hold to fire now") << 3 << true << 1;
    QTest::newRow("no-op status to fire now") << 4 << true << 1;
    QTest::newRow("sent line keeps its status") << 1 << false << 1;
}

void TestRenderBillItem::statusLabelSwitches()
{
    QFETCH(int, before);
    QFETCH(bool, showEdit);
    QFETCH(int, after);
    MenuFixture menu;
    QObject owner;
    ProductBillItemModel *line = lineOf(10, &owner);
    line->send_status = before;
    BillItemBigRender row;
    row.setShowEdit(showEdit);
    row.setBillItem(line, ModelLocator::i()->shopCart());
    row.show();
    // Only 3 reads 叫起; 4 shows the same text as 1 before the tap.
    QCOMPARE(row.txtStatus()->text(),
             before == 3 ? QStringLiteral("叫起") : QStringLiteral("即起"));
    tap(row.txtStatus());
    QCOMPARE(line->send_status, after);
    QCOMPARE(row.txtStatus()->text(), after == 3 ? QStringLiteral("叫起") : QStringLiteral("即起"));
}

// Follows the order of signals on one press: changed comes first with the row selected, then the
// control does its own work.
void TestRenderBillItem::pressSelectsBeforeTheControl()
{
    MenuFixture menu;
    QObject owner;
    BillItemBigRender row;
    row.setBillItem(lineOf(10, &owner));
    row.show();
    QSignalSpy changed(&row, &BillItemBigRender::changed);
    QSignalSpy completed(&row, &BillItemBigRender::completed);
    // The action button's handler finds the row already selected.
    bool selectedWhenCompleted = false;
    // The lambda runs inside the emit, so it records the selection at that very moment. Checking
    // selected() after the tap could not tell which came first.
    connect(&row, &BillItemBigRender::completed, &row,
            [&] { selectedWhenCompleted = row.selected(); });
    tap(row.actionButton());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(completed.size(), 1);
    QVERIFY(selectedWhenCompleted);
    // Every press announces once, wherever it lands; the owner then unselects the other rows.
    tap(&row, "txtName");
    QCOMPARE(changed.size(), 2);
    // Unselecting from code must stay silent: the count goes from 2 to 3 through the stepper tap
    // alone.
    row.setSelected(false);
    tap(row.stepper(), "add");
    QCOMPARE(changed.size(), 3);
    QVERIFY(row.selected());
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(changed.size(), 4);
}

// The line joins the cart before the row is bound to both, so the delete button has an entry to
// remove and count() drops from 1 to 0.
void TestRenderBillItem::wideRowQuantityAndDelete()
{
    MenuFixture menu;
    ShopCart *cart = ModelLocator::i()->shopCart();
    auto *line = lineOf(10, nullptr);
    cart->addToCartForMenu(line);
    BillItemBigRender row;
    row.setBillItem(line, cart);
    row.show();
    tap(row.stepper(), "add");
    QCOMPARE(line->quantity, 2.0);
    tap(row.deleteButton());
    QCOMPARE(cart->count(), 0);

    // A sent line on the bill: no editing, the first action asks for the reversal.
    row.setShowEdit(false);
    QVERIFY(!row.stepper()->isEnabled());
    QVERIFY(!row.deleteButton()->isVisibleTo(&row));
    QCOMPARE(row.actionButton()->label(), QStringLiteral("退菜"));
}

// The stepper keeps its taps to itself, while a tap on the price reports the row; the signal
// carries the row itself as its argument.
void TestRenderBillItem::compactRowTapOpensTheDetail()
{
    MenuFixture menu;
    QObject owner;
    BillItemSmallRender row;
    QList<QObject *> opened;
    connect(&row, &BillItemSmallRender::detailAsked, this,
            [&opened](QObject *tapped) { opened << tapped; });
    row.setBillItem(lineOf(10, &owner));
    row.show();
    tap(row.stepper(), "add");
    QVERIFY(opened.isEmpty());
    tap(&row, "txtPrice");
    QCOMPARE(opened, QList<QObject *>{&row});
}

void TestRenderBillItem::compactRowAsksBeforeDeleting_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("cancelled") << false;
    QTest::newRow("accepted") << true;
}

// The row only emits the question together with a callback, and the test plays the screen that
// answers. Cancelling means never calling the callback, so the row has to be in a valid state
// already while the question is open.
void TestRenderBillItem::compactRowAsksBeforeDeleting()
{
    QFETCH(bool, accept);
    MenuFixture menu;
    ShopCart *cart = ModelLocator::i()->shopCart();
    auto *line = lineOf(10, nullptr);
    cart->addToCartForMenu(line);
    QStringList asked;
    std::function<void()> onYes;
    BillItemSmallRender row;
    connect(&row, &BillItemSmallRender::questionAsked, this,
            [&](const QString &question, const std::function<void()> &yes) {
                asked << question;
                // The callback is copied because the reference is good only during the emit,
                // whereas the answer comes after the tap has returned.
                onYes = yes;
            });
    row.setBillItem(line, cart);
    row.show();
    // The quantity is 1, so this step would reach 0, which is what triggers the question.
    tap(row.stepper(), "remove");
    // While the question is open the line is back at 1, never at 0.
    QCOMPARE(line->quantity, 1.0);
    QCOMPARE(cart->count(), 1);
    QCOMPARE(asked, QStringList{QStringLiteral("确认删除?")});
    if (accept)
        onYes();
    if (accept) {
        QCOMPARE(cart->count(), 0);
        // The line is read after it has left the cart, so the test relies on the removal not
        // destroying it at once.
        QCOMPARE(line->quantity, 0.0);
    } else {
        QCOMPARE(cart->count(), 1);
        QCOMPARE(line->quantity, 1.0);
        // The stepper has to fall back as well, or it would show 0 for a line that still holds 1.
        QCOMPARE(row.stepper()->value(), 1.0);
    }
}

// Generates main with the application object that widgets need. The .moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestRenderBillItem)
#include "tst_renderbillitem.moc"
