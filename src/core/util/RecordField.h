#pragma once

#include "RecordMeta.h"

#include <QObject>
#include <QVariant>

/// Writing one field of a record being converted (see CloneUtil): values of the field's own
/// type go straight to the declaring class's property call, without a QVariant, the copy and
/// checks of QMetaProperty::write or the walk of qt_metacall through the base classes.
class RecordField final
{
public:
    using Field = RecordMeta::Field;

    /// The record being filled: a QObject, or the storage of a Q_GADGET.
    struct Target
    {
        void *data;
        bool gadget;
        QObject *object() const { return gadget ? nullptr : static_cast<QObject *>(data); }
    };

    /// Writes a value of exactly the field's type into a QObject record's writable field.
    static void writeTyped(const Field &field, const Target &target, const void *value);
    /// Writes the value with Qt's conversions unless it already has the field's type; false
    /// when Qt refuses it.
    static bool write(const Field &field, const Target &target, const QVariant &value);
    /// Writes a number of the field's type, without a QVariant for a QObject record.
    template<typename T> static void writeNumber(const Field &field, const Target &target, T number)
    {
        if (target.gadget)
            field.property.writeOnGadget(target.data, QVariant(number));
        else
            writeTyped(field, target, &number);
    }
    /// An absent value: the field's RESET, else its type's default value (what
    /// QMetaProperty::write makes of an invalid QVariant), written directly for the plain kinds.
    static void writeAbsent(const Field &field, const Target &target);

private:
    RecordField() = delete;
};
