#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

/// An ordered list of request elements, each written on a line of its own in the order added.
/// Every kind of value a request carries has one adder, so a request type only names its
/// elements and never formats a value itself. Texts are escaped when written; an absent or
/// empty text always gives an empty element (never the word "null").
class PosElements
{
public:
    using Fill = std::function<void(PosElements &)>;

    /// A text, escaped as XML requires.
    PosElements &text(const QString &name, const QString &value);
    /// A text that may be absent: the text, or an empty element when absent or empty.
    PosElements &emptyNull(const QString &name, const QString &value);
    /// A note inside one CDATA section (an empty section when absent); a note holding "]]>" is
    /// split over two adjacent sections so that it arrives unchanged.
    PosElements &cdata(const QString &name, const QString &note);
    /// Decimal digits, "-" in front when negative.
    PosElements &integer(const QString &name, qint32 value);
    /// The shortest decimal form that reads back to the same value: 2, 0.5, -3.25.
    PosElements &real(const QString &name, double value);
    /// "true" or "false".
    PosElements &boolean(const QString &name, bool value);
    /// A yes/no written as the number 1 or 0.
    PosElements &flag(const QString &name, bool value);
    /// One text element of the same name per member, in list order; nothing for an empty list.
    PosElements &repeated(const QString &name, const QStringList &values);
    /// One element holding the members joined by ",".
    PosElements &joined(const QString &name, const QStringList &values);
    /// A nested element whose children are added by fill (an empty element when fill adds none).
    PosElements &child(const QString &name, const Fill &fill);

    bool isEmpty() const { return m_elements.empty(); }

    /// The text of a real number as real() writes it.
    static QString realText(double value);

protected:
    void writeElements(QString &out, int depth) const;
    static QString escaped(const QString &text, bool attribute = false);

private:
    struct Element
    {
        QString name;
        QString value;
        bool cdata = false;
        std::vector<Element> children;
    };
    static void writeElement(QString &out, const Element &element, int depth);

    std::vector<Element> m_elements;
};
