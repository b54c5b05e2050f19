#include "AmfInput.h"

namespace {
const QString &emptyString()
{
    // Non-null on purpose: the writer writes a null QString as null.
    static const QString empty = QStringLiteral("");
    return empty;
}
} // namespace

AmfInput::AmfInput(const QByteArray &bytes, const AmfReader::Limits &limits)
    : m_begin(reinterpret_cast<const uchar *>(bytes.constData())), m_p(m_begin),
      m_end(m_begin + bytes.size()), m_limits(limits)
{
}

bool AmfInput::fail(const QString &what)
{
    m_error = QStringLiteral("AMF: %1 at byte %2").arg(what).arg(m_p - m_begin);
    return false;
}

bool AmfInput::truncated()
{
    return fail(QStringLiteral("data ends inside a value"));
}

bool AmfInput::tooLong(qint64 length)
{
    return fail(QStringLiteral("length %1 exceeds the data left").arg(length));
}

bool AmfInput::tooLarge()
{
    return fail(QStringLiteral("value larger than %1 units once references are expanded")
                    .arg(m_limits.maxExpandedSize));
}

bool AmfInput::tooDeep()
{
    return fail(QStringLiteral("nesting deeper than %1 levels").arg(m_limits.maxDepth));
}

bool AmfInput::tableFull(qsizetype size, const char *what)
{
    if (size < m_limits.maxReferences)
        return false;
    fail(
        QStringLiteral("more than %1 %2").arg(m_limits.maxReferences).arg(QLatin1StringView(what)));
    return true;
}

bool AmfInput::readString(QString &out)
{
    quint32 header;
    if (!readU29(header))
        return false;
    if (!(header & 1)) {
        const quint32 index = header >> 1;
        if (index >= quint32(m_strings.size()))
            return fail(QStringLiteral("string reference %1 out of range").arg(index));
        out = m_strings.at(index);
        ++m_stringReferences;
        return true;
    }
    const qint64 length = header >> 1;
    if (length == 0) {
        out = emptyString();
        return true;
    }
    if (length > available())
        return tooLong(length);
    if (tableFull(m_strings.size(), "strings"))
        return false;
    out = QString::fromUtf8(reinterpret_cast<const char *>(m_p), length);
    m_p += length;
    m_strings.append(out);
    return true;
}

bool AmfInput::readUtf8Body(qint64 length, QString &out)
{
    if (length > available())
        return tooLong(length);
    out = length ? QString::fromUtf8(reinterpret_cast<const char *>(m_p), length) : emptyString();
    m_p += length;
    return addWeight(length);
}

bool AmfInput::objectReference(quint32 index, QVariant &out)
{
    if (index >= quint32(m_objects.size()))
        return fail(QStringLiteral("object reference %1 out of range").arg(index));
    const ObjectEntry &entry = m_objects.at(index);
    if (entry.weight < 0)
        return fail(QStringLiteral("cyclic reference to object %1").arg(index));
    out = entry.value;
    return addWeight(entry.weight);
}

// A container takes its table entry before its members are read, so that references inside
// it count from the right index.
bool AmfInput::beginEntry(qsizetype &index)
{
    if (tableFull(m_objects.size(), "objects"))
        return false;
    index = m_objects.size();
    m_objects.append(ObjectEntry());
    return true;
}

void AmfInput::endEntry(qsizetype index, const QVariant &value, qint64 weightBefore)
{
    ObjectEntry &entry = m_objects[index];
    entry.value = value;
    entry.weight = m_weight - weightBefore + 1;
}

bool AmfInput::addEntry(const QVariant &value, qint64 weight)
{
    if (tableFull(m_objects.size(), "objects"))
        return false;
    m_objects.append(ObjectEntry{value, weight});
    return true;
}
