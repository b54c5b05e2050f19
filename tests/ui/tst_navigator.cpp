// The page stack: the hooks in their order, covered pages destroyed and made again from their
// data, the page that keeps itself alive, retired pages hearing nothing, the moves of
// ViewControl, and the translation table of a screen.

#include "Orvanta.h"
#include "TempAppFolders.h"
#include "frame/Navigator.h"
#include "frame/ProgressText.h"
#include "frame/ViewControl.h"
#include "frame/ViewLabel.h"
#include "frame/ZembraView.h"
#include "service/ServiceControl.h"

#include <QPointer>
#include <QTest>

namespace {
// One list for the whole process, outside the pages, so entries outlive the page that wrote them.
// init() empties it before each test.
QStringList &journal()
{
    static QStringList lines;
    return lines;
}

// A page that writes each hook into the journal, with its name and the text of its data.
class JournalView : public ZembraView
{
    Q_OBJECT
public:
    // The name is set in the constructor, so it is there before the first hook writes its line.
    JournalView(const ScreenContext &context, const QString &name, bool keep = false)
        : ZembraView(context), m_keep(keep)
    {
        setObjectName(name);
    }
    bool keepsAliveWhenCovered() const override { return m_keep; }
    int failures = 0;

protected:
    // Writes "name:hook", with the data's object name in brackets when there is data:
    // "bill:init(A05)", but "detail:deactivate" for a page pushed without any.
    void note(const QString &hook)
    {
        journal().append(
            objectName() + QLatin1Char(':') + hook
            + (data ? QLatin1Char('(') + data->objectName() + QLatin1Char(')') : QString()));
    }
    void init() override { note(QStringLiteral("init")); }
    void createChildren() override { note(QStringLiteral("children")); }
    void onCreationComplete() override { note(QStringLiteral("complete")); }
    void onActivate() override { note(QStringLiteral("activate")); }
    void onDeactivate() override { note(QStringLiteral("deactivate")); }
    // Counts the failure and then hands it to the base class, so the page otherwise reacts as an
    // ordinary ZembraView does.
    void onServiceFail(const ServiceEvent &event) override
    {
        ++failures;
        ZembraView::onServiceFail(event);
    }

private:
    bool m_keep;
};

// Only the class name matters here. Q_OBJECT is needed for the meta-object to report this name;
// without it, it would report QObject.
class InnerRenderInnerClass0 : public QObject
{
    Q_OBJECT
};

// Returns a recipe, not a page: the navigator can run it again to rebuild a page it has destroyed.
// Name and flag are captured by value because the factory outlives this call.
Navigator::PageFactory page(const QString &name, bool keep = false)
{
    return
        [name, keep](const ScreenContext &context) { return new JournalView(context, name, keep); };
}
} // namespace

class TestNavigator : public QObject
{
    Q_OBJECT

    TempAppFolders m_folders;
    std::unique_ptr<Orvanta> m_window;
    Navigator *m_stack = nullptr;

