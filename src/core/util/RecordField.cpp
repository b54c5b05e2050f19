#include "RecordField.h"

#include <QDateTime>

void RecordField::writeTyped(const Field &field, const Target &target, const void *value)
{
    // The common case of a catalogue load, hundreds of thousands of times: straight to the
    // declaring class's property call, without the QVariant, copy and checks of
    // QMetaProperty::write or the walk of qt_metacall through the base classes (fields
    // reaching here are writable). The generated setter only reads the value.
    int status = -1;
    int flags = 0;
    void *argv[] = {const_cast<void *>(value), nullptr, &status, &flags};
    if (field.staticMetacall)
        field.staticMetacall(target.object(), QMetaObject::WriteProperty, field.localIndex, argv);
    else
        QMetaObject::metacall(target.object(), QMetaObject::WriteProperty, field.index, argv);
}

bool RecordField::write(const Field &field, const Target &target, const QVariant &value)
{
    if (target.gadget)
        return field.property.writeOnGadget(target.data, value);
    if (value.metaType() == field.type) {
        writeTyped(field, target, value.constData());
        return true;
    }
    // An invalid value resets a resettable property and otherwise writes the type's
    // default-constructed value; a QVariant property receives it as it is.
    return field.property.write(target.object(), value);
}

void RecordField::writeAbsent(const Field &field, const Target &target)
{
    if (!target.gadget && !field.resettable) {
        switch (field.kind) {
        case RecordMeta::Kind::Int:
            writeNumber(field, target, 0);
            return;
        case RecordMeta::Kind::Double:
            writeNumber(field, target, 0.0);
            return;
        case RecordMeta::Kind::Bool:
            writeNumber(field, target, false);
            return;
        case RecordMeta::Kind::String: {
            const QString none;
            writeTyped(field, target, &none);
            return;
        }
        case RecordMeta::Kind::Date: {
            const QDateTime none;
            writeTyped(field, target, &none);
            return;
        }
        default:
            break;
        }
    }
    write(field, target, QVariant());
}
