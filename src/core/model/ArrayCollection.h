#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

class PropertyObserver;

/// The observable list: an ordered list of values that announces additions, removals and
/// resets, and forwards the field changes of its QObject members (index + property name).
///
/// Members are QVariants: a pointer to a QObject record (any QObject pointer type), a Q_GADGET
/// record, a text, or an object as decoded (AmfObject). Typed access: objectAt<T>() for QObject
/// members, valueAt<T>() for anything else.
///
/// Ownership: the list references its QObject members and never deletes them. Whoever makes a
/// member owns it, usually by parenting it to the list's owner (or to the list itself, whose
/// destruction then takes the members along). Remove a member before deleting it on its own.
///
/// Member changes are forwarded from the NOTIFY signal of each property (see PropertyObserver);
/// the list connects to its members only once something connects to itemChanged, so the many
/// lists nobody watches cost no connections. A member changed silently (a field assigned
/// directly rather than through setProperty) can be announced with itemUpdated.
class ArrayCollection final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qsizetype length READ length NOTIFY lengthChanged)
public:
    explicit ArrayCollection(QObject *parent = nullptr);
    explicit ArrayCollection(const QVariantList &source, QObject *parent = nullptr);
    ~ArrayCollection() override;

    /// A new list of the objects, in order; the objects stay with their owners.
    template<class T>
    static ArrayCollection *fromObjects(const QList<T *> &objects, QObject *parent = nullptr)
    {
        auto *list = new ArrayCollection(parent);
        list->m_items.reserve(objects.size());
        for (T *object : objects)
            list->m_items.append(QVariant::fromValue(object));
        return list;
    }

    qsizetype length() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    /// The members as a plain list (a shallow copy).
    const QVariantList &source() const { return m_items; }
    QVariantList toArray() const { return m_items; }
    /// Replaces every member; announces a reset.
    void setSource(const QVariantList &items);

    /// The member at index, or an invalid QVariant when index is out of range.
    QVariant getItemAt(qsizetype index) const { return m_items.value(index); }
    /// The QObject member at index as a T, or nullptr (out of range, not a T).
    template<class T> T *objectAt(qsizetype index) const
    {
        return qobject_cast<T *>(objectOf(getItemAt(index)));
    }
    /// The member at index as a T (Q_GADGET record, text, AmfObject...); T() when out of range.
    template<class T> T valueAt(qsizetype index) const
    {
        return getItemAt(index).template value<T>();
    }
    /// The QObject members that are a T, in order.
    template<class T> QList<T *> objects() const
    {
        QList<T *> found;
        found.reserve(m_items.size());
        for (const QVariant &item : m_items) {
            if (T *object = qobject_cast<T *>(objectOf(item)))
                found.append(object);
        }
        return found;
    }

    /// The first index of the member, or -1. QObject members compare by identity.
    qsizetype getItemIndex(const QVariant &item) const;
    qsizetype getItemIndex(const QObject *item) const;
    bool contains(const QVariant &item) const { return getItemIndex(item) >= 0; }
    bool contains(const QObject *item) const { return getItemIndex(item) >= 0; }

    void addItem(const QVariant &item);
    void addItem(QObject *item) { addItem(QVariant::fromValue(item)); }
    /// Inserts at index (0..length); false, and nothing added, when index is out of range.
    bool addItemAt(const QVariant &item, qsizetype index);
    bool addItemAt(QObject *item, qsizetype index)
    {
        return addItemAt(QVariant::fromValue(item), index);
    }
    void addAll(const QVariantList &items);
    /// Removes and returns the member at index; an invalid QVariant when out of range.
    QVariant removeItemAt(qsizetype index);
    /// Removes the first occurrence; false when the list does not hold it.
    bool removeItem(const QVariant &item);
    bool removeItem(const QObject *item);
    /// Removes every member; announces a reset.
    void removeAll();
    /// Replaces the member at index (announced as a removal and an addition) and returns the
    /// old one; an invalid QVariant, and no change, when index is out of range.
    QVariant setItemAt(const QVariant &item, qsizetype index);

    /// Announces a change of the member at index that no signal of the member reported.
    void itemUpdated(qsizetype index, const QString &property = QString());

    QVariantList::const_iterator begin() const { return m_items.cbegin(); }
    QVariantList::const_iterator end() const { return m_items.cend(); }

    /// The QObject a member points to, or nullptr when it holds no QObject pointer.
    static QObject *objectOf(const QVariant &item);

Q_SIGNALS:
    void itemsAdded(qsizetype index, qsizetype count);
    /// `items` are the removed members, in their former order from index on.
    void itemsRemoved(qsizetype index, const QVariantList &items);
    void collectionReset();
    /// The member at index changed its property (empty when unknown).
    void itemChanged(qsizetype index, const QString &property);
    void lengthChanged();

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    void watch(const QVariant &item);
    void unwatch(const QVariant &item);
    void memberChanged(QObject *member, const QString &property);

    QVariantList m_items;
    PropertyObserver *m_observer = nullptr; ///< child; made when itemChanged gets a receiver
};
