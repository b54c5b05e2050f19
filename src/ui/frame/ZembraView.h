#pragma once

#include "ScreenContext.h"

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <utility>

class Navigator;
class ServiceEvent;

/// The base of every screen. A screen is a page of the Navigator, made with the navigator's
/// context (see ScreenContext), which it and its pop-ups use instead of the process's globals; its
/// hooks run in the order init (before its controls exist), createChildren (it makes them),
/// onCreationComplete, onActivate (it became the top page, again after each page above it is
/// popped) and onDeactivate (covered or popped).
///
/// From construction until it is retired a screen hears the server client's announcements: a
/// completed request hides the busy indicator (onServiceSuccess); a failed one hides it and
/// shows the failure text in the toast once more (onServiceFail). Requests a screen starts
/// through request() belong to it: once the screen is retired their callbacks are skipped.
class ZembraView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZembraView)
public:
    explicit ZembraView(const ScreenContext &context, QWidget *parent = nullptr);
    ~ZembraView() override;

    /// What this screen works with (the session state, the server client, the render cache,
    /// the moves between screens).
    const ScreenContext &context() const { return m_context; }

    /// What the screen was pushed with (a tile, a cart line, a table); nullptr for most.
    QPointer<QObject> data;

    /// Shows the shared busy indicator over this screen; an empty text shows "加载中...".
    void showProgress(const QString &text = QString());
    void hideProgress();
    /// Closes each of the pop-ups that is open.
    void closeCallOut(const QList<QWidget *> &popUps);
    /// The text translated in this screen's table (its class name, cut before "InnerClass").
    QString t(const QString &text, const QVariantList &args = {}) const;

    /// Runs send; the requests it starts belong to this screen, so none of their callbacks runs
    /// once the screen is destroyed.
    void request(const std::function<void()> &send);
    /// The callback, made to do nothing once this screen is retired (off the stack, waiting to
    /// be deleted) or gone: between the two a reply may still arrive.
    template<class F> auto bound(F function)
    {
        QPointer<ZembraView> self(this);
        return [self, function](auto &&...args) {
            if (self && !self->isRetired())
                function(std::forward<decltype(args)>(args)...);
        };
    }

    /// The navigator the screen lies in, nullptr before it is pushed.
    Navigator *navigator() const;
    /// Retired screens are off the stack and wait to be deleted.
    bool isRetired() const { return m_retired; }
    /// The main menu keeps itself (and its scroll position, filters and tiles) when covered;
    /// every other screen is destroyed and made again from its data.
    virtual bool keepsAliveWhenCovered() const { return false; }

protected:
    virtual void init() { }
    virtual void createChildren() { }
    virtual void onCreationComplete() { }
    virtual void onActivate() { }
    virtual void onDeactivate() { }
    virtual void onServiceSuccess();
    virtual void onServiceFail(const ServiceEvent &event);

private:
    friend class Navigator;
    void initialize();
    void activate() { onActivate(); }
    void deactivate() { onDeactivate(); }
    void retire();

    const ScreenContext m_context;
    bool m_retired = false;
};
