#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariant>

class ArrayCollection;

/// The common base of the observable records. A record declares each wire field once, as a
/// public member with a property of the same name and one NOTIFY signal per field:
///
///     class PosDiscountModel : public BaseModel
///     {
///         Q_OBJECT
///         Q_PROPERTY(int ratio MEMBER ratio NOTIFY ratioChanged)
///         Q_PROPERTY(QString rate_code MEMBER rate_code NOTIFY rate_codeChanged)
///         Q_PROPERTY(QDateTime start_date MEMBER start_date NOTIFY start_dateChanged)
///     public:
///         Q_INVOKABLE explicit PosDiscountModel(QObject *parent = nullptr) : BaseModel(parent) { }
///         int ratio = 100;
///         QString rate_code;
///         QDateTime start_date;
///     Q_SIGNALS:
///         void ratioChanged();
///         void rate_codeChanged();
///         void start_dateChanged();
///     };
///
/// The Q_INVOKABLE constructor lets conversion and clone() make records of a type known only
/// by its meta-object. Absent values: text = null QString, number 0, flag false, date =
/// invalid QDateTime, nested record = nullptr, observable list = nullptr, typed list = empty.
/// Derived values are READ-only properties or plain methods; conversion skips them.
/// Lists of records are typed lists (QList<T *> of QObject records parented to the record,
/// QList<T> of Q_GADGET records) so conversion and clone() rebuild their elements; an
/// ArrayCollection * field holds values as decoded. Nested lists and converting setters:
/// see CloneUtil. A plain record is a Q_GADGET with MEMBER properties and no base.
///
/// Notification: setProperty() (which conversion and copying use) emits the field's NOTIFY
/// signal when the value changes; assigning the member directly is silent, so code that
/// changes a field the screens watch sets it through setProperty or a WRITE setter that
/// emits. ArrayCollection forwards the NOTIFY signals of its members by name.
class BaseModel : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit BaseModel(QObject *parent = nullptr);

    /// 0 for an absent value, else the value as an int (fractions cut).
    static int zeroIfNull(const QVariant &value);
    /// Absent (an invalid QVariant) for 0, else the value.
    static QVariant nullIfZero(int value);
    /// Absent (a null QString) for absent or empty text, else the text.
    static QString nullIfZeroLen(const QString &text);
    /// The date as "yyyy-MM-dd HH:mm:ss"; a null QString for an invalid date.
    static QString toHashTime(const QDateTime &date);
    /// toHash() of every present member that offers it (a Q_INVOKABLE toHash() of a QObject
    /// or Q_GADGET record); members without one are left out.
    static QVariantList getHashList(const QVariantList &list);
    static QVariantList getHashList(const ArrayCollection *list);

    /// A deep copy made by writing the record as AMF 3 and reading it back: a new record of
    /// the same type (a child of parent, or the caller's). Nested records and typed lists come
    /// back as new records, children of the copy; an observable list comes back as a new list
    /// over the decoded objects (its members' types are not known). nullptr when the type has
    /// no Q_INVOKABLE constructor.
    BaseModel *clone(QObject *parent = nullptr) const;

    /// The field base + "_" + locale when the record declares it and it holds non-empty text;
    /// otherwise the field base (an invalid QVariant when there is none).
    QVariant getLocaleProperty(const QString &locale,
                               const QString &base = QStringLiteral("name")) const;
    /// The translation of text in the table of this record's class.
    QString t(const QString &text, const QVariantList &args = {}) const;
    /// The class name without namespace, e.g. "ProductModel".
    QString className() const;
};
