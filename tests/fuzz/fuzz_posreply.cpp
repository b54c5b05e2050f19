// Feeds arbitrary bytes to the reply parser and to the payload decoding of the children a
// request handler reads, as a hostile server could send them. Documents in valid UTF-8 without
// a document type declaration are read by QXmlStreamReader as well: both must accept and
// reject alike and find the same children with the same texts. Where QXmlStreamReader is known
// to be lax (it takes a DEL byte or "a~b" in a name, and a namespace declared twice in one
// tag) a scan of the markup of our own decides instead: such a document must be refused.
// Names beyond ASCII are compared by neither, as QXmlStreamReader's classes of name
// characters are older and narrower than ours. The input cut at every "|" is also read as a
// row of payloads, each of which must decode as it does alone.

#include "amf/AmfWriter.h"
#include "service/PayloadReader.h"
#include "service/PosReply.h"
#include "service/ReplyXmlReader.h"

#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Reference
{
    bool comparable = false; ///< valid UTF-8, no DTD, within our nesting bound
    bool wellFormed = false;
    QString rootName;
    QList<std::pair<QString, QString>> children;
};

Reference readWithQt(const QString &decoded)
{
    Reference reference;
    QXmlStreamReader xml(decoded);
    int depth = 0;
    int deepest = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD)
            return reference;
        if (token == QXmlStreamReader::StartElement) {
            if (++depth == 1) {
                reference.rootName = xml.name().toString();
            } else if (depth == 2) {
                const QString name = xml.name().toString();
                // Filled token by token below, so that the depth of what is inside still counts.
                reference.children.append({name, QString()});
            }
            deepest = std::max(deepest, depth);
        } else if (token == QXmlStreamReader::Characters && depth >= 2) {
            reference.children.last().second += xml.text();
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    if (deepest > ReplyXmlReader::MaxDepth)
        return reference;
    reference.comparable = true;
    reference.wellFormed = !xml.hasError();
    return reference;
}

// What a scan of the markup found that decides without QXmlStreamReader.
struct Markup
{
    bool broken = false; ///< a character or a name XML does not allow, or a repeated attribute
    bool wideName = false; ///< a name with more than ASCII in it
};

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Walks the markup of a document the way any XML reader has to split it, and checks every
// name in it (of elements, attributes and processing instruction targets) against the ASCII
// part of the name classes. A name runs up to the character that must follow it in a
// well-formed document, so a name that breaks the classes is seen whole. The scan gives up at
// anything it does not understand; that is only possible where the document is broken anyway,
// and giving up never claims more than was seen.
class MarkupScan
{
public:
    explicit MarkupScan(const QString &decoded) : m_c(decoded.toUcs4()) { }

