/*
 * Reads one reply document in a single forward pass and gives the root's name and the root's
 * direct children with their texts, or just an error when the document is refused. read() runs a
 * Scanner over the message: document() checks what stands around the root, and element() walks the
 * inside with a loop over the stack m_open instead of recursion. A child's text stays a slice of
 * the message while its raw bytes are the text; a reference, a carriage return or inner markup
 * turns it into a copy in m_text. Slices need the message's bytes to stay alive.
 */
#include "ReplyXmlReader.h"

#include "XmlCursor.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <array>
#include <cstring>

namespace {

// Bytes that may stand in text as they are: ASCII from the space on but for the ones with a meaning
// ('<', '&', ']' of "]]>", '\r' that becomes '\n'), plus tab and line feed.
constexpr std::array<bool, 256> plainTextBytes()
{
    std::array<bool, 256> plain{};
    // Bytes from 0x80 on stay false, so text() hands them to utf8() to be checked.
    for (int c = 0x20; c < 0x80; ++c)
        plain[size_t(c)] = c != '<' && c != '&' && c != ']';
    plain['\t'] = plain['\n'] = true;
    return plain;
}
constexpr std::array<bool, 256> PlainText = plainTextBytes();

// Serves one message once, as run() moves the result out. m_open.size() is the depth: 1 directly
// inside the root, 2 directly inside one of its children; several branches below depend on these
// two numbers.
class Scanner final : public XmlCursor
{
public:
    using XmlCursor::XmlCursor;

    // On failure the children read so far are dropped, so the caller never takes a partial reply
    // for a whole one.
    ReplyXmlReader::Result run()
    {
        if (!document()) {
            ReplyXmlReader::Result failed;
            failed.error = m_error;
            return failed;
        }
        return std::move(m_result);
    }

private:
    struct Open
    {
        QByteArrayView qname;
        // Size of m_prefixes before this element's own declarations; endTag() cuts the list back
        // to it, which ends their scope.
        qsizetype prefixesBefore;
    };

    bool document();
    bool misc();
    bool element();
    bool startTag(bool &empty);
    bool endTag();
    bool attributeValue(QByteArrayView attribute);
    bool text(bool keep);
    bool cdata(bool keep);
    // Call it with the cursor just past the start tag, because the text begins there. The child is
    // appended with a null text, which an element without content keeps; endTag() fills in the
    // others.
    void beginChild(int name)
    {
        m_result.children.append(ReplyXmlReader::Child{name, QByteArray()});
        m_textStart = m_p - m_begin;
        m_cooked = false;
        m_text.clear();
    }
    /// A start tag at the cursor that is exactly the last child's ("<Name>"), taken whole:
    /// its name, its prefix and the absence of attributes were checked the first time.
    bool sameChildTag()
    {
        // With "Item" as the last tag, n is 4 and the whole tag takes n + 2 = 6 bytes. Requiring
        // '>' at index 5 turns away "Items", an empty-element tag and a tag with attributes, which
        // then go through the rest of startTag(). An empty m_lastChildTag switches the shortcut
        // off.
        const qsizetype n = m_lastChildTag.size();
        if (n == 0 || m_end - m_p < n + 2 || m_p[n + 1] != '>'
            || std::memcmp(m_p + 1, m_lastChildTag.data(), size_t(n)) != 0)
            return false;
        m_p += n + 2;
        beginChild(m_lastName);
        m_open.append({m_lastChildTag, m_prefixes.size()});
        return true;
    }
    /// The child's text can no longer be a raw slice: copy what it has so far.
    void makeCooked()
    {
        if (m_cooked)
            return;
        m_text = QByteArray(reinterpret_cast<const char *>(m_begin + m_textStart),
                            m_p - m_begin - m_textStart);
        m_cooked = true;
    }

