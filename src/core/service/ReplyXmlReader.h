#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

/// A strict, byte-level reader of reply documents that keeps what PosReply needs: the root's
/// name and, for each direct child of the root, its name and its text (the text of all its
/// descendants) as UTF-8 bytes. A child's text that needed no decoding (no reference, CDATA,
/// markup or carriage return inside) is a raw slice of the message, so a payload of megabytes
/// is neither copied nor turned into UTF-16.
///
/// Well-formedness is checked in full for what a reply may contain: one root, matched tags,
/// quoted and unique attributes, declared namespace prefixes, the five predefined entities and
/// character references, CDATA sections, comments and processing instructions (skipped), an
/// optional XML declaration, only XML characters in valid UTF-8. A document type declaration
/// is refused (replies have none, and it is the door to entity expansion), as is nesting
/// deeper than MaxDepth elements.
class ReplyXmlReader final
{
public:
    struct Child
    {
        int name = 0; ///< index into Result::names
        /// UTF-8. Raw slices point into the message: valid while the message lives unchanged.
        QByteArray text;
    };
    struct Result
    {
        QString error; ///< "line L, column C: why"; empty when the document is well-formed
        QByteArray rootName; ///< local name (without a namespace prefix)
        QList<QByteArray> names; ///< the distinct local names of the children
        QList<Child> children; ///< in document order
    };

    static constexpr int MaxDepth = 256;

    /// Reads one document. On an error the result holds only the error text.
    static Result read(const QByteArray &message);

private:
    ReplyXmlReader() = delete;
};

// A catalogue reply has tens of thousands of children: the list grows by reallocating its
// block rather than moving them one by one.
Q_DECLARE_TYPEINFO(ReplyXmlReader::Child, Q_RELOCATABLE_TYPE);
