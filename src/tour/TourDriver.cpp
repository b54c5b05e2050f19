/*
 * Plays a user on the application window by sending QTest mouse and key events to widgets looked
 * up by objectName, and polls the application's state while its events run. Input by name goes
 * through find, and every wait but settle goes through waitFor, which reports only true or false;
 * its callers add the reason. That reason passes through fail, which stores it and returns false
 * so that it can end a method directly. A success does not clear it, so why() means something only
 * after an operation returned false.
 */
#include "TourDriver.h"

#include "frame/Navigator.h"
#include "frame/ProgressText.h"
#include "frame/Toast.h"
#include "frame/ViewControl.h"
#include "frame/ZembraView.h"
#include "service/OrderOutbox.h"
#include "service/ServiceControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

TourDriver::TourDriver(QWidget *window) : m_window(window) { }

QWidget *TourDriver::find(const QString &name) const
{
    if (!m_window)
        return nullptr;
    const QList<QWidget *> named = m_window->findChildren<QWidget *>(name);
    QWidget *found = nullptr;
    for (QWidget *widget : named) {
        // Visibility is judged relative to m_window, so a widget on a hidden ancestor is passed
        // over. The last test leaves out children that live in a separate top-level window.
        if (widget->isVisibleTo(m_window) && !widget->window()->isHidden()
            && widget->window() == m_window->window()) {
            // The cast gives null for an ordinary widget, so only pages can be dropped as retired.
            const auto *page = qobject_cast<const ZembraView *>(widget);
            if (page && page->isRetired())
                continue;
            // No break here: a later match replaces an earlier one, which puts a pop-up's widget
            // before the page's.
            found = widget;
        }
    }
    return found;
}

bool TourDriver::fail(const QString &why)
{
    m_why = why;
    return false;
}

bool TourDriver::tap(const QString &name)
{
    // A finger on the screen while a toast fades in does nothing; wait as a waiter would.
    waitFor([] { return Toast::getInstance()->phase() != Toast::FadingIn; }, 2000);
    QWidget *widget = find(name);
    if (!widget)
        return fail(QStringLiteral("no %1 to tap on %2").arg(name, topPage()));
    return tap(widget);
}

bool TourDriver::tap(QWidget *widget)
{
    // Needed here too because callers may pass a widget directly. The result is ignored: after two
    // seconds the tap goes ahead.
    waitFor([] { return Toast::getInstance()->phase() != Toast::FadingIn; }, 2000);
    if (!widget || !widget->isVisible())
        return fail(QStringLiteral("nothing shown to tap on %1").arg(topPage()));
    if (!widget->isEnabled())
        return fail(QStringLiteral("%1 is disabled").arg(widget->objectName()));
    const QPoint middle = widget->rect().center();
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, middle);
    // The 40 ms delay falls before the release, so the button is held for a moment.
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, middle, 40);
    settle(20);
    return true;
}

bool TourDriver::type(const QString &name, const QString &text)
{
    if (!tap(name))
        return false;
    // Looked up again because tap ran the event loop, which may have changed what is shown.
    auto *field = find<QLineEdit>(name);
    if (!field)
        return fail(QStringLiteral("%1 is no text field").arg(name));
    // Ctrl+A and Backspace clear the old text; without them the new keys would be added to it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    // Catches a field that limits its input: with a maximum length of 3, typing "1234" leaves
    // "123".
    if (field->text() != text)
        return fail(
            QStringLiteral("%1 holds \"%2\" after typing \"%3\"").arg(name, field->text(), text));
    return true;
}

bool TourDriver::swipe(const QString &name, int dx)
{
    QWidget *widget = find(name);
    if (!widget)
        return fail(QStringLiteral("no %1 to swipe on %2").arg(name, topPage()));
    // Starting half of dx before the middle centres the stroke on the widget. With dx -200 and a
    // middle at x 199 it runs from 299 to 99 in moves of 25.
    const QPoint start = widget->rect().center() - QPoint(dx / 2, 0);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, start);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(widget, start + QPoint(dx * i / steps, 0), 16);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, start + QPoint(dx, 0), 16);
    settle(20);
    return true;
}

bool TourDriver::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds without any
    // event being processed.
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    return true;
}

bool TourDriver::waitIdle(int timeoutMs)
{
    // All three must hold at the same moment; a request that ends while the busy indicator still
    // shows is not enough.
    const bool idle = waitFor(
        [] {
            return ServiceControl::i()->requestsInFlight() == 0
                && !ProgressText::instance()->isShown()
                && Toast::getInstance()->phase() != Toast::FadingIn;
        },
        timeoutMs);
    settle();
    return idle || fail(QStringLiteral("the application did not settle on %1").arg(topPage()));
}

bool TourDriver::waitOrdersSent(int timeoutMs)
{
    if (!waitFor([] { return OrderOutbox::i()->pendingCount() == 0; }, timeoutMs))
        return fail(
            QStringLiteral("%1 orders are still pending").arg(OrderOutbox::i()->pendingCount()));
    // An empty pending count alone is no success: an entry that needs attention fails the wait as
    // well.
    if (OrderOutbox::i()->attentionCount() > 0)
        return fail(QStringLiteral("an order was refused: %1")
                        .arg(OrderOutbox::i()->entries().constLast().lastError));
    return waitIdle();
}

bool TourDriver::waitToastGone(int timeoutMs)
{
    return waitFor([] { return Toast::getInstance()->phase() == Toast::Hidden; }, timeoutMs)
        || fail(QStringLiteral("the toast stayed"));
}

void TourDriver::settle(int milliseconds)
{
    // Objects queued with deleteLater are destroyed explicitly first, so a later find does not
    // meet them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(milliseconds);
}

bool TourDriver::waitPage(const QString &page, int settleMs)
{
    // This wait has the default limit of 15 s, and waitIdle below starts a fresh one of its own.
    if (!waitFor([&] { return topPage() == page; }))
        return fail(QStringLiteral("%1 is on top, not %2").arg(topPage(), page));
    if (settleMs > 0)
        settle(settleMs);
    return waitIdle();
}

QString TourDriver::topPage() const
{
    const Navigator *navigator = ViewControl::i()->navigator();
    const ZembraView *page = navigator ? navigator->activeView() : nullptr;
    return page ? page->objectName() : QString();
}
