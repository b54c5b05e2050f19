/*
 * Reads a request document in one streaming pass into a tree of elements, and offers lookups by
 * name and conversions of text to values. parse keeps a stack of open elements: a start tag adds a
 * child and pushes it, character data goes to the innermost one, an end tag pops. The first
 * problem ends parsing through fail, so a caller gets a complete view or none. Texts are stored
 * untrimmed; the RequestValue functions trim before converting.
 */
#include "RequestView.h"

#include <QXmlStreamReader>
#include <cmath>

// Names compare exactly, including case. The pointer leads into children, so it must not be used
// after that list is changed or destroyed.
const RequestElement *RequestElement::child(QStringView childName) const
{
    for (const RequestElement &element : children) {
        if (element.name == childName)
            return &element;
    }
    return nullptr;
}

QString RequestElement::childText(QStringView childName) const
{
    const RequestElement *element = child(childName);
    return element ? element->text : QString();
}

QList<const RequestElement *> RequestElement::childrenNamed(QStringView childName) const
{
    QList<const RequestElement *> result;
    for (const RequestElement &element : children) {
        if (element.name == childName)
            result.append(&element);
    }
    return result;
}

std::optional<RequestView> RequestView::parse(const QByteArray &document, QString *error)
{
    return parse(document, Limits(), error);
}

std::optional<RequestView> RequestView::parse(const QByteArray &document, const Limits &limits,
                                              QString *error)
{
    auto fail = [error](const QString &message) -> std::optional<RequestView> {
        if (error)
            *error = message;
        return std::nullopt;
    };

    QXmlStreamReader reader(document);
    RequestView view;
    // The path from the root to the element being read; pointers stay valid because an
    // element's children list only grows while that element is the innermost open one.
    QList<RequestElement *> open;
    int elementCount = 0;
    bool rootSeen = false;

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // No document type: internal entity declarations would let a short request
            // expand into a huge one.
            return fail(QStringLiteral("a request may not carry a document type"));
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("unknown entity &%1;").arg(reader.name()));
        case QXmlStreamReader::StartElement: {
            if (++elementCount > limits.maxElements)
                return fail(QStringLiteral("the request has too many elements"));
            // open holds only the ancestors here, so with a limit of 16 an element at level 16
            // sees 15 and passes, while one at level 17 sees 16 and fails.
            if (open.size() >= limits.maxDepth)
                return fail(QStringLiteral("the request is nested too deeply"));
            if (open.isEmpty()) {
                if (rootSeen)
                    return fail(QStringLiteral("the request has more than one root"));
                rootSeen = true;
                if (reader.name() != QLatin1String("PosRequest")) {
                    return fail(QStringLiteral("the root element is %1, not PosRequest")
                                    .arg(reader.name()));
                }
                view.m_root.name = reader.name().toString();
                // name() leaves out a namespace prefix, so attributes are found by their local
                // name.
                for (const QXmlStreamAttribute &attribute : reader.attributes())
                    view.m_attributes.insert(attribute.name().toString(),
                                             attribute.value().toString());
                open.append(&view.m_root);
            } else {
                RequestElement *parent = open.last();
                parent->children.append(RequestElement{reader.name().toString(), {}, {}});
                open.append(&parent->children.last());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.isEmpty())
                open.removeLast();
            break;
        case QXmlStreamReader::Characters:
            // Text may arrive in several pieces, split by child elements or comments, so it is
            // appended. Blanks that indent child elements end up in the parent's text too.
            if (!open.isEmpty())
                open.last()->text += reader.text();
            break;
        default:
            break;
        }
    }
    // atEnd is also true after an error, so leaving the loop does not prove that the document was
    // read whole.
    if (reader.hasError())
        return fail(QStringLiteral("malformed XML at line %1, column %2: %3")
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber())
                        .arg(reader.errorString()));
    if (!rootSeen)
        return fail(QStringLiteral("the request is empty"));
    if (view.type().trimmed().isEmpty())
        return fail(QStringLiteral("the request has no type"));
    return view;
}

QStringList RequestView::texts(QStringView name) const
{
    QStringList result;
    for (const RequestElement *element : m_root.childrenNamed(name))
        result.append(element->text);
    return result;
}

namespace RequestValue {
std::optional<double> toNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> toInt(const QString &text)
{
    bool ok = false;
    // Decimal digits with an optional sign: "2.0" and "3000000000" both fail, the latter because
    // it exceeds the int range.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<bool> toBool(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}
} // namespace RequestValue
