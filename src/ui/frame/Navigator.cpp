/*
 * Keeps a stack of places, each with the factory and data to make its page again, and a live page
 * only where one is needed. Pushing and popping both end in showTop, which makes the missing page
 * or reuses the kept one and then activates it.
 */
#include "Navigator.h"

#include "ZembraView.h"

#include <QResizeEvent>

Navigator::Navigator(const ScreenContext &context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("navigator"));
}

Navigator::~Navigator()
{
    for (Entry &entry : m_entries)
        retire(entry);
}

void Navigator::pushView(const PageFactory &factory, QObject *data)
{
    if (!factory)
        return;
    // The old page is deactivated before the new one exists; an empty factory has returned
    // earlier, so it cannot leave the top page covered by nothing.
    if (!m_entries.isEmpty())
        cover(m_entries.last());
    m_entries.append(Entry{factory, data, nullptr, QString()});
    showTop();
}

void Navigator::popView()
{
    if (m_entries.size() < 2)
        return;
    Entry top = m_entries.takeLast();
    if (top.view)
        top.view->deactivate();
    retire(top);
    showTop();
}

void Navigator::popAll()
{
    // Only the top page needs this: the pages below were deactivated when they were covered.
    if (!m_entries.isEmpty() && m_entries.last().view)
        m_entries.last().view->deactivate();
    for (Entry &entry : m_entries)
        retire(entry);
    m_entries.clear();
}

ZembraView *Navigator::activeView() const
{
    return m_entries.isEmpty() ? nullptr : m_entries.last().view.data();
}

QStringList Navigator::pageNames() const
{
    QStringList names;
    // A place without a live page answers with the name that retire saved.
    for (const Entry &entry : m_entries)
        names.append(entry.view ? entry.view->objectName() : entry.name);
    return names;
}

void Navigator::cover(Entry &entry)
{
    if (!entry.view)
        return;
    entry.view->deactivate();
    if (entry.view->keepsAliveWhenCovered())
        entry.view->hide();
    else
        retire(entry);
}

void Navigator::retire(Entry &entry)
{
    if (!entry.view)
        return;
    entry.name = entry.view->objectName();
    ZembraView *view = entry.view;
    // Cleared by hand because deleteLater keeps the page alive for a while: a showTop in the same
    // pass would otherwise take the retired page for a usable one.
    entry.view = nullptr;
    // The page may be the caller (a button of it pushed the next page): it goes once control
    // is back in the event loop, and hears nothing from now on.
    view->retire();
    view->hide();
    view->deleteLater();
}

void Navigator::showTop()
{
    if (m_entries.isEmpty())
        return;
    Entry &top = m_entries.last();
    if (!top.view) {
        ZembraView *view = top.factory(m_context);
        // Null when the data object has been destroyed since the push.
        view->data = top.data;
        view->setParent(this);
        view->setGeometry(rect());
        // Stored before initialize, so activeView already returns this page while its hooks run.
        top.view = view;
        view->initialize();
        top.name = view->objectName();
    }
    ZembraView *view = top.view;
    view->setGeometry(rect());
    view->show();
    view->raise();
    view->activate();
    Q_EMIT activated(view);
}

void Navigator::resizeEvent(QResizeEvent *event)
{
    // Includes hidden pages that were kept alive, so they have the right size when uncovered.
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.view)
            entry.view->setGeometry(QRect(QPoint(0, 0), event->size()));
    }
    QWidget::resizeEvent(event);
}
