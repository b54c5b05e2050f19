// What lies over the pages: the question dialog (its modes, its size rule, its answers and the
// test seam that answers it), the modal layer that eats the input beneath, the busy indicator
// and its 4000 ms, and the toast with its timing, its replacement and its input block.

#include "Orvanta.h"
#include "TempAppFolders.h"
#include "app/Dialog.h"
#include "component/LinkButton.h"
#include "frame/MobileAlert.h"
#include "frame/PopUpManager.h"
#include "frame/ProgressText.h"
#include "frame/Toast.h"
#include "frame/ViewControl.h"
#include "frame/ZembraView.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// Each test gets a fresh window with a plain button on its navigator. The button stands for the
// page beneath, so its click count tells whether a layer above let a tap through. Pop-ups, busy
// indicator and toast are reached through static calls, not through the window, so a test closes
// its dialogs and cuts its own connections before it ends. Where timing matters, the tests wait
// for a state or react to a phase signal, and measure with a clock started at the call in
// question.
class TestPopUps : public QObject
{
    Q_OBJECT

    TempAppFolders m_folders;
    // Declared after m_folders, so the window is destroyed first, while the folders still exist.
    std::unique_ptr<Orvanta> m_window;
    QPushButton *m_pageButton = nullptr;

    // The click is delivered to the widget itself, not to whatever lies on top at that point. A
    // test that needs the covering layer has to look it up with childAt().
    static void tap(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }

private Q_SLOTS:
    // Runs before each test function and before each data row, so no row sees the window of
    // another.
    void init()
    {
        m_window = std::make_unique<Orvanta>();
        m_window->preInit({QStringLiteral("zh-CN")});
        m_window->start();
        m_window->show();
        m_pageButton = new QPushButton(QStringLiteral("page"), m_window->navigator());
        m_pageButton->setGeometry(10, 10, 120, 48);
        m_pageButton->show();
        // On top of its siblings in the navigator, or childAt() could find one of those at the
        // button's place.
        m_pageButton->raise();
    }
    // Releases the old window before init() builds the next. The assignment in init() alone would
    // construct the new one first, and two would exist for a moment.
    void cleanup() { m_window.reset(); }

    void theDialogIsFourFifthsOfItsOwnerButAtMost420_data()
    {
        QTest::addColumn<int>("ownerWidth");
        QTest::addColumn<int>("width");
        // 500 * 0.8 = 400 stays below the limit, 525 * 0.8 = 420 meets it exactly, and 1000 * 0.8
        // = 800 is cut to 420.
        QTest::newRow("500") << 500 << 400;
        QTest::newRow("525") << 525 << 420;
        QTest::newRow("1000") << 1000 << 420;
    }
    void theDialogIsFourFifthsOfItsOwnerButAtMost420()
    {
        QFETCH(int, ownerWidth);
        QFETCH(int, width);
        QWidget owner(m_window.get());
        // Placed away from the window's corner, so a dialog centred without the owner's offset
        // would miss the expected point.
        owner.setGeometry(100, 50, ownerWidth, 600);
        owner.show();
        MobileAlert *dialog = MobileAlert::confirm(QStringLiteral("确定重新登录?"), &owner);
        QCOMPARE(dialog->size(), QSize(width, 240));
        // Centred over the owner, in window coordinates.
        const QPoint centre = dialog->mapTo(m_window.get(), dialog->rect().center());
        // An owner 500 wide has its centre at (100 + 250, 50 + 300) = (350, 350). One pixel is
        // allowed because QRect::center() rounds down: for a width of 400 it gives 199.
        QVERIFY(qAbs(centre.x() - (100 + ownerWidth / 2)) <= 1);
        QVERIFY(qAbs(centre.y() - (50 + 300)) <= 1);
        dialog->cancel();
    }

    void theModesShowTheirButtonsAndAnswer_data()
    {
        QTest::addColumn<bool>("alertMode");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("called");
        QTest::newRow("confirm accepted") << false << "btnOK" << true;
        QTest::newRow("confirm cancelled") << false << "btnCancel" << false;
        QTest::newRow("alert accepted") << true << "btnAlertOK" << true;
    }
    void theModesShowTheirButtonsAndAnswer()
    {
        QFETCH(bool, alertMode);
        QFETCH(QString, button);
        QFETCH(bool, called);
        int calls = 0;
        bool openWhenCalled = false;
        const auto accepted = [&] {
            ++calls;
            // Sampled inside the callback: after the tap the dialog is closed in either case, and
            // the order could no longer be told.
            openWhenCalled = !MobileAlert::openDialogs().isEmpty();
        };
        MobileAlert *dialog = alertMode
            ? MobileAlert::alert(QStringLiteral("已保存"), m_window.get(), true, accepted)
            : MobileAlert::confirm(QStringLiteral("确定重新登录?"), m_window.get(), true, accepted);
        // Turns null when the dialog is deleted, so the last check can wait for that without a
        // dangling pointer.
        QPointer<MobileAlert> open(dialog);
        auto *title = dialog->findChild<QLabel *>(QStringLiteral("titleLabel"));
        if (alertMode)
            QCOMPARE(title->text(), QStringLiteral("提示"));
        QCOMPARE(dialog->findChild<LinkButton *>(QStringLiteral("btnOK"))->isVisible(), !alertMode);
        QCOMPARE(dialog->findChild<LinkButton *>(QStringLiteral("btnAlertOK"))->isVisible(),
                 alertMode);
        tap(dialog->findChild<LinkButton *>(button));
        QCOMPARE(calls, called ? 1 : 0);
        // Closed before onOK runs, and gone afterwards.
        QVERIFY(!openWhenCalled);
        QVERIFY(MobileAlert::openDialogs().isEmpty());
        // The dialog has to leave openDialogs() at once, but its deletion may take further passes
        // of the event loop.
        QTRY_VERIFY(!open);
    }

