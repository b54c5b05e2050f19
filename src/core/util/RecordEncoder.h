#pragma once

#include "amf/AmfTypes.h"

#include <QObject>
#include <concepts>

/// Turns records into AMF values for AmfWriter: the deep copy of records and the reference
/// server, which serves records it holds, write them this way. CloneUtil reads them back.
class RecordEncoder final
{
public:
    /// The record as a typed AMF object: class name = the record's class name, sealed
    /// members = its wire fields in declaration order, nested records and lists converted.
    static AmfObject toAmfObject(const QObject *record);
    static AmfObject toAmfObject(const void *gadget, const QMetaObject *type);
    template<class T>
    requires requires
    {
        T::staticMetaObject;
    } &&(!std::derived_from<T, QObject>)static AmfObject toAmfObject(const T &gadget)
    {
        return toAmfObject(&gadget, &T::staticMetaObject);
    }
    /// A value ready for AmfWriter: records become objects, observable and typed lists plain
    /// lists, an invalid date or a null pointer null. Nesting deeper than the reader accepts
    /// is cut off (written as null), so a cyclic graph cannot recurse forever.
    static QVariant toAmfValue(const QVariant &value);

private:
    RecordEncoder() = delete;
};
