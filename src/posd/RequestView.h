#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

/// One element of a request document: its name, its own character data (CDATA included) and
/// its child elements.
struct RequestElement
{
    QString name;
    QString text;
    QList<RequestElement> children;

    /// The first child of that name, or nullptr.
    const RequestElement *child(QStringView childName) const;
    /// The text of the first child of that name; a null QString when there is none.
    QString childText(QStringView childName) const;
    /// Every child of that name, in document order.
    QList<const RequestElement *> childrenNamed(QStringView childName) const;
};

/// A parsed request: the `PosRequest` root with its attributes and children. Parsing never
/// throws; a document that is not a well-formed request gives an error text.
class RequestView final
{
public:
    struct Limits
    {
        int maxDepth = 16;
        int maxElements = 50'000;
    };

    /// Parses the UTF-8 bytes of one request document. A DTD, a root other than `PosRequest`,
    /// a missing `type`, nesting or size beyond the limits all give an error (in *error).
    static std::optional<RequestView> parse(const QByteArray &document, QString *error);
    static std::optional<RequestView> parse(const QByteArray &document, const Limits &limits,
                                            QString *error);

    QString type() const { return m_attributes.value(QStringLiteral("type")); }
    QString attribute(const QString &name) const { return m_attributes.value(name); }
    const RequestElement &root() const { return m_root; }

    bool has(QStringView name) const { return m_root.child(name) != nullptr; }
    /// The text of the first direct child of that name; a null QString when absent.
    QString text(QStringView name) const { return m_root.childText(name); }
    /// The texts of every direct child of that name, in order.
    QStringList texts(QStringView name) const;
    QList<const RequestElement *> elements(QStringView name) const
    {
        return m_root.childrenNamed(name);
    }

private:
    RequestElement m_root;
    QHash<QString, QString> m_attributes;
};

/// Readers of the values in request elements; each gives nothing for a text it cannot read.
namespace RequestValue {
/// A finite real ("2", "0.5", "-1e3"); surrounding blanks are allowed.
std::optional<double> toNumber(const QString &text);
/// A 32-bit integer; surrounding blanks are allowed.
std::optional<int> toInt(const QString &text);
/// "true"/"false" or "1"/"0" (case-insensitive); anything else gives nothing.
std::optional<bool> toBool(const QString &text);
} // namespace RequestValue