    void acceptingWithoutOnOkOnlyCloses()
    {
        MobileAlert *dialog = MobileAlert::confirm(QStringLiteral("?"), m_window.get());
        // No callback was given, so accept() has nothing to call and must still close the dialog.
        dialog->accept();
        QVERIFY(MobileAlert::openDialogs().isEmpty());
    }

    void aTestCanAnswerTheDialog()
    {
        QStringList seen;
        // The former answerer is kept to be put back at the end. This one refers to local
        // variables and is of use only while the test runs.
        const MobileAlert::Answerer previous = MobileAlert::setAnswerer([&](MobileAlert *d) {
            seen.append(d->text);
            d->accept();
        });
        bool accepted = false;
        MobileAlert::confirm(QStringLiteral("确定重新登录?"), m_window.get(), true,
                             [&] { accepted = true; });
        // Spins the event loop, so the answer may also come after confirm() has returned.
        QTRY_VERIFY(accepted);
        QCOMPARE(seen, QStringList{QStringLiteral("确定重新登录?")});
        MobileAlert::setAnswerer(previous);
    }

    // The count tells the story: 1 on the free page, still 1 under the modal dialog, 2 after it is
    // cancelled, and 3 with a pop-up that is not modal.
    void aModalPopUpEatsTheInputBeneathIt()
    {
        QSignalSpy clicked(m_pageButton, &QPushButton::clicked);
        tap(m_pageButton);
        QCOMPARE(clicked.size(), 1);
        MobileAlert *dialog = MobileAlert::confirm(QStringLiteral("?"), m_window.get());
        // tap() would bypass the layer, so the widget really on top at the button's place is
        // looked up and clicked, and so is the window itself.
        QWidget *under = m_window->childAt(m_pageButton->geometry().center());
        QVERIFY(under != m_pageButton);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier,
                          m_pageButton->geometry().center());
        QTest::mouseClick(under, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        dialog->cancel();
        tap(m_pageButton);
        QCOMPARE(clicked.size(), 2);
        // One that is not modal leaves the page usable.
        QWidget floating;
        floating.resize(100, 100);
        PopUpManager::addPopUp(&floating, m_window.get(), false);
        tap(m_pageButton);
        QCOMPARE(clicked.size(), 3);
        PopUpManager::removePopUp(&floating);
        // The widget is a local, so no parent may be left that could delete it; the end of the
        // scope destroys it.
        floating.setParent(nullptr);
    }

