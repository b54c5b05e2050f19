/*
 * Tests the checks an order passes between the cart and sending: whether the form may open,
 * whether the typed password and table are accepted, and how the order's note reaches its lines.
 * The checks report through a message, where an empty one means the order may go on, and the first
 * check that fails decides the text. Each test builds its own catalogue and installs it before
 * touching ModelLocator, the session state that the checks read.
 */
#include "CatalogueFixture.h"
#include "app/ModelLocator.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "object/OrderSubmitCheck.h"
#include "object/ShopCart.h"
#include "resmodel/ResTableModel.h"

#include <QTest>
#include <memory>

class TestOrderSubmitCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row is one run of checksInOrder. An empty error marks an accepted order, and an empty
    // sentTableNo means that no table is handed back.
    void checksInOrder_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("tableNo");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("sentTableNo");
        const QString noPassword = QStringLiteral("点单必须服务员来操作，请输入服务员密码确认身份");
        const QString wrongPassword = QStringLiteral("服务员密码不正确");
        // Both fields are empty here, yet only the password is asked for, so the password is
        // checked before the table.
        QTest::newRow("nothing typed") << true << ""
                                       << "" << noPassword << "";
        QTest::newRow("wrong password before an unknown table") << true << "4321"
                                                                << "Z9" << wrongPassword << "";
        // The typed password is compared untrimmed: " 1234 " does not match "1234", even though
        // table A01 exists.
        QTest::newRow("blanks make another password") << true << " 1234 "
                                                      << "A01" << wrongPassword << "";
        // The password and table would pass for the waiter of the other rows, so this row holds
        // only if no user is left in ModelLocator from an earlier one. Having no user gives the
        // same message as a wrong password.
        QTest::newRow("nobody logged in") << false << "1234"
                                          << "A01" << wrongPassword << "";
        QTest::newRow("no table") << true << "1234"
                                  << ""
                                  << "请输入当前点单所属的桌台号"
                                  << "";
        QTest::newRow("unknown table") << true << "1234"
                                       << "Z9"
                                       << "桌台号不正确"
                                       << "";
        QTest::newRow("by table_no") << true << "1234"
                                     << "A01"
                                     << ""
                                     << "A01";
        // The typed "6" is not the table_no of either table. It finds the second one, whose
        // table_no "A06" is what the order must carry.
        QTest::newRow("by pda_table_no sends the table_no") << true << "1234"
                                                            << "6"
                                                            << ""
                                                            << "A06";
    }

    void checksInOrder()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QString, password);
        QFETCH(QString, tableNo);
        QFETCH(QString, error);
        QFETCH(QString, sentTableNo);
        CatalogueFixture catalogue;
        catalogue.table(1, QStringLiteral("A01"), QStringLiteral("1"));
        catalogue.table(6, QStringLiteral("A06"), QStringLiteral("6"));
        catalogue.install();
        if (loggedIn) {
            auto *waiter = new ResWaiterModel;
            waiter->waiter_code = QStringLiteral("001");
            waiter->password = QStringLiteral("1234");
            ModelLocator::i()->setUser(waiter);
        }
        QString shown;
        const ResTableModel *table =
            OrderSubmitCheck::check(ModelLocator::i(), password, tableNo, &shown);
        QCOMPARE(shown, error);
        // A refused order yields a null table, which is compared as an empty string so that one
        // column covers both outcomes.
        QCOMPARE(table ? table->table_no : QString(), sentTableNo);
    }

    // Walks one cart through the states in turn: empty, filled without a table, ready, then
    // holding a line of 0. The caller supplies the text for the empty cart; the other messages
    // come from beforeForm itself.
    void theFormOpensOnlyForACartWorthSending()
    {
        CatalogueFixture catalogue;
        catalogue.type(1, QStringLiteral("热菜"));
        ProductModel *fish = catalogue.product(1, QStringLiteral("鱼"), 1);
        ResTableModel *table = catalogue.table(1, QStringLiteral("A01"));
        catalogue.install();
        ModelLocator *session = ModelLocator::i();
        ShopCart *cart = session->shopCart();
        const QString emptyCart = QStringLiteral("请先点菜");
        QCOMPARE(OrderSubmitCheck::beforeForm(ModelLocator::i(), emptyCart), emptyCart);

        ProductBillItemModel *line = cart->lineFor(fish);
        cart->setQuantity(line, 2);
        QCOMPARE(OrderSubmitCheck::beforeForm(ModelLocator::i(), emptyCart),
                 QStringLiteral("请先选择桌台号"));
        session->setCurrentTable(table);
        QCOMPARE(OrderSubmitCheck::beforeForm(ModelLocator::i(), emptyCart), QString());

        // A line that reached 0 past the cart (a silent write) still keeps the form shut.
        line->quantity = 0;
        QCOMPARE(OrderSubmitCheck::beforeForm(ModelLocator::i(), emptyCart),
                 QStringLiteral("购物车中有数量为0的菜品"));
        // The cart is reached through the session and is not local to this test, so its line is
        // removed while the catalogue with the fish still exists.
        cart->empty();
    }

    void spreadsTheNoteOverLinesWithoutOne()
    {
        CatalogueFixture catalogue;
        catalogue.type(1, QStringLiteral("套餐"));
        catalogue.product(2, QStringLiteral("鱼"), 1);
        catalogue.product(3, QStringLiteral("汤"), 1);
        // The package names its components by product_id, 2 for the fish and 3 for the soup,
        // matching the products added above.
        catalogue.product(1, QStringLiteral("双人餐"), 1, [](ProductModel &p) {
            p.is_package = true;
            ProductPackageModel fish;
            fish.id = 1;
            fish.product_id = 2;
            fish.quantity = 1;
            ProductPackageModel soup;
            soup.id = 2;
            soup.product_id = 3;
            soup.quantity = 2;
            p.product_packages = {fish, soup};
        });
        catalogue.install();
        auto package = std::make_unique<ProductBillItemModel>();
        package->setProduct(ModelLocator::i()->products().value(1));
        package->quantity = 1;
        package->updateChild();
        auto ownNote = std::make_unique<ProductBillItemModel>();
        ownNote->setProduct(ModelLocator::i()->products().value(2));
        ownNote->note = QStringLiteral("不要葱");
        // The list holds plain pointers; the unique_ptrs keep ownership and must outlive its use.
        const QList<ProductBillItemModel *> lines{package.get(), ownNote.get()};

        OrderSubmitCheck::spreadNote(lines, QString());
        QCOMPARE(package->note, QString());

        OrderSubmitCheck::spreadNote(lines, QStringLiteral("先上凉菜"));
        QCOMPARE(package->note, QStringLiteral("先上凉菜"));
        // One child per package entry, not per portion: fish 1 and soup 2 give 2 children, not 3.
        // Without this count the loop below would also pass on an empty list.
        QCOMPARE(package->child_items.size(), 2);
        for (const ProductBillItemModel *component : package->child_items)
            QCOMPARE(component->note, QStringLiteral("先上凉菜"));
        QCOMPARE(ownNote->note, QStringLiteral("不要葱"));
    }
};

QTEST_GUILESS_MAIN(TestOrderSubmitCheck)
#include "tst_ordersubmitcheck.moc"
