#pragma once

// The decoded form of an AMF 3 value is a QVariant holding one of:
//   invalid QVariant()      null
//   AmfUndefined            undefined
//   bool, int, double       false/true, integer (29-bit, sign-extended), double
//   QString                 string
//   QDateTime               date, in local time
//   QVariantList            array without an associative part
//   AmfArray                array with an associative part (and possibly a dense part)
//   AmfObject               object (typed or anonymous, sealed and dynamic members)
//   AmfXml                  XML or legacy XMLDocument
//   QByteArray              ByteArray
//   AmfVectorInt/UInt/Double/Object   the four vector types
//   AmfDictionary           Dictionary
// The writer accepts the same kinds, plus QVariantMap/QVariantHash (written as anonymous
// dynamic objects, keys in sorted order), QStringList (a dense array), the other integer types
// (integer when the value fits 29 bits, else double), float and a null QString (written as
// null; an empty QString is the empty string). A decoded empty string is never a null QString.
// An invalid QDateTime stands for the date NaN ("Invalid Date"); a decoded date outside
// +-8.64e15 ms is read as invalid too.
// Values are plain data: two references to one object of a stream decode to two equal copies
// (sharing their data), and a reference to an object still being read (a cycle) is the decode
// error "cyclic reference".

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>

struct AmfUndefined
{
    bool operator==(const AmfUndefined &) const { return true; }
};

/// The traits of an object: shared by every object of a stream that references them, and by
/// the objects of separate payloads that define them alike (see AmfReader), so a consumer can
/// cache per-traits work (such as mapping member names onto record fields) by pointer.
struct AmfTraits
{
    QString className; ///< empty for an anonymous object
    QStringList sealedNames;
    bool dynamic = false;
    bool externalizable = false;
    bool operator==(const AmfTraits &other) const = default;
};

namespace Amf {
/// The traits of an empty anonymous dynamic object, shared by every default-made AmfObject.
const std::shared_ptr<const AmfTraits> &anonymousTraits();
} // namespace Amf

struct AmfObject
{
    /// Never null. Shared and immutable: change members through insert(), which copies the
    /// traits only when it must.
    std::shared_ptr<const AmfTraits> traits = Amf::anonymousTraits();
    QVariantList sealedValues; ///< parallel to traits->sealedNames
    QList<std::pair<QString, QVariant>> dynamicMembers;

    /// An anonymous dynamic object with the given members in order (handy for tests and peers).
    static AmfObject dynamicObject(const QList<std::pair<QString, QVariant>> &members);
    /// A typed object whose members are all sealed, in order.
    static AmfObject sealedObject(const QString &className,
                                  const QList<std::pair<QString, QVariant>> &members);

    QString className() const { return traits->className; }
    /// Members in stream order: sealed first, then dynamic.
    int size() const { return int(sealedValues.size() + dynamicMembers.size()); }
    QString nameAt(int index) const;
    QVariant valueAt(int index) const;
    int indexOf(QStringView name) const;
    bool contains(QStringView name) const { return indexOf(name) >= 0; }
    /// The member's value, or an invalid QVariant when there is no such member.
    QVariant value(QStringView name) const;
    /// Sets a member: replaces an existing one, else appends a dynamic member (making the
    /// traits dynamic when they were not).
    void insert(const QString &name, const QVariant &value);

    /// Equal class name, sealed names, flags and member values.
    bool operator==(const AmfObject &other) const;
};

struct AmfArray
{
    QList<std::pair<QString, QVariant>> associative;
    QVariantList dense;
    bool operator==(const AmfArray &other) const = default;
};

struct AmfXml
{
    QString text;
    bool legacyDocument = false; ///< XMLDocument marker (0x07) rather than XML (0x0B)
    bool operator==(const AmfXml &other) const = default;
};

struct AmfVectorInt
{
    bool fixed = false;
    QList<qint32> items;
    bool operator==(const AmfVectorInt &other) const = default;
};

struct AmfVectorUInt
{
    bool fixed = false;
    QList<quint32> items;
    bool operator==(const AmfVectorUInt &other) const = default;
};

struct AmfVectorDouble
{
    bool fixed = false;
    QList<double> items;
    bool operator==(const AmfVectorDouble &other) const = default;
};

struct AmfVectorObject
{
    bool fixed = false;
    QString typeName;
    QVariantList items;
    bool operator==(const AmfVectorObject &other) const = default;
};

struct AmfDictionary
{
    bool weakKeys = false;
    QList<std::pair<QVariant, QVariant>> entries;
    bool operator==(const AmfDictionary &other) const = default;
};

Q_DECLARE_METATYPE(AmfUndefined)
Q_DECLARE_METATYPE(AmfObject)
Q_DECLARE_METATYPE(AmfArray)
Q_DECLARE_METATYPE(AmfXml)
Q_DECLARE_METATYPE(AmfVectorInt)
Q_DECLARE_METATYPE(AmfVectorUInt)
Q_DECLARE_METATYPE(AmfVectorDouble)
Q_DECLARE_METATYPE(AmfVectorObject)
Q_DECLARE_METATYPE(AmfDictionary)

namespace Amf {
inline bool isObject(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<AmfObject>();
}
inline bool isNullOrUndefined(const QVariant &v)
{
    return !v.isValid() || v.metaType() == QMetaType::fromType<AmfUndefined>();
}
/// A pointer to the T held by v (valid while v lives and is not changed), or nullptr when v
/// holds something else. Reads without copying.
template<typename T> const T *get(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<T>() ? static_cast<const T *>(v.constData())
                                                    : nullptr;
}
/// The object held by v, or an empty anonymous object when v holds none.
AmfObject toObject(const QVariant &v);
/// The list held by v: a QVariantList, the dense part of an AmfArray, the items of an object
/// vector; empty for anything else.
QVariantList toList(const QVariant &v);
} // namespace Amf

/// Decoding never throws: it returns the value or an error text.
struct AmfDecodeResult
{
    QVariant value;
    QString error; ///< empty on success
    qsizetype consumed = 0; ///< bytes read for the value
    bool ok() const { return error.isEmpty(); }
};
