#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstring>

/// The lexical side of reading an XML document from its UTF-8 bytes: the cursor, UTF-8 and
/// character checks, names, references, comments and processing instructions (the XML
/// declaration among them). Every operation returns false after recording the error text with
/// the line and column of the cursor. The structure of a document is ReplyXmlReader's.
class XmlCursor
{
public:
    explicit XmlCursor(const QByteArray &bytes)
        : m_begin(reinterpret_cast<const uchar *>(bytes.constData())), m_p(m_begin),
          m_end(m_begin + bytes.size())
    {
    }
    Q_DISABLE_COPY_MOVE(XmlCursor)

    static void appendUtf8(QByteArray &out, char32_t c);
    /// The error of a processing instruction whose target runs into its text.
    static constexpr const char *TargetNotSeparated =
        "expected a space after the target of a processing instruction";

    static bool isSpace(uchar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    /// The first byte from p on that is not plain text, or end. Plain here is ASCII from the
    /// space on but for '<', '&' and ']': whatever else is met (tab and line feed among it)
    /// is for the caller to look at.
    static const uchar *plainRun(const uchar *p, const uchar *end);

protected:
    bool fail(const char *why);
    /// One character (any XML character, in valid UTF-8) into c.
    bool utf8(char32_t &c);
    bool skipSpace();
    bool startsWith(const char *literal) const
    {
        const size_t n = std::strlen(literal);
        return size_t(m_end - m_p) >= n && std::memcmp(m_p, literal, n) == 0;
    }
    bool name(QByteArrayView &out);
    /// A name as namespaces allow it: a local name, or a prefix, one colon and a local name.
    bool qname(QByteArrayView &out);
    /// Whether a prefixed name's prefix is among the declared ones ("xml" always is, "xmlns"
    /// for attributes).
    static bool prefixDeclared(QByteArrayView qname, bool attribute,
                               const QList<QByteArrayView> &declared);
    /// A predefined entity or a character reference at the cursor ('&'), its character into c.
    bool reference(char32_t &c);
    bool comment();
    /// A processing instruction at the cursor ("<?"), skipped; at the very start of the
    /// document "<?xml" is the XML declaration, anywhere else an error.
    bool processingInstruction(bool atStart);

    const uchar *const m_begin;
    const uchar *m_p;
    const uchar *const m_end;
    QString m_error;

private:
    bool xmlDeclaration();
    bool pseudoAttribute(const char *name, QByteArrayView &value);
};