    // Retired pages are freed by deferred deletion, which normally waits for the event loop. This
    // delivers the pending deletions at once, so a test can check what is gone.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<Orvanta>();
        m_window->preInit({QStringLiteral("zh-CN")});
        m_window->show();
        m_stack = m_window->navigator();
        // Cleared last, so that no line from an earlier test or from the start of the window gets
        // into the comparisons.
        journal().clear();
    }
    void cleanup()
    {
        m_window.reset();
        // Deletions still pending after the window has gone are carried out now and do not run
        // into the next test.
        settle();
    }

    void hooksRunInOrderAndCoveredPagesAreRebuiltFromTheirData()
    {
        QObject table;
        table.setObjectName(QStringLiteral("A05"));
        m_stack->pushView(page(QStringLiteral("first")));
        m_stack->pushView(page(QStringLiteral("bill")), &table);
        // A QPointer turns null when its object is deleted, which is how the destruction is seen
        // below.
        QPointer<ZembraView> bill = m_stack->activeView();
        m_stack->pushView(page(QStringLiteral("detail")));
        settle();
        QVERIFY(!bill); // covered, so destroyed
        // The destroyed page keeps its place in the stack: all three names are listed though the
        // bill object no longer exists.
        QCOMPARE(m_stack->pageNames(),
                 (QStringList{QStringLiteral("first"), QStringLiteral("bill"),
                              QStringLiteral("detail")}));
        journal().clear();
        ViewControl::i()->back();
        // The page being left is deactivated before the one below is rebuilt. "(A05)" stands in
        // the init line already, so the data is set before init() runs.
        QCOMPARE(
            journal(),
            (QStringList{QStringLiteral("detail:deactivate"), QStringLiteral("bill:init(A05)"),
                         QStringLiteral("bill:children(A05)"), QStringLiteral("bill:complete(A05)"),
                         QStringLiteral("bill:activate(A05)")}));
        QCOMPARE(m_stack->activeView()->objectName(), QStringLiteral("bill"));
        QVERIFY(m_stack->activeView()->isVisible());
        // The first page is never popped.
        ViewControl::i()->back();
        ViewControl::i()->back();
        // The first of the two calls went from bill to first; the second found a single page and
        // left it there.
        QCOMPARE(m_stack->length(), 1);
    }

    void aPageThatKeepsItselfSurvivesBeingCovered()
    {
        m_stack->pushView(page(QStringLiteral("login")));
        m_stack->pushView(page(QStringLiteral("menu"), true));
        QPointer<ZembraView> menu = m_stack->activeView();
        m_stack->pushView(page(QStringLiteral("detail")));
        settle();
        QVERIFY(menu);
        QVERIFY(!menu->isVisible());
        journal().clear();
        ViewControl::i()->back();
        QCOMPARE(m_stack->activeView(), menu.data());
        // There is no init, children or complete line for menu: the same object is shown again and
        // only activated.
        QCOMPARE(
            journal(),
            (QStringList{QStringLiteral("detail:deactivate"), QStringLiteral("menu:activate")}));
        // Going back to the login screen drops it too.
        ViewControl::i()->setLoginFactory(page(QStringLiteral("login")));
        ViewControl::i()->logout();
        settle();
        // The keep flag protects a page from being covered, not from being taken off the stack.
        QVERIFY(!menu);
        QCOMPARE(m_stack->pageNames(), QStringList{QStringLiteral("login")});
    }

    void onlyLivePagesHearFailures()
    {
        m_stack->pushView(page(QStringLiteral("first")));
        // This raw pointer stays usable only because settle() is not called in this test: the
        // deletion of first is still pending when its counter is read.
        auto *first = static_cast<JournalView *>(m_stack->activeView());
        m_stack->pushView(page(QStringLiteral("kept"), true));
        auto *kept = static_cast<JournalView *>(m_stack->activeView());
        m_stack->pushView(page(QStringLiteral("top")));
        auto *top = static_cast<JournalView *>(m_stack->activeView());
        // first is retired (deleted on the next pass); kept and top are alive.
        ProgressText::instance()->show(QStringLiteral("busy"), top);
        // Emitting the service's signal by hand stands for a failed request, so no server is
        // needed. The pages have reacted by the time the emit returns.
        Q_EMIT ServiceControl::i()->failed(ServiceEvent(ServiceEvent::FAIL, QStringLiteral("x")));
        QCOMPARE(first->failures, 0);
        QCOMPARE(kept->failures, 1);
        QCOMPARE(top->failures, 1);
        // The failure also takes down the progress display that was shown for top.
        QVERIFY(!ProgressText::instance()->isShown());
    }

    void callbacksOfARetiredPageAreSkipped()
    {
        m_stack->pushView(page(QStringLiteral("first")));
        int calls = 0;
        // bound() ties the callback to the page. Of the three calls, the first finds the page
        // active, the second finds it retired but not yet deleted, and the third comes after its
        // deletion; only the first adds to the sum.
        auto callback = m_stack->activeView()->bound([&calls](int add) { calls += add; });
        callback(1);
        m_stack->pushView(page(QStringLiteral("second")));
        callback(1);
        settle();
        callback(1);
        QCOMPARE(calls, 1);
    }

    // The table is the class name without its namespaces and without everything from "InnerClass"
    // on: "a::b::BoxInnerClass" becomes "BoxInnerClass" and then "Box".
    void screensTranslateInTheTableOfTheirClass_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("table");
        QTest::newRow("screen") << "LoginView"
                                << "LoginView";
        QTest::newRow("inner class") << "InnerRenderInnerClass0"
                                     << "InnerRender";
        QTest::newRow("namespace") << "ui::TasteBox"
                                   << "TasteBox";
        QTest::newRow("nested namespace and inner") << "a::b::BoxInnerClass"
                                                    << "Box";
    }
    void screensTranslateInTheTableOfTheirClass()
    {
        QFETCH(QString, className);
        QFETCH(QString, table);
        // The temporary byte array lives until the end of the full expression, so the pointer is
        // valid throughout the call.
        QCOMPARE(ViewLabel::tableName(className.toLatin1().constData()), table);
    }

    // Covers the overload that takes an object and finds the class name itself, where the rows
    // above pass the name as text.
    void anInnerClassSharesTheTableOfItsOuterClass()
    {
        InnerRenderInnerClass0 inner;
        QCOMPARE(ViewLabel::tableName(&inner), QStringLiteral("InnerRender"));
    }
};

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
