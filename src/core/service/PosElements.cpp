#include "PosElements.h"

#include <QLocale>
#include <cmath>

namespace {
// Characters XML 1.0 cannot carry at all, not even as references; the server's parser would
// reject the whole request for one of them, so they are left out of the text.
bool isXmlChar(char32_t c)
{
    if (c < 0x20)
        return c == 0x9 || c == 0xA || c == 0xD;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

QString withoutForbiddenChars(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept += c;
            kept += text.at(++i);
        } else if (isXmlChar(c.unicode())) {
            kept += c;
        }
    }
    return kept;
}

void indent(QString &out, int depth)
{
    out += QString(depth * 2, QLatin1Char(' '));
}
} // namespace

PosElements &PosElements::text(const QString &name, const QString &value)
{
    m_elements.push_back({name, value, false, {}});
    return *this;
}

PosElements &PosElements::emptyNull(const QString &name, const QString &value)
{
    // The written form of an absent text is the empty element either way; the separate adder
    // keeps the marked elements visible in each request's element list.
    return text(name, value);
}

PosElements &PosElements::cdata(const QString &name, const QString &note)
{
    m_elements.push_back({name, note, true, {}});
    return *this;
}

PosElements &PosElements::integer(const QString &name, qint32 value)
{
    return text(name, QString::number(value));
}

PosElements &PosElements::real(const QString &name, double value)
{
    return text(name, realText(value));
}

PosElements &PosElements::boolean(const QString &name, bool value)
{
    return text(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

PosElements &PosElements::flag(const QString &name, bool value)
{
    return text(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

PosElements &PosElements::repeated(const QString &name, const QStringList &values)
{
    for (const QString &value : values)
        text(name, value);
    return *this;
}

PosElements &PosElements::joined(const QString &name, const QStringList &values)
{
    return text(name, values.join(QLatin1Char(',')));
}

PosElements &PosElements::child(const QString &name, const Fill &fill)
{
    PosElements nested;
    if (fill)
        fill(nested);
    m_elements.push_back({name, QString(), false, std::move(nested.m_elements)});
    return *this;
}

QString PosElements::realText(double value)
{
    // The forms a script runtime gives a number: plain decimals below 1e21, an exponent
    // above, and the names of the non-finite values.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    if (std::fabs(value) < 1e21)
        return QString::number(value, 'f', QLocale::FloatingPointShortest);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString PosElements::escaped(const QString &text, bool attribute)
{
    const QString clean = withoutForbiddenChars(text);
    QString out;
    out.reserve(clean.size());
    for (const QChar c : clean) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
            break;
        case '\r':
            // A raw carriage return would reach the server as a line feed.
            out += QLatin1String("&#13;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

void PosElements::writeElements(QString &out, int depth) const
{
    for (const Element &element : m_elements)
        writeElement(out, element, depth);
}

void PosElements::writeElement(QString &out, const Element &element, int depth)
{
    indent(out, depth);
    out += QLatin1Char('<') + element.name;
    if (!element.children.empty()) {
        out += QLatin1String(">\n");
        for (const Element &nested : element.children)
            writeElement(out, nested, depth + 1);
        indent(out, depth);
        out += QLatin1String("</") + element.name + QLatin1String(">\n");
        return;
    }
    if (element.cdata) {
        QString note = withoutForbiddenChars(element.value);
        note.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
        out += QLatin1String("><![CDATA[") + note + QLatin1String("]]></") + element.name
            + QLatin1String(">\n");
        return;
    }
    if (element.value.isEmpty()) {
        out += QLatin1String("/>\n");
        return;
    }
    out += QLatin1Char('>') + escaped(element.value) + QLatin1String("</") + element.name
        + QLatin1String(">\n");
}
