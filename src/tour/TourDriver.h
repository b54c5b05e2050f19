#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

/// Drives the application window as a finger would: taps at the middle of widgets found by
/// objectName, typed text, horizontal swipes, all as real input events; and waits, with the
/// event loop running, for the application to settle. Every operation that can fail says why.
class TourDriver final
{
public:
    explicit TourDriver(QWidget *window);

    /// The shown widget of that objectName inside the window; among several the one added
    /// last (a pop-up above a page). nullptr when none shows.
    QWidget *find(const QString &name) const;
    template<class T> T *find(const QString &name) const { return qobject_cast<T *>(find(name)); }

    bool tap(const QString &name);
    /// Taps the middle of that widget (one of several of the same name, say).
    bool tap(QWidget *widget);
    /// Taps the field, empties it and types the text key by key.
    bool type(const QString &name, const QString &text);
    /// A finger pressed on the widget, moved dx to the side and lifted.
    bool swipe(const QString &name, int dx);

    /// Runs the event loop until the condition holds; false after the time limit.
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = 15000);
    /// Waits until the order outbox holds nothing pending (every order the tour sent was
    /// answered), then until the application is idle.
    bool waitOrdersSent(int timeoutMs = 60000);
    /// Waits until no request is in flight (the photo sync aside), the busy indicator is gone
    /// and no toast fades in (the application takes no input then), then lets layouts and
    /// paints happen.
    bool waitIdle(int timeoutMs = 15000);
    /// Waits until the page (its objectName) is on top, lets it settle for settleMs, then
    /// until the application is idle; fails naming the page on top instead.
    bool waitPage(const QString &page, int settleMs = 0);
    /// Waits until the toast is gone altogether.
    bool waitToastGone(int timeoutMs = 5000);
    /// Lets pending events (layouts, deferred deletes, paints) run for a moment.
    void settle(int milliseconds = 50);

    /// Every toast shown since the driver was made (Tour records them), the oldest first.
    const QStringList &toasts() const { return m_toasts; }
    void recordToast(const QString &message) { m_toasts.append(message); }

    /// The objectName of the top page, "" when there is none.
    QString topPage() const;
    /// Why the last operation failed.
    QString why() const { return m_why; }
    bool fail(const QString &why);

private:
    QPointer<QWidget> m_window;
    QString m_why;
    QStringList m_toasts;
};
