// The two ways a record is read from AMF 3 bytes, member kind by member kind: straight from the
// bytes into the record (AmfRecordReader) and through a decoded value and its conversion
// (AmfReader, then CloneUtil::convertObject). Every member is written once sealed and once
// dynamic, since the direct reading takes the members of each in a loop of its own, and into a
// field with a place the reading writes itself and one written through its setter. Members of
// a kind the field does not have go through the general conversion on both paths.

#include "amf/AmfMarkers.h"
#include "amf/AmfReader.h"
#include "amf/AmfRecordReader.h"
#include "amf/AmfWriter.h"
#include "model/ArrayCollection.h"
#include "util/CloneUtil.h"
#include "util/LocalDates.h"

#include <QTest>
#include <QTimeZone>
#include <cmath>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

// A plain value type with no identity, used by PathsRecord both as a field held by value and as a
// list element. Together with PathsChild, which is reached by pointer, it covers the two ways in
// which a nested object can be stored.
struct PathsPart
{
    // Q_GADGET leaves the access level at private, so the public label below is needed even in a
    // struct; without it neither the records nor the helpers could reach the fields.
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(double quantity MEMBER quantity)
    Q_PROPERTY(QString name MEMBER name)
public:
    int id = 0;
    double quantity = 0;
    QString name;
    // PathsRecord needs this comparison. For a MEMBER property with a NOTIFY signal, moc generates
    // a write that compares the old value with the new one before it stores and emits, and
    // comparing QList<PathsPart> needs it for the elements too.
    bool operator==(const PathsPart &) const = default;
};

// The nested kind held by pointer, both alone and in a list. Its int and double fields let a whole
// number be read into either type one level below the record.
class PathsChild : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(double rate MEMBER rate NOTIFY rateChanged)
public:
    // QMetaObject::newInstance finds only constructors marked invokable, so the mark is what
    // allows an object to be made from its meta-object alone.
    Q_INVOKABLE explicit PathsChild(QObject *parent = nullptr) : QObject(parent) { }
    int id = 0;
    double rate = 0;
Q_SIGNALS:
    void idChanged();
    void rateChanged();
};

// The target of both paths, with one property for each kind of field. The int and double kinds
// appear twice, as plain members (count, amount) and behind setters (counted, measured), so the
// same number can be sent down both ways of writing.
class PathsRecord : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count MEMBER count NOTIFY countChanged)
    Q_PROPERTY(double amount MEMBER amount NOTIFY amountChanged)
    Q_PROPERTY(bool flag MEMBER flag NOTIFY flagChanged)
    Q_PROPERTY(QString text MEMBER text NOTIFY textChanged)
    Q_PROPERTY(QDateTime when MEMBER when NOTIFY whenChanged)
    Q_PROPERTY(qint64 big MEMBER big NOTIFY bigChanged)
    Q_PROPERTY(PathsChild *child MEMBER child NOTIFY childChanged)
    Q_PROPERTY(QList<PathsChild *> children MEMBER children NOTIFY childrenChanged)
    Q_PROPERTY(PathsPart part MEMBER part NOTIFY partChanged)
    Q_PROPERTY(QList<PathsPart> parts MEMBER parts NOTIFY partsChanged)
    Q_PROPERTY(ArrayCollection *tags MEMBER tags NOTIFY tagsChanged)
    Q_PROPERTY(QVariant extra MEMBER extra NOTIFY extraChanged)
    // Setters with more to do than storing: these fields are written through the property.
    Q_PROPERTY(int counted READ counted WRITE setCounted NOTIFY countedChanged)
    Q_PROPERTY(double measured READ measured WRITE setMeasured NOTIFY measuredChanged)
public:
    Q_INVOKABLE explicit PathsRecord(QObject *parent = nullptr) : QObject(parent) { }

    // The starting values differ from 0, false and empty text where a skipped member could be
    // mistaken for one written with nothing. A count still at 7 was left alone, a count of 0 was
    // written.
    int count = 7;
    double amount = 7;
    bool flag = true;
    QString text = u"default"_s;
    QDateTime when;
    qint64 big = 0;
    PathsChild *child = nullptr;
    QList<PathsChild *> children;
    PathsPart part;
    QList<PathsPart> parts;
    ArrayCollection *tags = nullptr;
    QVariant extra;
    // The number of setter calls, which the tests compare between the two paths. It is no
    // property, so the bytes read cannot set it by name.
    int writes = 0;

    int counted() const { return m_counted; }
    // Counts and emits on every call, even when the value is the one already held. A path that
    // calls the setter twice, or leaves it out, thus shows in writes although the final value may
    // be the same.
    void setCounted(int value)
    {
        ++writes;
        m_counted = value;
        Q_EMIT countedChanged();
    }
    double measured() const { return m_measured; }
    void setMeasured(double value)
    {
        ++writes;
        m_measured = value;
        Q_EMIT measuredChanged();
    }