    Markup run()
    {
        for (const uint c : m_c)
            m_found.broken |= !isXmlChar(c);
        while (m_i < m_c.size() && !m_found.broken) {
            if (m_c[m_i] != u'<') {
                ++m_i;
            } else if (at("<!--")) {
                if (!skipPast("-->", 4))
                    break;
            } else if (at("<![CDATA[")) {
                if (!skipPast("]]>", 9))
                    break;
            } else if (at("<!")) {
                break; // a document type declaration: not compared
            } else if (at("<?")) {
                m_i += 2;
                check(readName("?>"));
                if (!skipPast("?>", 0))
                    break;
            } else if (at("</")) {
                m_i += 2;
                check(readName(">"));
                if (!skipPast(">", 0))
                    break;
            } else if (!startTag()) {
                break;
            }
        }
        return m_found;
    }

private:
    bool at(const char *literal) const
    {
        qsizetype j = m_i;
        for (; *literal; ++literal, ++j) {
            if (j >= m_c.size() || m_c[j] != uint(uchar(*literal)))
                return false;
        }
        return true;
    }
    static bool isSpace(uint c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    void skipSpace()
    {
        while (m_i < m_c.size() && isSpace(m_c[m_i]))
            ++m_i;
    }
    bool skipPast(const char *literal, qsizetype from)
    {
        for (m_i += from; m_i < m_c.size(); ++m_i) {
            if (at(literal)) {
                m_i += qsizetype(std::strlen(literal));
                return true;
            }
        }
        return false;
    }
    // The characters up to a space, one of the stop characters or the stop text.
    QList<uint> readName(const char *stopText, const char *stops = "")
    {
        QList<uint> name;
        while (m_i < m_c.size() && !isSpace(m_c[m_i]) && !at(stopText)
               && !(m_c[m_i] < 0x80 && std::strchr(stops, int(m_c[m_i])) && m_c[m_i] != 0)) {
            name.append(m_c[m_i]);
            ++m_i;
        }
        return name;
    }
    void check(const QList<uint> &name)
    {
        const auto start = [](uint c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
        };
        for (qsizetype k = 0; k < name.size(); ++k) {
            const uint c = name[k];
            if (c >= 0x80)
                m_found.wideName = true;
            else if (!start(c) && (k == 0 || !((c >= '0' && c <= '9') || c == '-' || c == '.')))
                m_found.broken = true;
        }
        m_found.broken |= name.isEmpty();
    }
    bool startTag()
    {
        ++m_i;
        check(readName(">", "/"));
        QSet<QList<uint>> attributes;
        for (;;) {
            skipSpace();
            if (m_i >= m_c.size())
                return false;
            if (at(">") || at("/>")) {
                m_i += at(">") ? 1 : 2;
                return true;
            }
            const QList<uint> name = readName(">", "=/");
            if (name.isEmpty())
                return false;
            check(name);
            m_found.broken |= attributes.contains(name);
            attributes.insert(name);
            skipSpace();
            if (!at("="))
                return false;
            ++m_i;
            skipSpace();
            if (m_i >= m_c.size() || (m_c[m_i] != u'"' && m_c[m_i] != u'\''))
                return false;
            const char quote[2] = {char(m_c[m_i]), 0};
            if (!skipPast(quote, 1))
                return false;
        }
    }

    const QList<uint> m_c;
    qsizetype m_i = 0;
    Markup m_found;
};

[[noreturn]] void diverged(const char *what, const QByteArray &message, const QString &detail)
{
    std::fprintf(stderr, "PosReply and QXmlStreamReader diverge: %s (%s)\n%s\n", what,
                 qPrintable(detail), message.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray message(reinterpret_cast<const char *>(data), qsizetype(size));
    const PosReply reply = PosReply::parse(message);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(message);
    if (utf8.hasError()) {
        if (reply.isWellFormed())
            diverged("ours accepts invalid UTF-8", message, QString());
    } else if (const Markup markup = MarkupScan(decoded).run(); markup.broken) {
        if (reply.isWellFormed())
            diverged("ours accepts markup XML does not allow", message, QString());
    } else if (const Reference reference = readWithQt(decoded); reference.comparable) {
        if (reference.wellFormed != reply.isWellFormed() && !markup.wideName)
            diverged(reply.isWellFormed() ? "only ours accepts" : "only Qt accepts", message,
                     reply.error());
        if (reference.wellFormed && reply.isWellFormed()) {
            if (reference.rootName != reply.rootName())
                diverged("root name", message, reference.rootName);
            for (const auto &[name, text] : reference.children) {
                if (!reply.all(name).contains(text))
                    diverged("child text", message, name + u'=' + text);
            }
        }
    }
    if (PosReply::fromBase64(message) != QByteArray::fromBase64(message))
        diverged("base64", message, QString());
    // One reader for a row of payloads keeps what each shares with the one before: every one
    // must still decode as it does alone.
    PayloadReader payloads;
    for (const QByteArray &text : message.split('|')) {
        const AmfDecodeResult alone = PosReply::decodePayloadBytes(text);
        const AmfDecodeResult read = payloads.decode(text);
        if (read.error != alone.error
            || AmfWriter::write(read.value) != AmfWriter::write(alone.value))
            diverged("a payload read after others", message, QString::fromLatin1(text));
    }
    if (!reply.isWellFormed())
        return 0;
    (void)reply.isFailure();
    (void)reply.resultMessage();
    for (const char *name : {"Waiter", "Pos", "Table", "Product"}) {
        (void)reply.all(QString::fromLatin1(name));
        (void)reply.payloads(QString::fromLatin1(name));
    }
    return 0;
}
