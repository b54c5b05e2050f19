// Feeds arbitrary bytes to the reply parser and to the payload decoding of the children a
// request handler reads, as a hostile server could send them. Documents in valid UTF-8
// without a document type declaration (or control characters, which QXmlStreamReader lets
// through in names) are read by QXmlStreamReader as well: both must accept and reject alike
// and find the same children with the same texts.

#include "service/PosReply.h"
#include "service/XmlCursor.h"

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

Reference readWithQt(const QByteArray &message)
{
    Reference reference;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(message);
    if (utf8.hasError())
        return reference;
    // QXmlStreamReader lets control characters through inside names; they are no XML
    // characters at all, which PosReply says.
    for (const QChar c : decoded) {
        if ((c < u' ' && c != u'\t' && c != u'\n' && c != u'\r') || c == QChar(0xFFFE)
            || c == QChar(0xFFFF))
            return reference;
    }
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

// Whether some markup (from a '<' to the next '>') holds more than ASCII or punctuation that no
// name may hold. Names follow the character classes of XML 1.0 fifth edition for us; for
// QXmlStreamReader older, narrower ones beyond ASCII, and hardly any in ASCII (it takes "a~b"
// for a name), so the two disagreeing there is no divergence that matters.
bool unusualMarkup(const QByteArray &message)
{
    bool inMarkup = false;
    for (const char c : message) {
        if (c == '<')
            inMarkup = true;
        else if (c == '>')
            inMarkup = false;
        else if (inMarkup && (uchar(c) >= 0x80 || std::strchr("~`@$\\{}^|", c)))
            return true;
    }
    return false;
}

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
    const Reference reference = readWithQt(message);
    if (reference.comparable) {
        // QXmlStreamReader also takes "<?target{...?>" for a processing instruction.
        const bool qtLax = reply.error().endsWith(QLatin1String(XmlCursor::TargetNotSeparated));
        if (reference.wellFormed != reply.isWellFormed() && !qtLax && !unusualMarkup(message))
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