Q_SIGNALS:
    void countChanged();
    void amountChanged();
    void flagChanged();
    void textChanged();
    void whenChanged();
    void bigChanged();
    void childChanged();
    void childrenChanged();
    void partChanged();
    void partsChanged();
    void tagsChanged();
    void extraChanged();
    void countedChanged();
    void measuredChanged();

private:
    int m_counted = 7;
    double m_measured = 7;
};

namespace {

using Members = QList<std::pair<QString, QVariant>>;

/// A number as it is, sign of a zero included.
QString number(double value)
{
    // 0 and -0 compare equal, so the sign bit is asked for separately. Seventeen significant
    // digits are enough to give two different finite doubles different texts.
    return std::signbit(value) && value == 0 ? u"-0"_s : QString::number(value, 'g', 17);
}

QString text(const QString &value)
{
    // The quotes keep the word null as a text apart from a null string: the first gives "null" in
    // quotes, the second null without them. An empty text gives just the two quotes.
    return value.isNull() ? u"null"_s : u'"' + value + u'"';
}

QString date(const QDateTime &value)
{
    // The number of the time spec is appended because QDateTime's == compares moments only, so a
    // local date and a UTC date of the same moment would pass as equal.
    return value.isValid()
        ? value.toString(Qt::ISODateWithMs) + u' ' + QString::number(int(value.timeSpec()))
        : u"invalid"_s;
}

QString part(const PathsPart &value)
{
    // The first arg() fills %1 and the second fills %2 and %3 together. A part with id 3, quantity
    // -0.5 and a null name gives {3 -0.5 null}.
    return u"{%1 %2 %3}"_s.arg(value.id).arg(number(value.quantity), text(value.name));
}

QString child(const PathsChild *value)
{
    return value ? u"{%1 %2}"_s.arg(value->id).arg(number(value->rate)) : u"none"_s;
}

// Writes the type along with the value, since an untyped field may receive different types for the
// same number: an int 1 gives "int 1", a double 1 gives "double 1". Lists are described by calling
// this again for each element, to whatever depth they nest.
QString variant(const QVariant &value)
{
    if (!value.isValid())
        return u"invalid"_s;
    // Taken before the general case at the end so that number() can keep the sign of a negative
    // zero.
    if (value.metaType() == QMetaType::fromType<double>())
        return u"double "_s + number(value.toDouble());
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return date(value.toDateTime());
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        QStringList members;
        for (const QVariant &member : value.toList())
            members.append(variant(member));
        return u'[' + members.join(u", "_s) + u']';
    }
    if (value.metaType() == QMetaType::fromType<QString>())
        return text(value.toString());
    // A type that has no conversion to text shows by its name alone.
    return QString::fromLatin1(value.metaType().name()) + u' ' + value.toString();
}

/// Every field of the record, in a form that tells apart what == would not (a null text and an
/// empty one, 0 and -0, a date and the same moment in another time spec).
QString describe(const PathsRecord *record)
{
    if (!record)
        return u"no record"_s;
    QStringList children, parts;
    // The two records own separate objects, so their pointers differ even when everything agrees.
    // The children are therefore compared by their contents, in list order.
    for (const PathsChild *each : record->children)
        children.append(child(each));
    for (const PathsPart &each : record->parts)
        parts.append(part(each));
    // The setter count is left out here; the test compares it by itself, which keeps a difference
    // in calls apart from a difference in values.
    return QStringList{
        u"count %1"_s.arg(record->count),
        u"amount "_s + number(record->amount),
        u"flag %1"_s.arg(record->flag),
        u"text "_s + text(record->text),
        u"when "_s + date(record->when),
        u"big %1"_s.arg(record->big),
        u"child "_s + child(record->child),
        u"children ["_s + children.join(u' ') + u']',
        u"part "_s + part(record->part),
        u"parts ["_s + parts.join(u' ') + u']',
        u"tags "_s + (record->tags ? variant(record->tags->source()) : u"none"_s),
        u"extra "_s + variant(record->extra),
        u"counted %1"_s.arg(record->counted()),
        u"measured "_s + number(record->measured()),
    }
        .join(u"; "_s);
}

// An object without a class name whose members all travel as dynamic ones, name beside value.
QVariant object(const Members &members)
{
    return QVariant::fromValue(AmfObject::dynamicObject(members));
}

// The counterpart of object(): the members belong to the named class. The names used in this test
// match the QObject and gadget classes above.
QVariant sealed(const QString &className, const Members &members)
{
    return QVariant::fromValue(AmfObject::sealedObject(className, members));
}

// The moment is fixed in UTC, so the rows mean the same in whatever time zone the test runs.
QDateTime at(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}

} // namespace

