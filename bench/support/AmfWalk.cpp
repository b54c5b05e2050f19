/*
 * Counts the values in one AMF 3 value by recursive descent over the raw bytes. AmfWalk::values()
 * makes a Walker, whose value() reads a marker and lets u29(), skip(), string(), array() or
 * object() move the shared read position past the body. Arrays and objects come back to value()
 * for their members. A step that meets cut-off or unreadable input returns false, which unwinds
 * the whole walk.
 */
#include "AmfWalk.h"

#include "amf/AmfMarkers.h"

#include <QVarLengthArray>

using namespace Amf::Marker;

namespace {

class Walker
{
public:
    Walker(const uchar *data, qsizetype size) : m_p(data), m_end(data + size) { }

    bool value(int depth)
    {
        // The top value has depth 0, so depth 64 is still read and depth 65 fails, which bounds
        // the recursion on the stack.
        if (m_p == m_end || depth > 64)
            return false;
        ++m_values;
        switch (*m_p++) {
        case Undefined:
        case Null:
        case False:
        case True:
            return true;
        case Integer: {
            quint32 u = 0;
            return u29(u);
        }
        case Double:
            return skip(8);
        case String:
            return string();
        case XmlDocument:
        case Xml:
        case ByteArray: {
            quint32 h = 0;
            // A set low bit means an inline body with its byte length in the bits above; a clear
            // one is a reference, with no body to pass.
            return u29(h) && (!(h & 1) || skip(h >> 1));
        }
        case Date: {
            quint32 h = 0;
            return u29(h) && (!(h & 1) || skip(8));
        }
        case Array:
            return array(depth);
        case Object:
            return object(depth);
        default:
            return false;
        }
    }
    qint64 count() const { return m_values; }

private:
    bool u29(quint32 &out)
    {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            if (m_p == m_end)
                return false;
            const quint8 byte = *m_p++;
            if (i == 3) {
                // The fourth byte has no continuation flag and gives all 8 bits: 3 * 7 + 8 = 29. A
                // shorter case: 0x81 0x00 yields 1 << 7 | 0 = 128.
                out = out << 8 | byte;
                return true;
            }
            out = out << 7 | (byte & 0x7F);
            if (!(byte & 0x80))
                return true;
        }
        return true;
    }
    bool skip(qint64 n)
    {
        if (m_end - m_p < n)
            return false;
        m_p += n;
        return true;
    }
    /// Passes over a string; `empty` tells whether it was the empty string.
    bool string(bool *empty = nullptr)
    {
        quint32 h = 0;
        if (!u29(h))
            return false;
        if (empty)
            *empty = h == 1;
        return !(h & 1) || skip(h >> 1);
    }
    bool array(int depth)
    {
        quint32 h = 0;
        if (!u29(h))
            return false;
        if (!(h & 1))
            return true;
        // Named members come first and end at an empty name; the h >> 1 unnamed ones follow.
        for (bool empty = false;;) {
            if (!string(&empty))
                return false;
            if (empty)
                break;
            if (!value(depth + 1))
                return false;
        }
        for (quint32 i = 0; i < h >> 1; ++i) {
            if (!value(depth + 1))
                return false;
        }
        return true;
    }
    bool object(int depth)
    {
        quint32 h = 0;
        if (!u29(h))
            return false;
        if (!(h & 1))
            return true;
        Traits traits;
        if (h & 2) {
            // Header 0x2B is binary 101011: inline object, inline traits, not externalizable,
            // dynamic, and 0x2B >> 4 = 2 sealed names.
            traits = {qint64(h >> 4), bool(h & 8)};
            if (h & 4 || !string())
                return false;
            for (qint64 i = 0; i < traits.sealed; ++i) {
                if (!string())
                    return false;
            }
            // Recorded before the member values are read, since an object nested in them may
            // already refer to this entry.
            m_traits.append(traits);
        } else if ((h >> 2) < quint32(m_traits.size())) {
            // A copy, not a reference: nested objects may append to m_traits and move its storage
            // while this one is still being read.
            traits = m_traits.at(h >> 2);
        } else {
            return false;
        }
        for (qint64 i = 0; i < traits.sealed; ++i) {
            if (!value(depth + 1))
                return false;
        }
        for (bool empty = false; traits.dynamic;) {
            if (!string(&empty))
                return false;
            if (empty)
                break;
            if (!value(depth + 1))
                return false;
        }
        return true;
    }

    struct Traits
    {
        qint64 sealed = 0;
        bool dynamic = false;
    };
    const uchar *m_p;
    const uchar *m_end;
    qint64 m_values = 0;
    QVarLengthArray<Traits, 4> m_traits;
};

} // namespace

qint64 AmfWalk::values(const uchar *data, qsizetype size)
{
    Walker walker(data, size);
    return walker.value(0) ? walker.count() : -1;
}
