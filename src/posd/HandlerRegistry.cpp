/*
 * Keeps the table that maps a request type to its handler and waiter rule. The standard registry
 * is built by passing one object through every family's register function.
 */
#include "HandlerRegistry.h"

#include "handlers/Handlers.h"

#include <algorithm>

void HandlerRegistry::add(const QString &type, Handler handler, WaiterRule rule)
{
    // Adding a type again replaces its earlier entry.
    m_entries.insert(type, Entry{handler, rule});
}

const HandlerRegistry::Entry *HandlerRegistry::find(const QString &type) const
{
    // The pointer returned refers into the hash, so it must not be kept across a later add().
    const auto it = m_entries.constFind(type);
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

QStringList HandlerRegistry::types() const
{
    QStringList names = m_entries.keys();
    // QHash has no defined order; sorting makes the list stable.
    std::sort(names.begin(), names.end());
    return names;
}

HandlerRegistry HandlerRegistry::standard()
{
    HandlerRegistry registry;
    Handlers::registerLogin(registry);
    Handlers::registerCatalogue(registry);
    Handlers::registerTables(registry);
    Handlers::registerOrdering(registry);
    Handlers::registerReverse(registry);
    Handlers::registerPhoto(registry);
    Handlers::registerPrinting(registry);
    Handlers::registerRegisterQueries(registry);
    Handlers::registerRegisters(registry);
    Handlers::registerItems(registry);
    Handlers::registerClockProducts(registry);
    Handlers::registerBilling(registry);
    Handlers::registerDiscounts(registry);
    Handlers::registerAccountLists(registry);
    return registry;
}
