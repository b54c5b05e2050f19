#pragma once

#include "ReplyXmlReader.h"
#include "amf/AmfTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

/// A reply document as the request handlers see it: the direct children of the root, by name
/// and in document order (the root's own name is not examined). Plain data, cheap to copy.
class PosReply final
{
public:
    /// Parses one message (UTF-8, without its zero byte) with ReplyXmlReader. A message that is
    /// not a well-formed document gives a reply whose error() says why and that has no children.
    /// The reply shares the message's bytes (children's texts are slices of it).
    static PosReply parse(const QByteArray &message);

    bool isWellFormed() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString rootName() const { return m_rootName; }

    /// Whether the root has a child of that name.
    bool has(const QString &name) const;
    /// The text of the first child of that name (the text of all its descendants, should it
    /// have any); a null text when there is none.
    QString text(const QString &name) const;
    /// The texts of every child of that name, in order.
    QStringList all(const QString &name) const;
    /// The UTF-8 bytes of the first child of that name, or a null QByteArray when there is
    /// none. They may point into the reply's storage: keep the reply (or a copy) while using
    /// them.
    QByteArray utf8(const QString &name) const;
    /// The UTF-8 bytes of every child of that name, in order; as utf8() for their lifetime.
    QByteArrayList utf8All(const QString &name) const;
    /// The decoded payload of the first child of that name (see decodePayload); an invalid
    /// QVariant when the child is absent, empty or does not decode.
    QVariant payload(const QString &name) const;
    /// The decoded payloads of every child of that name, in order; a child that is empty or
    /// does not decode gives an invalid QVariant at its place.
    QVariantList payloads(const QString &name) const;

    /// A failure reply: ResultCode present with non-empty text (its value is not interpreted).
    bool isFailure() const { return !text(QStringLiteral("ResultCode")).isEmpty(); }
    /// The failure text to show; empty when absent.
    QString resultMessage() const;

    /// Decodes a payload: base64 (characters outside the alphabet, such as line breaks, are
    /// skipped), then one AMF 3 value from the start of the bytes (trailing bytes ignored).
    /// An absent or empty text gives an invalid value without error; undecodable bytes give
    /// the decoder's error text.
    static AmfDecodeResult decodePayload(const QString &text);
    /// The same for the payload's text as bytes (ASCII; anything else is skipped as well).
    static AmfDecodeResult decodePayloadBytes(const QByteArray &text);
    /// Exactly what QByteArray::fromBase64 gives in its default mode (every character outside
    /// the alphabet, "=" among them, skipped; bits left over at the end dropped), faster.
    static QByteArray fromBase64(QByteArrayView text);
    /// The same into a buffer of the caller's, which keeps its capacity for the next payload.
    static void fromBase64(QByteArrayView text, QByteArray &into) { fromBase64(text, into, 0); }
    /// The same, continuing a decoding the buffer already holds: the first `kept` characters
    /// of text (a multiple of four, all of the alphabet) are taken as decoded into its first
    /// kept / 4 * 3 bytes. Returns the length of the longest prefix of text made of whole
    /// groups of four characters of the alphabet: what a later call may keep.
    static qsizetype fromBase64(QByteArrayView text, QByteArray &into, qsizetype kept);

private:
    /// The index into m_names of a name, or -1.
    int nameIndex(const QString &name) const;
    /// Calls f with each child of the name (an index into m_names) in document order, and
    /// gives their count first to `count` (for a list to reserve).
    template<class Count, class F> void eachChild(int name, Count count, F f) const;

    /// Where the children of one name are: the first of them and how many. Children of one
    /// name come one after the other in a catalogue, so a name's children are found without
    /// walking the tens of thousands of the others.
    struct Span
    {
        qsizetype first = 0;
        qsizetype count = 0;
    };

    QByteArray m_message; ///< owns the bytes that children's texts point into
    QString m_error;
    QString m_rootName;
    QList<QByteArray> m_names;
    QList<ReplyXmlReader::Child> m_children;
    QList<Span> m_spans; ///< per name, parallel to m_names
};
