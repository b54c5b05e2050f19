// Screens built around a session of their own, with no server and no login: the cart screen
// and the submit form show and change the cart of the context they were made with, and the
// process's session is never touched.

#include "TempAppFolders.h"
#include "app/AppConfig.h"
#include "app/Dialog.h"
#include "app/ModelLocator.h"
#include "component/BillItemGroupList.h"
#include "component/IconButton.h"
#include "component/LinkButton.h"
#include "frame/MobileAlert.h"
#include "frame/Navigator.h"
#include "frame/PopUpManager.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "object/ShopCart.h"
#include "render/BillItemBigRender.h"
#include "resmodel/ResTableModel.h"
#include "resmodel/ResWaiterModel.h"
#include "screens/ShopCarView.h"
#include "screens/popup/ShopCartSubmitForm.h"
#include "service/OrderOutbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTest>

namespace {
/// A session of the test's own: waiter 007 (password 1234), table A01 bound, two lines.
struct OwnSession
{
    OwnSession()
    {
        auto *waiter = new ResWaiterModel;
        waiter->waiter_code = QStringLiteral("007");
        waiter->password = QStringLiteral("1234");
        session.setUser(waiter);
        auto *tables = new ArrayCollection;
        auto *table = new ResTableModel(tables);
        table->table_no = QStringLiteral("A01");
        tables->addItem(QVariant::fromValue<QObject *>(table));
        session.setResTables(tables);
        session.setCurrentTable(table);
        add(QStringLiteral("清蒸鲈鱼"), 88, 1);
        add(QStringLiteral("米饭"), 2, 3);
    }
    void add(const QString &name, double price, double quantity)
    {
        auto *line = new ProductBillItemModel;
        line->name = name;
        line->setPrice(price);
        line->setQuantity(quantity);
        session.shopCart()->addToCart(line);
    }

    ModelLocator session;
};

/// The cart screen in a window of its own, made by a navigator whose context holds the session.
struct CartScreen
{
    explicit CartScreen(ModelLocator &session)
    {
        ScreenContext context = ScreenContext::ofProcess();
        context.session = &session;
        window.resize(1280, 800);
        stack = new Navigator(context, &window);
        stack->resize(window.size());
        window.show();
        stack->pushView<ShopCarView>();
    }
    ZembraView *page() const { return stack->activeView(); }

    QWidget window;
    Navigator *stack = nullptr;
};

QString labelText(QWidget *page, const QString &name)
{
    auto *label = page->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

void tap(QWidget *page, const QString &name)
{
    auto *widget = page->findChild<QWidget *>(name);
    QVERIFY2(widget && widget->isVisible(), qPrintable(name));
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

/// A port on 127.0.0.1 that nothing listens on, so an order that tries to go out is refused.
int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
} // namespace

class TestScreenContext : public QObject
{
    Q_OBJECT

    TempAppFolders m_folders;
    QStringList m_toasts;
    Dialog::Presenter m_presenter;

private Q_SLOTS:
    void initTestCase()
    {
        m_presenter = Dialog::setPresenter([this](const QString &text) { m_toasts << text; });
        AppConfig::i()->host = QStringLiteral("127.0.0.1");
        AppConfig::i()->port = closedPort();
    }
    void cleanupTestCase()
    {
        Dialog::setPresenter(m_presenter);
        MobileAlert::setAnswerer({});
    }
    void init() { m_toasts.clear(); }

    void theCartScreenShowsAndEditsTheCartOfItsContext()
    {
        OwnSession own;
        CartScreen screen(own.session);
        auto *page = qobject_cast<ShopCarView *>(screen.page());
        QVERIFY(page);

        QStringList names;
        for (const auto &render : page->list()->renders())
            names << render->billItem()->name;
        QCOMPARE(names, (QStringList{QStringLiteral("清蒸鲈鱼"), QStringLiteral("米饭")}));
        QCOMPARE(labelText(page, QStringLiteral("txtCount")), QStringLiteral("数量:2"));
        QVERIFY(labelText(page, QStringLiteral("txtTotal")).endsWith(QStringLiteral("94.00")));
        QVERIFY(page->findChild<LinkButton *>(QStringLiteral("tableLabel"))
                    ->label()
                    .contains(QStringLiteral("A01")));

        // The rows edit the context's cart, and "全部叫起" asks before it holds every line.
        QTest::mouseClick(page->list()->renders().constFirst()->stepper()->addButton(),
                          Qt::LeftButton);
        QCOMPARE(own.session.shopCart()
                     ->purchasedBillItems()
                     ->objectAt<ProductBillItemModel>(0)
                     ->quantity,
                 2.0);
        MobileAlert::setAnswerer([](MobileAlert *dialog) { dialog->accept(); });
        tap(page, QStringLiteral("btnAllWait"));
        QTRY_VERIFY(std::all_of(
            own.session.shopCart()->purchasedBillItems()->objects<ProductBillItemModel>().cbegin(),
            own.session.shopCart()->purchasedBillItems()->objects<ProductBillItemModel>().cend(),
            [](const ProductBillItemModel *line) {
                return line->send_status == ProductBillItemModel::TRANSFER_WAIT;
            }));
        tap(page, QStringLiteral("btnClear"));
        QTRY_COMPARE(own.session.shopCart()->count(), 0);
        QCOMPARE(labelText(page, QStringLiteral("txtCount")), QStringLiteral("数量:0"));
        QCOMPARE(ModelLocator::i()->shopCart()->count(), 0);
        QVERIFY(!ModelLocator::i()->currentTable());
    }

    void theSubmitFormChecksAndSendsTheOrderOfItsContext()
    {
        OwnSession own;
        CartScreen screen(own.session);
        ZembraView *page = screen.page();
        QVERIFY(page);

        tap(page, QStringLiteral("btnSubmit"));
        ShopCartSubmitForm *form = ShopCartSubmitForm::formOf(page);
        QVERIFY(form && form->isOpen());
        QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("txtName"))->text(),
                 QStringLiteral("007"));
        QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("res_table"))->text(),
                 QStringLiteral("A01"));
        QVERIFY(labelText(form, QStringLiteral("txtMoney")).endsWith(QStringLiteral("94.00")));

        // The password is the context's waiter's, not the process's.
        auto *password = form->findChild<QLineEdit *>(QStringLiteral("waiter_password"));
        password->setText(QStringLiteral("0000"));
        tap(form, QStringLiteral("btnSure"));
        QCOMPARE(m_toasts, QStringList{QStringLiteral("服务员密码不正确")});
        QCOMPARE(own.session.shopCart()->count(), 2);

        // Accepted: the order is the outbox's (no server answers here, so it waits there), and
        // the context's cart and table are free at once.
        OrderOutbox::i()->open();
        const int pendingBefore = OrderOutbox::i()->pendingCount();
        password->setText(QStringLiteral("1234"));
        tap(form, QStringLiteral("btnSure"));
        QVERIFY(!form->isOpen());
        QCOMPARE(OrderOutbox::i()->pendingCount(), pendingBefore + 1);
        QCOMPARE(own.session.shopCart()->count(), 0);
        QVERIFY(!own.session.currentTable());
        QVERIFY(PopUpManager::popUps().isEmpty());
    }
};

QTEST_MAIN(TestScreenContext)
#include "tst_screencontext.moc"