    void aPopUpGoesWithTheOwnerItWasLastShownFor_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("shown") << false;
        QTest::newRow("hidden") << true;
    }
    // The second addPopUp() must move the tie from the first owner to the second. The hidden row
    // shows that the tie also holds while the pop-up is off the screen.
    void aPopUpGoesWithTheOwnerItWasLastShownFor()
    {
        QFETCH(bool, hidden);
        auto *first = new QWidget(m_window.get());
        auto *second = new QWidget(m_window.get());
        // Starts as a child of the first owner, so it would die with it if addPopUp() left it
        // there.
        QPointer<QLabel> popUp = new QLabel(QStringLiteral("pop-up"), first);
        PopUpManager::addPopUp(popUp, first);
        PopUpManager::removePopUp(popUp);
        PopUpManager::addPopUp(popUp, second);
        if (hidden)
            PopUpManager::removePopUp(popUp);
        // In the window's layer, not a child of either owner.
        QVERIFY(!first->isAncestorOf(popUp) && !second->isAncestorOf(popUp));
        delete first;
        // Carries out deletions asked for with deleteLater() now, so that one wrongly scheduled
        // for the pop-up shows in the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(popUp);
        delete second;
        QVERIFY(!PopUpManager::isPopUp(popUp));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!popUp);
    }

    // The second show comes about 1500 ms after the first. A timer not restarted would hide the
    // indicator some 2500 ms after the second, well short of the 3950 ms demanded below.
    void theBusyIndicatorHides4000msAfterTheLastShow()
    {
        ProgressText *busy = ProgressText::instance();
        ZembraView *page = m_window->navigator()->activeView();
        page->showProgress();
        QCOMPARE(busy->text(), QStringLiteral("加载中..."));
        QCOMPARE(busy->size(), m_window->size());
        QTest::qWait(1500);
        QElapsedTimer sinceSecond;
        page->showProgress(QStringLiteral("登陆中..."));
        sinceSecond.start();
        QCOMPARE(busy->text(), QStringLiteral("登陆中..."));
        // Showing it again while it is up must not list it twice.
        QCOMPARE(PopUpManager::popUps().count(busy), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!busy->isShown(), 6000);
        // The clock starts only after showProgress() has returned and so reads a little short; the
        // 50 ms allow for that and for timer inaccuracy.
        QVERIFY2(sinceSecond.elapsed() >= ProgressText::AUTO_HIDE_MS - 50,
                 qPrintable(QString::number(sinceSecond.elapsed())));
        // Hiding what is not shown changes nothing.
        busy->hide();
        QVERIFY(!busy->isShown());
    }

    void aNewToastReplacesTheOneShowingAndStaysItsFullTime()
    {
        Toast *toast = Toast::getInstance();
        QSignalSpy phases(toast, &Toast::phaseChanged);
        QElapsedTimer sinceSecond;
        QString replaced;
        // The second message comes while the first one holds, however late the test runs.
        const auto whileHolding =
            connect(toast, &Toast::phaseChanged, this, [&](Toast::Phase phase) {
                // The running clock doubles as a flag: when the second toast reaches Holding
                // itself, it is valid and no third message is raised.
                if (phase != Toast::Holding || sinceSecond.isValid())
                    return;
                Dialog::alert(QStringLiteral("第二条"));
                sinceSecond.start();
                replaced = toast->text();
            });
        Dialog::alert(QStringLiteral("第一条"));
        QTRY_VERIFY_WITH_TIMEOUT(toast->phase() == Toast::Hidden && sinceSecond.isValid(), 6000);
        const qint64 shown = sinceSecond.elapsed();
        // The lambda refers to locals of this function, while its context object, the test, lives
        // on. Left connected, it would run on later toasts with dead references.
        disconnect(whileHolding);
        QCOMPARE(replaced, QStringLiteral("第二条"));
        // The first never faded out: the second took its place and ran its whole course.
        QList<Toast::Phase> seen;
        for (const QList<QVariant> &change : std::as_const(phases))
            seen.append(change.at(0).value<Toast::Phase>());
        QCOMPARE(seen,
                 (QList<Toast::Phase>{Toast::FadingIn, Toast::Holding, Toast::FadingIn,
                                      Toast::Holding, Toast::FadingOut, Toast::Hidden}));
        // Never earlier than 0.5 s in, 1 s held and 0.5 s out from the second call.
        QVERIFY2(shown >= 1950, qPrintable(QString::number(shown)));
        // Centred at rest, one line: text plus 4 plus 20 of margins.
        const QWidget *panel = toast->panel();
        QCOMPARE(panel->x(), (m_window->width() - panel->width()) / 2);
        QCOMPARE(toast->restingY(), (m_window->height() - panel->height()) / 2);
    }

    void theToastIsDrawnAboveEverythingAndFollowsTheWindow()
    {
        MobileAlert *dialog = MobileAlert::alert(QStringLiteral("?"), m_window.get());
        // Taken while the toast is fully shown, however late the test runs.
        QImage shot;
        const auto whileHolding =
            connect(Toast::getInstance(), &Toast::phaseChanged, this, [&](Toast::Phase phase) {
                if (phase == Toast::Holding && shot.isNull())
                    shot = m_window->grab().toImage();
            });
        Dialog::alert(QStringLiteral("点单已成功发送"));
        QTRY_VERIFY(!shot.isNull());
        disconnect(whileHolding);
        const QWidget *panel = Toast::getInstance()->panel();
        // Black at 80 % over whatever lies beneath, the dialog included.
        const QColor middle =
            shot.pixelColor(panel->geometry().left() + 4, panel->geometry().center().y());
        // White under 80 % black leaves 255 * 0.2 = 51, so even the lightest ground stays below 60
        // where the toast covers it.
        QVERIFY2(middle.lightness() < 60, qPrintable(middle.name()));
        m_window->resize(1000, 700);
        QTRY_COMPARE(panel->x(), (1000 - panel->width()) / 2);
        QCOMPARE(Toast::getInstance()->restingY(), (700 - panel->height()) / 2);
        dialog->cancel();
    }

    void tapsDoNothingWhileAToastFadesIn()
    {
        QSignalSpy clicked(m_pageButton, &QPushButton::clicked);
        Dialog::alert(QStringLiteral("请输入服务员工号"));
        tap(m_pageButton);
        // The click was sent to the button itself, so the block has to stop events addressed to a
        // page widget and not merely cover it.
        QCOMPARE(clicked.size(), 0);
        // Ends as soon as the fade-in is over, with the toast possibly still up: taps must work
        // from then on, not only once it is hidden.
        QTRY_VERIFY(Toast::getInstance()->phase() != Toast::FadingIn);
        tap(m_pageButton);
        QCOMPARE(clicked.size(), 1);
    }
};

QTEST_MAIN(TestPopUps)
#include "tst_popups.moc"
