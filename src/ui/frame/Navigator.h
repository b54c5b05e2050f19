#pragma once

#include "ScreenContext.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class ZembraView;

/// The page stack of the window. The top page fills the navigator and is the only one shown.
/// Every page is made with the navigator's context (the window's, see ScreenContext).
/// A page covered by another, or popped, is retired at once (it hears no announcement and no
/// reply any more) and destroyed; when it becomes the top page again it is made anew by its
/// factory and handed the same data. A page that keeps itself alive when covered (the main
/// menu) is only hidden and keeps its state.
///
/// Hooks of a new page run in this order: init, its controls are made, onCreationComplete,
/// onActivate; onDeactivate runs when it is covered or popped.
class Navigator final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Navigator)
public:
    using PageFactory = std::function<ZembraView *(const ScreenContext &)>;

    explicit Navigator(const ScreenContext &context, QWidget *parent = nullptr);
    ~Navigator() override;

    /// Covers the top page with a new page made by the factory; data is handed to it (and to
    /// every page the factory makes for this place later).
    void pushView(const PageFactory &factory, QObject *data = nullptr);
    template<class T> void pushView(QObject *data = nullptr)
    {
        pushView([](const ScreenContext &context) { return new T(context); }, data);
    }
    /// Pops the top page; the first page is never popped.
    void popView();
    /// Pops every page, the first included, leaving the stack empty for a new first page.
    void popAll();

    /// What every page of this stack is made with.
    const ScreenContext &context() const { return m_context; }

    /// The top page, nullptr when the stack is empty.
    ZembraView *activeView() const;
    /// The number of pages on the stack (live or to be made again).
    int length() const { return int(m_entries.size()); }
    /// The objectName of each place of the stack, the first page first.
    QStringList pageNames() const;

Q_SIGNALS:
    /// A page became the top page (after its onActivate).
    void activated(ZembraView *page);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Entry
    {
        PageFactory factory;
        QPointer<QObject> data;
        QPointer<ZembraView> view;
        QString name;
    };

    void cover(Entry &entry);
    void retire(Entry &entry);
    void showTop();

    const ScreenContext m_context;
    QList<Entry> m_entries;
};
