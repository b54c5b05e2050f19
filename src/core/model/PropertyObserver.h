#pragma once

#include <QHash>
#include <QObject>
#include <functional>

/// Turns the per-property NOTIFY signals of any number of observed records into one callback
/// that names the object and the property. Records declare one NOTIFY signal per field; this
/// is how a holder of many records (the observable list) learns which field of which member
/// changed without every record type emitting a second, generic signal.
///
/// The observer references the objects, it does not own them; an object that is destroyed
/// is forgotten. Observing the same object twice counts: it is released after as many
/// unobserve calls.
class PropertyObserver final : public QObject
{
    Q_OBJECT
public:
    /// `property` is empty when the signal is shared by several properties of the object.
    using Callback = std::function<void(QObject *object, const QString &property)>;

    explicit PropertyObserver(Callback callback, QObject *parent = nullptr);

    void observe(QObject *object);
    void unobserve(QObject *object);
    bool isObserving(const QObject *object) const { return m_counts.contains(object); }

private Q_SLOTS:
    void onNotify();

private:
    void forget(QObject *object);

    Callback m_callback;
    QHash<const QObject *, int> m_counts;
};