    ReplyXmlReader::Result m_result;
    QList<Open> m_open;
    QList<QByteArrayView> m_prefixes; ///< declared prefixes of the open elements, in order
    QHash<QByteArray, int> m_nameIndex;
    int m_lastName = -1;
    /// The tag of the last child of the root when it had no attributes: the next child, most
    /// often of the same name, is recognised by comparing its bytes with it.
    QByteArrayView m_lastChildTag;
    // The child of the root being read.
    qsizetype m_textStart = 0;
    // False while the text is simply the message's bytes from m_textStart on; once true, m_text
    // holds the text and later pieces must be appended to it.
    bool m_cooked = false;
    QByteArray m_text;
};

// Character data up to the next '<' (or the end); kept into the child's text when `keep`.
bool Scanner::text(bool keep)
{
    // Start of the bytes not yet copied to m_text. For "a&amp;b" the copy begins with "a" at the
    // '&', the decoded '&' is appended, run moves to "b", and the last append adds it.
    const uchar *run = m_p;
    while (m_p < m_end) {
        m_p = plainRun(m_p, m_end);
        if (m_p == m_end)
            break;
        const uchar c = *m_p;
        if (PlainText[c]) {
            ++m_p;
            continue;
        }
        if (c == '<')
            break;
        // Only the full "]]>" is refused: in "]]]>" the first bracket passes and the second one
        // fails.
        if (c == ']') {
            if (m_end - m_p >= 3 && m_p[1] == ']' && m_p[2] == '>')
                return fail("\"]]>\" in text");
            ++m_p;
            continue;
        }
        char32_t decoded = 0;
        if (c >= 0x80) {
            if (!utf8(decoded))
                return false;
            continue;
        }
        if (c != '&' && c != '\r')
            return fail("character not allowed in XML");
        // makeCooked() copies everything up to the cursor, the pending run included, so appending
        // the run as well would double it.
        if (keep) {
            if (m_cooked)
                m_text.append(reinterpret_cast<const char *>(run), m_p - run);
            else
                makeCooked();
        }
        if (c == '&') {
            if (!reference(decoded))
                return false;
        } else {
            ++m_p; // a line break of "\r\n" or a lone "\r" reads as "\n"
            if (m_p < m_end && *m_p == '\n')
                ++m_p;
            decoded = '\n';
        }
        if (keep)
            appendUtf8(m_text, decoded);
        run = m_p;
    }
    if (keep && m_cooked)
        m_text.append(reinterpret_cast<const char *>(run), m_p - run);
    return true;
}

// Appends to m_text without looking at m_cooked: element() has already called makeCooked() when
// the section is to be kept.
bool Scanner::cdata(bool keep)
{
    m_p += 9; // "<![CDATA["
    const uchar *run = m_p;
    while (m_p < m_end) {
        if (*m_p == ']' && startsWith("]]>")) {
            if (keep)
                m_text.append(reinterpret_cast<const char *>(run), m_p - run);
            m_p += 3;
            return true;
        }
        if (*m_p == '\r') {
            if (keep)
                m_text.append(reinterpret_cast<const char *>(run), m_p - run).append('\n');
            ++m_p;
            if (m_p < m_end && *m_p == '\n')
                ++m_p;
            run = m_p;
            continue;
        }
        char32_t c = 0;
        if (!utf8(c))
            return false;
    }
    return fail("unterminated CDATA section");
}

// The value is checked and then discarded; its one lasting effect is the prefix that an "xmlns:"
// attribute declares.
bool Scanner::attributeValue(QByteArrayView attribute)
{
    if (m_p == m_end || (*m_p != '"' && *m_p != '\''))
        return fail("attribute value not quoted");
    const uchar quote = *m_p++;
    const uchar *const from = m_p;
    while (m_p < m_end && *m_p != quote) {
        const uchar c = *m_p;
        char32_t decoded = 0;
        if (c == '<')
            return fail("\"<\" in an attribute value");
        if (c == '&' ? !reference(decoded) : !utf8(decoded))
            return false;
    }
    if (m_p == m_end)
        return fail("unterminated attribute value");
    // A closing quote found right at `from` means an empty value: xmlns:a="" is refused,
    // xmlns:a="u" records the prefix "a".
    const bool empty = m_p++ == from;
    if (attribute.startsWith("xmlns:")) {
        const QByteArrayView prefix = attribute.sliced(6);
        if (empty || prefix == "xmlns")
            return fail("illegal namespace declaration");
        m_prefixes.append(prefix);
    }
    return true;
}

bool Scanner::startTag(bool &empty)
{
    if (m_open.size() == 1 && sameChildTag()) {
        empty = false;
        return true;
    }
    ++m_p; // '<'
    QByteArrayView tag;
    if (!qname(tag))
        return false;
    const qsizetype prefixesBefore = m_prefixes.size();
    QVarLengthArray<QByteArrayView, 8> attributes;
    QSet<QByteArrayView> seen; // only for elements of many attributes
    for (;;) {
        const bool spaced = skipSpace();
        if (m_p == m_end)
            return fail("unterminated start tag");
        if (*m_p == '>' || startsWith("/>")) {
            empty = *m_p == '/';
            m_p += empty ? 2 : 1;
            break;
        }
        if (!spaced)
            return fail("expected a space before an attribute");
        QByteArrayView attribute;
        if (!qname(attribute))
            return false;
        skipSpace();
        if (m_p == m_end || *m_p != '=')
            return fail("expected \"=\" after an attribute name");
        ++m_p;
        skipSpace();
        if (!attributeValue(attribute))
            return false;
        bool duplicate = false;
        // The first 16 names are compared one by one; then the set takes them all over, so from
        // the 17th on a lookup replaces the growing scan.
        if (attributes.size() < 16) {
            duplicate = attributes.contains(attribute);
        } else {
            duplicate = seen.contains(attribute);
            seen.insert(attribute);
        }
        if (duplicate)
            return fail("duplicate attribute");
        attributes.append(attribute);
        if (attributes.size() == 16)
            seen = QSet<QByteArrayView>(attributes.begin(), attributes.end());
    }
    // Prefixes are checked only after the last attribute, since a tag may use a prefix that it
    // declares itself further on.
    if (!prefixDeclared(tag, false, m_prefixes))
        return fail("undeclared namespace prefix");
    for (const QByteArrayView attribute : attributes) {
        if (!attribute.startsWith("xmlns:") && !prefixDeclared(attribute, true, m_prefixes))
            return fail("undeclared namespace prefix");
    }
    // Without a colon indexOf() gives -1 and the slice starts at 0; "p:Item" is cut at 2 and gives
    // "Item". Children that differ only in prefix therefore share one name.
    const QByteArrayView local = tag.sliced(tag.indexOf(':') + 1);
    if (m_open.isEmpty()) {
        m_result.rootName = local.toByteArray();
    } else if (m_open.size() == 1) {
        // Children of one name usually come one after the other.
        int index = m_lastName;
        if (index < 0 || m_result.names.at(index) != local) {
            const QByteArray key = local.toByteArray();
            index = m_nameIndex.value(key, -1);
            if (index < 0) {
                index = int(m_result.names.size());
                m_nameIndex.insert(key, index);
                m_result.names.append(key);
            }
            m_lastName = index;
        }
        m_lastChildTag = attributes.isEmpty() ? tag : QByteArrayView();
        beginChild(index);
    }
    // An empty element never enters m_open and gets no endTag(), so its declarations end here. It
    // also returns before the depth limit is tested.
    if (empty) {
        if (m_prefixes.size() > prefixesBefore)
            m_prefixes.resize(prefixesBefore);
        return true;
    }
    if (m_open.size() >= ReplyXmlReader::MaxDepth)
        return fail("elements nested too deeply");
    m_open.append({tag, prefixesBefore});
    return true;
}

bool Scanner::endTag()
{
    const uchar *const at = m_p;
    m_p += 2; // "</"
    const QByteArrayView open = m_open.last().qname;
    // The '>' right after the name keeps an open "Item" from matching "Items"; an end tag with a
    // space before '>' takes the other branch.
    if (m_end - m_p > open.size() && m_p[open.size()] == '>'
        && std::memcmp(m_p, open.data(), size_t(open.size())) == 0) {
        m_p += open.size() + 1; // the usual "</Name>", without a space
    } else {
        QByteArrayView tag;
        if (!qname(tag))
            return false;
        if (tag != open)
            return fail("end tag does not match the start tag");
        skipSpace();
        if (m_p == m_end || *m_p != '>')
            return fail("malformed end tag");
        ++m_p;
    }
    // Depth 2 before the pop means that a child of the root closes. `at` is the '<' of its end
    // tag, so the slice covers exactly the bytes between the two tags.
    if (m_open.size() == 2) {
        ReplyXmlReader::Child &child = m_result.children.last();
        if (m_cooked)
            child.text = std::move(m_text);
        else if (at - m_begin > m_textStart)
            child.text = QByteArray::fromRawData(
                reinterpret_cast<const char *>(m_begin) + m_textStart, at - m_begin - m_textStart);
    }
    if (m_prefixes.size() > m_open.last().prefixesBefore)
        m_prefixes.resize(m_open.last().prefixesBefore);
    m_open.removeLast();
    return true;
}

bool Scanner::element()
{
    bool empty = false;
    if (!startTag(empty))
        return false;
    // Ends when the root is popped; an empty root was never pushed, so the loop is skipped. After
    // text() the cursor is at a '<' or at the end of the message.
    while (!m_open.isEmpty()) {
        const bool keep = m_open.size() >= 2;
        if (!text(keep))
            return false;
        if (m_p == m_end)
            return fail("document ends inside an element");
        const bool close = m_end - m_p >= 2 && m_p[1] == '/';
        // A child holding plain text alone meets its own end tag first and stays a slice. This
        // must run before the markup is consumed, as makeCooked() copies up to the cursor.
        if (keep && !(close && m_open.size() == 2))
            makeCooked(); // markup inside a child: its text is pieced together
        if (close) {
            if (!endTag())
                return false;
        } else if (startsWith("<!--")) {
            if (!comment())
                return false;
        } else if (startsWith("<![CDATA[")) {
            if (!cdata(keep))
                return false;
        } else if (startsWith("<?")) {
            if (!processingInstruction(false))
                return false;
        } else if (startsWith("<!")) {
            return fail("markup not allowed inside an element");
        } else if (!startTag(empty)) {
            return false;
        }
    }
    return true;
}

// Runs both before and after the root, so a document type declaration is refused in either place.
bool Scanner::misc()
{
    for (;;) {
        skipSpace();
        if (startsWith("<!--")) {
            if (!comment())
                return false;
        } else if (startsWith("<?")) {
            if (!processingInstruction(false))
                return false;
        } else if (startsWith("<!DOCTYPE")) {
            return fail("a document type declaration is not accepted");
        } else {
            return true;
        }
    }
}

bool Scanner::document()
{
    if (startsWith("\xEF\xBB\xBF"))
        m_p += 3;
    // The byte after "<?xml" tells the declaration from an instruction whose name merely starts
    // that way, such as "xml-stylesheet", which is left to misc().
    if (startsWith("<?xml") && m_end - m_p > 5 && (isSpace(m_p[5]) || m_p[5] == '?')
        && !processingInstruction(true))
        return false;
    if (!misc())
        return false;
    if (m_p == m_end)
        return fail("no root element");
    if (*m_p != '<' || startsWith("<!"))
        return fail("content outside the root element");
    if (!element() || !misc())
        return false;
    if (m_p != m_end)
        return fail(*m_p == '<' ? "a second root element" : "content after the root element");
    return true;
}

} // namespace

// The children's texts may point into the message, so the caller must keep its bytes as long as
// the result; PosReply holds the message as a member for this.
ReplyXmlReader::Result ReplyXmlReader::read(const QByteArray &message)
{
    return Scanner(message).run();
}
