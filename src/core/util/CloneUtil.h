#pragma once

#include "RecordField.h"
#include "amf/AmfTypes.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <concepts>

class ArrayCollection;

/// Turns decoded AMF objects into records and back, and copies values between records, all
/// from the record types' meta-objects (see RecordMeta for how a record declares its fields).
///
/// convertObject fills a new record name by name from a decoded object:
/// - an absent (null or undefined) value makes the field absent: 0, false, a null QString, an
///   invalid QDateTime, nullptr, an empty list, an invalid QVariant (a property with RESET is
///   reset instead). A default such as a ratio of 100 therefore gives way to an explicit null,
///   while a member the object lacks leaves the field at its default;
/// - an ArrayCollection * field: with wrap on, a plain list (QVariantList) is wrapped in a new
///   observable list over the same elements, owned by the record, and any other value leaves
///   the field unchanged; with wrap off the value is assigned as it comes (only an
///   ArrayCollection pointer fits);
/// - a nested object into a field whose type is a record (T * of a QObject record with a
///   Q_INVOKABLE constructor taking the parent, or a Q_GADGET by value) is converted into a new
///   record of that type, with the same wrap setting; a list into a QList<T *> or QList<T> of
///   records is converted element by element, lists inside not wrapped (as
///   convertArrayObjects does). Records made on the way are children of the record filled.
///   This is the converting setter of nested lists; a list that an absent value must not
///   clear says so with a RESET that keeps the value, e.g.
///     Q_PROPERTY(QList<ProductPackageModel> product_packages MEMBER product_packages
///                NOTIFY product_packagesChanged RESET keepProduct_packages)
///   (a Q_GADGET element type needs operator== for MEMBER);
/// - a fractional number into an int field is cut to its whole part (out of range: modulo
///   2^32, NaN and infinities give 0); other values are converted to the field's type with
///   Qt's conversions, and a value that does not convert leaves the field unchanged;
/// - a QVariant property takes the value as it comes, for setters that convert by hand:
///     Q_PROPERTY(QVariant extras READ extrasValue WRITE setExtras)
///   Such a setter receives decoded lists as well as its own READ value (copyValue, clone);
/// - read-only properties and names the type lacks are skipped.
/// Q_GADGET records take their fields in the same way, without the wrapping of lists.
///
/// Ownership: a QObject record returned without a parent belongs to the caller.
/// The way back, record to AMF object, is RecordEncoder.
class CloneUtil final
{
public:
    /// A new record of the type filled from the object held by source (a source that holds
    /// no object gives a record with its defaults). nullptr when the type is not a QObject
    /// class with a Q_INVOKABLE constructor.
    static QObject *convertObject(const QVariant &source, const QMetaObject *type,
                                  bool wrapLists = true, QObject *parent = nullptr);
    template<class T>
    requires std::derived_from<T, QObject>
    static T *convertObject(const QVariant &source, bool wrapLists = true,
                            QObject *parent = nullptr)
    {
        auto *record = new T();
        if (parent)
            record->setParent(parent);
        fillObject(source, record, wrapLists);
        return record;
    }
    template<class T>
    requires(!std::derived_from<T, QObject>) static T convertObject(const QVariant &source)
    {
        T record;
        fillGadget(source, &record, &T::staticMetaObject);
        return record;
    }

    /// Fills an existing record from the object held by source, with the rules above.
    static void fillObject(const QVariant &source, QObject *target, bool wrapLists = true);
    static void fillObject(const AmfObject &source, QObject *target, bool wrapLists = true);
    /// Fills a Q_GADGET record of the given type.
    static void fillGadget(const QVariant &source, void *gadget, const QMetaObject *type);

    /// convertObject of every element, in order. For a QObject type the elements are QObject
    /// pointers (children of parent, or the caller's), for a Q_GADGET the records themselves.
    static QVariantList convertArrayObjects(const QVariantList &list, const QMetaObject *type,
                                            bool wrapLists = false, QObject *parent = nullptr);
    template<class T>
    requires std::derived_from<T, QObject>
    static QList<T *> convertArrayObjects(const QVariantList &list, QObject *parent,
                                          bool wrapLists = false)
    {
        QList<T *> records;
        records.reserve(list.size());
        for (const QVariant &element : list)
            records.append(convertObject<T>(element, wrapLists, parent));
        return records;
    }
    template<class T>
    requires(!std::derived_from<T, QObject>) static QList<T> convertArrayObjects(
        const QVariantList &list)
    {
        QList<T> records;
        records.reserve(list.size());
        for (const QVariant &element : list)
            records.append(convertObject<T>(element));
        return records;
    }

    /// Copies every present value of the source (not null, undefined, NaN, a null QString, an
    /// invalid QDateTime or nullptr) to the same name of the target, when the target has that
    /// name, or, with force, as a new name (a dynamic property of a QObject, a dynamic member
    /// of an object). 0, false and empty text are copied. Read-only target properties are
    /// skipped. A record source offers its properties, an object its members.
    static void copyValue(const QObject *source, QObject *target, bool force = false);
    static void copyValue(const AmfObject &source, QObject *target, bool force = false);
    static void copyValue(const QObject *source, AmfObject &target, bool force = false);
    static void copyValue(const AmfObject &source, AmfObject &target, bool force = false);

    /// For every member of the object (for a QObject: its dynamic properties; a record has
    /// none) that the target has as a writable property, sets the property to the value.
    static void cloneObject(const AmfObject &source, QObject *target);
    static void cloneObject(const QObject *source, QObject *target);

    /// A new list with the same elements, in order (shallow). QList copies on write, so the
    /// copy is already a list of its own.
    template<class T> static QList<T> cloneArray(const QList<T> &list) { return list; }
    /// Appends every member of source to target.
    static void cloneArrayCollection(const ArrayCollection *source, ArrayCollection *target);
    /// A new observable list over the elements (a child of parent, or the caller's).
    static ArrayCollection *convertArrayToArrayCollection(const QVariantList &list,
                                                          QObject *parent = nullptr);

    /// A value as an int field takes it: fractions cut toward zero (out of range: modulo 2^32),
    /// numeric text read as a number; 0 for an absent value, NaN, or one that is no number.
    static int toInt(const QVariant &value);
    /// A number as an int field takes it (see toInt).
    static int toInt(double number);

    /// One member of a source object into one writable field of a record, exactly as
    /// convertObject assigns it: for readers that hand over a record's members one at a time
    /// (AmfRecordDecoder).
    static void assignField(const RecordMeta::Field &field, const RecordField::Target &target,
                            const QVariant &value, bool wrapLists);

private:
    CloneUtil() = delete;
};
