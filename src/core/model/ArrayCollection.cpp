/*
 * Stores the members in one variant list and announces each change to it. A mutator first changes
 * m_items, then adjusts which members are watched, and emits last, so a receiver finds the list in
 * its new state. Watching goes through m_observer, which stays null until something connects to
 * itemChanged; until then watch and unwatch do nothing. A field change travels from the member
 * through the observer to memberChanged, which turns the member into its index or indexes.
 */
#include "ArrayCollection.h"

#include "PropertyObserver.h"

#include <QMetaMethod>

ArrayCollection::ArrayCollection(QObject *parent) : QObject(parent) { }

ArrayCollection::ArrayCollection(const QVariantList &source, QObject *parent)
    : QObject(parent), m_items(source)
{
}

ArrayCollection::~ArrayCollection() = default;

QObject *ArrayCollection::objectOf(const QVariant &item)
{
    // The flag must be tested before the cast, because the variant's storage is read as a QObject
    // pointer. A text or a gadget record gives nullptr here.
    if (!item.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return nullptr;
    return *static_cast<QObject *const *>(item.constData());
}

void ArrayCollection::setSource(const QVariantList &items)
{
    // The old members are unwatched while m_items still lists them. A member present in both lists
    // is watched again below.
    for (const QVariant &item : std::as_const(m_items))
        unwatch(item);
    // Compared before the assignment overwrites the old size. Replacing three members by three
    // others emits collectionReset but not lengthChanged.
    const bool resized = items.size() != m_items.size();
    m_items = items;
    for (const QVariant &item : std::as_const(m_items))
        watch(item);
    Q_EMIT collectionReset();
    if (resized)
        Q_EMIT lengthChanged();
}

qsizetype ArrayCollection::getItemIndex(const QVariant &item) const
{
    if (const QObject *object = objectOf(item))
        return getItemIndex(object);
    return m_items.indexOf(item);
}

qsizetype ArrayCollection::getItemIndex(const QObject *item) const
{
    // Without this test a null item would match the first text or gadget member, for which
    // objectOf also returns nullptr.
    if (!item)
        return -1;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (objectOf(m_items.at(i)) == item)
            return i;
    }
    return -1;
}

void ArrayCollection::addItem(const QVariant &item)
{
    addItemAt(item, m_items.size());
}

bool ArrayCollection::addItemAt(const QVariant &item, qsizetype index)
{
    if (index < 0 || index > m_items.size())
        return false;
    m_items.insert(index, item);
    watch(item);
    Q_EMIT itemsAdded(index, 1);
    Q_EMIT lengthChanged();
    return true;
}

void ArrayCollection::addAll(const QVariantList &items)
{
    if (items.isEmpty())
        return;
    // Taken before the append, so it is the index of the first new member: a list of 3 that gains
    // 2 announces itemsAdded(3, 2).
    const qsizetype index = m_items.size();
    m_items.append(items);
    for (const QVariant &item : items)
        watch(item);
    Q_EMIT itemsAdded(index, items.size());
    Q_EMIT lengthChanged();
}

QVariant ArrayCollection::removeItemAt(qsizetype index)
{
    if (index < 0 || index >= m_items.size())
        return QVariant();
    const QVariant removed = m_items.takeAt(index);
    unwatch(removed);
    Q_EMIT itemsRemoved(index, QVariantList{removed});
    Q_EMIT lengthChanged();
    return removed;
}

bool ArrayCollection::removeItem(const QVariant &item)
{
    const qsizetype index = getItemIndex(item);
    if (index < 0)
        return false;
    removeItemAt(index);
    return true;
}

bool ArrayCollection::removeItem(const QObject *item)
{
    const qsizetype index = getItemIndex(item);
    if (index < 0)
        return false;
    removeItemAt(index);
    return true;
}

void ArrayCollection::removeAll()
{
    setSource(QVariantList());
}

QVariant ArrayCollection::setItemAt(const QVariant &item, qsizetype index)
{
    if (index < 0 || index >= m_items.size())
        return QVariant();
    const QVariant old = m_items.at(index);
    unwatch(old);
    m_items[index] = item;
    watch(item);
    // Both signals go out after the swap, so a receiver of itemsRemoved already finds the new
    // member at index. The length is the same, hence no lengthChanged.
    Q_EMIT itemsRemoved(index, QVariantList{old});
    Q_EMIT itemsAdded(index, 1);
    return old;
}

void ArrayCollection::itemUpdated(qsizetype index, const QString &property)
{
    if (index >= 0 && index < m_items.size())
        Q_EMIT itemChanged(index, property);
}

void ArrayCollection::connectNotify(const QMetaMethod &signal)
{
    if (m_observer || signal != QMetaMethod::fromSignal(&ArrayCollection::itemChanged))
        return;
    m_observer = new PropertyObserver(
        [this](QObject *member, const QString &property) { memberChanged(member, property); },
        this);
    // Members added before the first receiver came were not observed, so they are caught up here.
    // m_observer has to be set first, since watch tests it.
    for (const QVariant &item : std::as_const(m_items))
        watch(item);
}

void ArrayCollection::watch(const QVariant &item)
{
    if (m_observer)
        m_observer->observe(objectOf(item));
}

void ArrayCollection::unwatch(const QVariant &item)
{
    if (m_observer)
        m_observer->unobserve(objectOf(item));
}

void ArrayCollection::memberChanged(QObject *member, const QString &property)
{
    // A member listed twice is reported at each of its places.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (objectOf(m_items.at(i)) == member)
            Q_EMIT itemChanged(i, property);
    }
}
