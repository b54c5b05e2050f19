#pragma once

#include "amf/AmfTypes.h"

#include <QHash>
#include <QList>
#include <QMetaProperty>
#include <QString>
#include <memory>

/// What record conversion knows about one record type, read once from its meta-object (a
/// QObject class or a Q_GADGET) and kept for the life of the process.
///
/// A record declares its fields as properties and nothing else:
///   observable: Q_PROPERTY(int id MEMBER id NOTIFY idChanged)   (QObject record)
///   plain:      Q_PROPERTY(int id MEMBER id)                    (Q_GADGET record)
/// A writable property is converted and copied; a READ-only property is a derived value and
/// is skipped. Writable properties that are STORED (the default) are the wire fields, written
/// in declaration order when a record becomes an AMF object. Like the rest of the core, it is
/// used from the one thread only (the caches take no locks).
class RecordMeta final
{
public:
    /// How a field takes a value; decided from the property's declared type.
    enum class Kind : quint8 {
        Int, ///< int: fractions are cut
        Double, ///< double
        Bool, ///< bool
        String, ///< QString; absent = null QString
        Date, ///< QDateTime; absent = invalid QDateTime
        Variant, ///< QVariant: handed over as it comes (converting setters)
        ObservableList, ///< ArrayCollection *
        Record, ///< pointer to a QObject record, made from a nested object
        Gadget, ///< a Q_GADGET record by value, made from a nested object
        RecordList, ///< a list of pointers to QObject records (e.g. QList<T *>)
        GadgetList, ///< a list of Q_GADGET records (e.g. QList<T>)
        Other ///< anything else: Qt's own conversion
    };

    struct Field
    {
        QMetaProperty property;
        QMetaType type; ///< the property's declared type
        int index = -1; ///< the property's index in its meta-object (all bases counted)
        QString name;
        Kind kind = Kind::Other;
        /// Record, Gadget: the nested record type; RecordList, GadgetList: the element type.
        const QMetaObject *nested = nullptr;
        bool writable = false;
        bool wire = false;
        bool resettable = false;
        /// The declaring class's property call and the property's index there: a write of a
        /// value of the field's type goes straight to it.
        decltype(QMetaObject::Data::static_metacall) staticMetacall = nullptr;
        int localIndex = -1;
    };

    /// The description of the type; built on first use.
    static const RecordMeta &of(const QMetaObject *type);
    template<class T> static const RecordMeta &of() { return of(&T::staticMetaObject); }

    /// The class name without namespace (e.g. "ProductModel").
    static QString className(const QMetaObject *type);

    const QMetaObject *type() const { return m_type; }
    bool isGadget() const { return m_gadget; }
    /// Every property the type declares, bases first; QObject's own objectName is left out.
    const QList<Field> &fields() const { return m_fields; }
    /// The index into fields() of the property of that name, or -1.
    int indexOf(const QString &name) const { return m_byName.value(name, -1); }
    /// Like indexOf, but -1 for a read-only property.
    int writableIndexOf(const QString &name) const;

    /// For each sealed member of objects with these traits, the index of the writable field of
    /// the same name, or -1. Cached: objects of one stream share their traits, and objects of
    /// separate streams usually repeat the same member names, so a catalogue of thousands of
    /// objects costs one name lookup per member name, not per object.
    /// The list stays valid until the next call for this type.
    const QList<int> &sealedPlan(const AmfTraits &traits) const;

    /// The traits of the AMF objects written for records of this type: the class name and the
    /// wire fields in declaration order. Shared, so a writer can reference them.
    const std::shared_ptr<const AmfTraits> &wireTraits() const { return m_wireTraits; }
    /// Indexes into fields() of the wire fields, parallel to wireTraits()->sealedNames.
    const QList<int> &wireFields() const { return m_wireFields; }

    /// A new record of a QObject type, a child of parent, made by its Q_INVOKABLE constructor
    /// taking the parent (else the one taking nothing, then given the parent); nullptr when it
    /// has neither. Cheaper than QMetaObject::newInstance, which matches the signature by name
    /// on every call.
    QObject *create(QObject *parent) const;

    /// The distinct NOTIFY signals (method indexes) of the type's properties.
    const QList<int> &notifySignals() const { return m_notifySignals; }
    /// The property announced by the signal; empty when several properties share it.
    QString propertyOfNotifySignal(int signalIndex) const
    {
        return m_notifyNames.value(signalIndex);
    }

private:
    explicit RecordMeta(const QMetaObject *type);

    struct Plan
    {
        QStringList names;
        QList<int> fields;
    };

    const QMetaObject *m_type;
    bool m_gadget;
    QList<Field> m_fields;
    QHash<QString, int> m_byName;
    std::shared_ptr<const AmfTraits> m_wireTraits;
    QList<int> m_wireFields;
    QList<int> m_notifySignals;
    QHash<int, QString> m_notifyNames;
    mutable QList<Plan> m_plans; ///< most recently used first
    int m_parentConstructor = -1;
    int m_plainConstructor = -1;
};