// Qt Test runs each slot once for every row its _data slot adds. The first test holds the two
// paths to each other, the second holds the direct one to known numbers.
class TestAmfRecordPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bothPathsFillEveryKindOfMemberAlike_data()
    {
        using Amf::Marker::IntMax;
        using Amf::Marker::IntMin;
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("value");
        // An invalid QVariant and AmfUndefined are kept as two values, so that a field gets a row
        // for each of the two ways of sending nothing.
        const QVariant null;
        const QVariant undefined = QVariant::fromValue(AmfUndefined{});
        const auto row = [](const char *name, const char *member, const QVariant &value) {
            QTest::newRow(name) << QString::fromLatin1(member) << value;
        };
        // Whole numbers, from AMF integers at the ends of their 29 bits and beyond them
        // (written as doubles), into int and double fields, placed and through setters.
        const QList<std::pair<const char *, QVariant>> numbers = {
            {"0", 0},
            {"1", 1},
            {"-1", -1},
            {"-2^28", int(IntMin)},
            {"2^28-1", int(IntMax)},
            {"2^28 (a double)", int(IntMax + 1)},
            {"-2^28-1 (a double)", int(IntMin - 1)},
            {"int max", std::numeric_limits<int>::max()},
            {"int min", std::numeric_limits<int>::min()},
            {"1.75", 1.75},
            {"-1.75", -1.75},
            {"-0.0", -0.0},
            {"3e9", 3e9},
            {"-3e9", -3e9},
            {"1e300", 1e300},
            {"infinity", std::numeric_limits<double>::infinity()},
            {"true", true},
            {"text", u"12"_s},
            {"null", null},
            {"undefined", undefined},
        };
        // Six fields with twenty values each give 120 rows. 3e9 is beyond an int but fits the
        // qint64 of big, while 1e300 and infinity fit neither; what a field makes of them is not
        // laid down here, only that both paths make the same.
        for (const char *member : {"count", "amount", "counted", "measured", "big", "extra"}) {
            // The string behind qPrintable lives until the end of this statement, which is long
            // enough because newRow copies the tag.
            for (const auto &[name, value] : numbers)
                row(qPrintable(u"%1 %2"_s.arg(QLatin1String(member), QLatin1String(name))), member,
                    value);
        }
        // -86'400'001 ms is one day and one millisecond before 1970, that is 1969-12-30
        // 23:59:59.999 UTC. With its odd millisecond it shows a negative time rounded the wrong
        // way.
        for (const char *member : {"flag", "text", "when"}) {
            for (const auto &[name, value] :
                 QList<std::pair<const char *, QVariant>>{{"true", true},
                                                          {"false", false},
                                                          {"-1", -1},
                                                          {"1.5", 1.5},
                                                          {"empty text", u""_s},
                                                          {"text", u"宫保鸡丁"_s},
                                                          {"date", at(1'700'000'000'123)},
                                                          {"date before 1970", at(-86'400'001)},
                                                          {"null", null},
                                                          {"undefined", undefined}})
                row(qPrintable(u"%1 %2"_s.arg(QLatin1String(member), QLatin1String(name))), member,
                    value);
        }
        // The rate is a whole number although its field is a double, so the nested reading has to
        // convert from an integer as well.
        const QVariant childObject = object({{u"id"_s, -1}, {u"rate"_s, -2}});
        const QVariant sealedChild =
            sealed(u"PathsChild"_s, {{u"id"_s, int(IntMin)}, {u"rate"_s, int(IntMax)}});
        const QVariant partObject =
            object({{u"id"_s, -5}, {u"quantity"_s, -1}, {u"name"_s, u"半份"_s}});
        const QVariant sealedPart =
            sealed(u"PathsPart"_s, {{u"id"_s, 3}, {u"quantity"_s, -0.5}, {u"name"_s, QVariant()}});
        // The list goes from a dynamic object to a sealed one and back, so a reader that carried
        // the layout of one element over to the next would fail here.
        const QVariantList children = {childObject, sealedChild, childObject};
        const QVariantList parts = {partObject, sealedPart};
        // Twenty more rows for nested values: filled, empty, null or undefined, and for child also
        // a number, which is a kind that field cannot hold.
        const QList<std::tuple<const char *, const char *, QVariant>> nested = {
            {"child dynamic", "child", childObject},
            {"child sealed", "child", sealedChild},
            {"child empty", "child", object({})},
            {"child null", "child", null},
            {"child a number", "child", -1},
            {"children", "children", children},
            {"children empty", "children", QVariantList()},
            {"children undefined", "children", undefined},
            {"part dynamic", "part", partObject},
            {"part sealed", "part", sealedPart},
            {"part null", "part", null},
            {"parts", "parts", parts},
            {"parts empty", "parts", QVariantList()},
            {"parts null", "parts", null},
            {"tags", "tags", QVariantList{-1, u"x"_s, 2.5, true, null}},
            {"tags empty", "tags", QVariantList()},
            {"tags null", "tags", null},
            {"extra list", "extra", QVariantList{-1, int(IntMin), 1.5}},
            {"extra object", "extra", childObject},
            {"extra date", "extra", at(0)},
        };
        for (const auto &[name, member, value] : nested)
            row(name, member, value);
    }

    void bothPathsFillEveryKindOfMemberAlike()
    {
        QFETCH(QString, member);
        QFETCH(QVariant, value);
        // Members before and after the one looked at, so that it is read in its place.
        const Members members = {{u"flag"_s, false}, {member, value}, {u"count"_s, 3}};
        // Two ways of writing times two settings of wrap make four comparisons for each row.
        for (const bool isSealed : {true, false}) {
            const QByteArray bytes =
                AmfWriter::write(isSealed ? sealed(u"PathsRecord"_s, members) : object(members));
            // Lists wrapped or not, and dates made as a catalogue load makes them.
            for (const bool wrap : {true, false}) {
                // A new object for each pass, so that nothing kept from one reading can help the
                // next. It is handed over only when wrap is set, which also covers the direct
                // reading without one.
                LocalDates dates;
                const AmfRecordReader::Result direct = AmfRecordReader::read(
                    bytes, &PathsRecord::staticMetaObject, nullptr, wrap, wrap ? &dates : nullptr);
                QVERIFY2(direct.ok(), qPrintable(direct.error));
                // The result is a plain QObject pointer, and this takes over its deletion. The
                // cast further down only looks at the same object and must not be deleted.
                const std::unique_ptr<QObject> made(direct.record);
                const AmfDecodeResult decoded = AmfReader::read(bytes);
                QVERIFY2(decoded.ok(), qPrintable(decoded.error));
                const std::unique_ptr<PathsRecord> converted(
                    CloneUtil::convertObject<PathsRecord>(decoded.value, wrap));
                const auto *record = qobject_cast<PathsRecord *>(made.get());
                QVERIFY(record);
                QVERIFY(converted);
                // Comparing texts rather than fields makes a failure print both records in full.
                QCOMPARE(describe(record), describe(converted.get()));
                // Equal values could still hide a setter called twice on one path, or called for a
                // null on one path and skipped on the other.
                QCOMPARE(record->writes, converted->writes);
            }
        }
    }

    // The whole numbers themselves, not only their agreement: both paths could lose a sign.
    void wholeNumbersKeepTheirValue_data()
    {
        QTest::addColumn<int>("value");
        // An integer of 29 bits needs its sign extended after reading. Without that, -1 would come
        // out as 536870911 and -2^28 as 268435456.
        QTest::newRow("-1") << -1;
        QTest::newRow("-2^28") << int(Amf::Marker::IntMin);
        QTest::newRow("2^28-1") << int(Amf::Marker::IntMax);
        QTest::newRow("2^28") << int(Amf::Marker::IntMax + 1);
        QTest::newRow("-2^28-1") << int(Amf::Marker::IntMin - 1);
    }

    void wholeNumbersKeepTheirValue()
    {
        QFETCH(int, value);
        // One number goes into eight fields at once: int and double, plain and behind a setter, in
        // the record, in a child by pointer and in a part by value.
        const QByteArray bytes = AmfWriter::write(
            sealed(u"PathsRecord"_s,
                   {{u"count"_s, value},
                    {u"amount"_s, value},
                    {u"counted"_s, value},
                    {u"measured"_s, value},
                    {u"child"_s, object({{u"id"_s, value}, {u"rate"_s, value}})},
                    {u"part"_s, object({{u"id"_s, value}, {u"quantity"_s, value}})}}));
        // Only the direct path is read here. The other is covered through the comparison test,
        // whose rows include these same five numbers.
        const AmfRecordReader::Result direct =
            AmfRecordReader::read(bytes, &PathsRecord::staticMetaObject);
        const std::unique_ptr<QObject> made(direct.record);
        const auto *record = qobject_cast<PathsRecord *>(made.get());
        // The child is checked too, because its fields are read through the pointer just below.
        QVERIFY(record && record->child);
        // A double holds every int exactly, so gathering all fields in one list of doubles loses
        // nothing, and a failure names the index of the field that differs.
        const QList<double> read = {double(record->count),     record->amount,
                                    double(record->counted()), record->measured(),
                                    double(record->child->id), record->child->rate,
                                    double(record->part.id),   record->part.quantity};
        QCOMPARE(read, QList<double>(read.size(), double(value)));
    }
};

QTEST_GUILESS_MAIN(TestAmfRecordPaths)
#include "tst_amfrecordpaths.moc"
