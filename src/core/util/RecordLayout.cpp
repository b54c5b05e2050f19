#include "RecordLayout.h"

#include "RecordField.h"

#include <QDateTime>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace {

using Kind = RecordMeta::Kind;

/// The bytes of the probe between two writes of a field.
class Probe
{
public:
    Probe(QObject *record, qsizetype size) : m_record(record), m_size(size) { }

    QByteArray bytes() const
    {
        return QByteArray(reinterpret_cast<const char *>(m_record), m_size);
    }

    /// The one offset where `a` and then `b`, written in turn, lie byte for byte, everything
    /// else unchanged; -1 when there is not exactly one.
    template<typename T>
    qsizetype locate(const RecordMeta::Field &field, const T &a, const T &b) const
    {
        const QByteArray before = bytes();
        RecordField::writeTyped(field, RecordField::Target{m_record, false}, &a);
        const QByteArray afterA = bytes();
        RecordField::writeTyped(field, RecordField::Target{m_record, false}, &b);
        const QByteArray afterB = bytes();
        qsizetype found = -1;
        for (qsizetype at = 0; at + qsizetype(sizeof(T)) <= m_size; at += alignof(T)) {
            if (std::memcmp(afterA.constData() + at, &a, sizeof(T)) == 0
                && std::memcmp(afterB.constData() + at, &b, sizeof(T)) == 0) {
                if (found >= 0)
                    return -1;
                found = at;
            }
        }
        if (found < 0)
            return -1;
        for (qsizetype i = 0; i < m_size; ++i) {
            const bool inside = i >= found && i < found + qsizetype(sizeof(T));
            if (!inside && (afterA.at(i) != before.at(i) || afterB.at(i) != before.at(i)))
                return -1;
        }
        return found;
    }

private:
    QObject *m_record;
    qsizetype m_size;
};

qsizetype locate(const Probe &probe, const RecordMeta::Field &field, QObject *record)
{
    switch (field.kind) {
    case Kind::Int:
        return probe.locate(field, 0x2A3B4C5D, -0x1A2B3C4D);
    case Kind::Double:
        return probe.locate(field, 12345.678, -98765.4321);
    case Kind::Bool: {
        const bool held = field.property.read(record).toBool();
        return probe.locate(field, !held, held);
    }
    case Kind::String:
        return probe.locate(field, QStringLiteral("probe one"), QString::number(2));
    case Kind::Date:
        return probe.locate(field, QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC),
                            QDateTime::fromMSecsSinceEpoch(2000, Qt::UTC));
    default:
        return -1;
    }
}

QList<qsizetype> probe(const RecordMeta &meta)
{
    QList<qsizetype> offsets(meta.fields().size(), -1);
    const qsizetype size = meta.isGadget() ? 0 : meta.type()->metaType().sizeOf();
    const std::unique_ptr<QObject> record(size > 0 ? meta.create(nullptr) : nullptr);
    // Offsets count from the start of the record, which must be its QObject part.
    if (!record || dynamic_cast<void *>(record.get()) != record.get()
        || record->metaObject() != meta.type())
        return offsets;
    const Probe bytes(record.get(), size);
    for (qsizetype i = 0; i < offsets.size(); ++i) {
        const RecordMeta::Field &field = meta.fields().at(i);
        if (field.writable)
            offsets[i] = locate(bytes, field, record.get());
    }
    return offsets;
}

} // namespace

const QList<qsizetype> &RecordLayout::offsets(const RecordMeta &meta)
{
    // One entry per record type ever loaded: bounded by the classes of the program.
    static std::unordered_map<const QMetaObject *, QList<qsizetype>> known;
    // A load asks for one type tens of thousands of times in a row.
    static const QMetaObject *lastType = nullptr;
    static const QList<qsizetype> *last = nullptr;
    if (lastType == meta.type())
        return *last;
    auto found = known.find(meta.type());
    if (found == known.end())
        found = known.emplace(meta.type(), probe(meta)).first;
    lastType = meta.type();
    last = &found->second;
    return *last;
}
