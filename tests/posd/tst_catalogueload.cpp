// The catalogue load as the tablet runs it (payload bytes straight into records) against the
// general path (payloads decoded into values, then converted), over whole replies: the
// synthetic outlet of the benchmarks and the demo restaurant served by the reference server.

#include "CatalogueGenerator.h"
#include "PosdTestServer.h"
#include "amf/AmfReadCache.h"
#include "app/ModelLocator.h"
#include "model/ArrayCollection.h"
#include "model/ProductModel.h"
#include "model/ProductPriceModel.h"
#include "model/ResModifierModel.h"
#include "model/ResModifierPriceModel.h"
#include "resmodel/PosSiteModel.h"
#include "service/CatalogueLoader.h"
#include "service/PosReply.h"
#include "util/RecordMeta.h"

#include <QSequentialIterable>
#include <QTest>
#include <cmath>
#include <ctime>

using namespace PosdTest;

namespace {

using Kind = RecordMeta::Kind;

// Declared ahead because differenceOfFields and differenceOf call each other: a nested record goes
// back through the null and type checks before its own fields are read.
QString differenceOf(const QObject *a, const QObject *b, const QString &path);

/// Equal values, and equal in what == overlooks: null against empty text, the time spec and
/// local fields of dates, the sign of a zero.
bool alike(const QVariant &a, const QVariant &b)
{
    // The types are compared first, since QVariant's == converts between numeric types: an int 1
    // and a double 1.0 would pass as equal although the two loads stored different things.
    if (a.metaType() != b.metaType())
        return false;
    switch (a.metaType().id()) {
    case QMetaType::QString:
        // A null QString equals an empty one under ==, so nullness needs its own comparison.
        return a.toString().isNull() == b.toString().isNull() && a == b;
    case QMetaType::QDateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        // QDateTime's == compares moments: 12:00 UTC equals 20:00 in Shanghai. The time spec and
        // the ISO text, which holds the date and time as written, tell such a pair apart.
        return x.isValid() == y.isValid() && x.timeSpec() == y.timeSpec()
            && x.toString(Qt::ISODateWithMs) == y.toString(Qt::ISODateWithMs) && x == y;
    }
    case QMetaType::Double:
        // 0.0 == -0.0 is true, so only the sign bit shows a zero that changed its sign on one of
        // the paths.
        return std::signbit(a.toDouble()) == std::signbit(b.toDouble()) && a == b;
    default:
        return a == b;
    }
}

// Needs two non-null records of the same class, because the field list is taken from a alone and
// then used to read b as well. differenceOf checks both before calling. The walk ends at the first
// difference and returns its path, so later ones stay unreported until that one is gone.
QString differenceOfFields(const QObject *a, const QObject *b, const QString &path)
{
    for (const RecordMeta::Field &field : RecordMeta::of(a->metaObject()).fields()) {
        const QString at = path + u'.' + field.name;
        const QVariant x = field.property.read(a), y = field.property.read(b);
        // Goes through differenceOf rather than straight back here, so that a nested record absent
        // on both sides counts as alike and ends the recursion.
        if (field.kind == Kind::Record) {
            if (const QString found = differenceOf(x.value<QObject *>(), y.value<QObject *>(), at);
                !found.isEmpty())
                return found;
        } else if (field.kind == Kind::RecordList) {
            // The element type differs from field to field, so the lists are read through
            // QSequentialIterable and each element as a plain QObject pointer. Equal lengths must
            // be settled before the loop, which uses one index for both lists.
            const auto xs = x.value<QSequentialIterable>();
            const auto ys = y.value<QSequentialIterable>();
            if (xs.size() != ys.size())
                return at + QStringLiteral(": lengths differ");
            for (qsizetype i = 0; i < xs.size(); ++i) {
                const QString found =
                    differenceOf(xs.at(i).value<QObject *>(), ys.at(i).value<QObject *>(),
                                 at + QStringLiteral("[%1]").arg(i));
                if (!found.isEmpty())
                    return found;
            }
        } else if (field.kind == Kind::ObservableList) {
            // Two absent collections are alike, and one absent is a difference. If both exist,
            // their contents are compared as whole lists, so a mismatch is reported with the
            // field's path but no index.
            const auto *xs = qobject_cast<ArrayCollection *>(x.value<QObject *>());
            const auto *ys = qobject_cast<ArrayCollection *>(y.value<QObject *>());
            if (bool(xs) != bool(ys) || (xs && xs->source() != ys->source()))
                return at;
        } else if (!alike(x, y)) {
            return QStringLiteral("%1: %2 against %3").arg(at, x.toString(), y.toString());
        }
    }
    return QString();
}

/// Where two records differ, field by field with nested records; empty when they are alike.
QString differenceOf(const QObject *a, const QObject *b, const QString &path)
{
    // Both null gives an empty result, the same as equal records; just one null is a difference.
    // Past this point both pointers can be used.
    if (!a || !b)
        return bool(a) == bool(b) ? QString() : path + QStringLiteral(": one is missing");
    // Compares the exact class, so a subclass on one side is a difference too. It also ensures
    // that the fields listed for a can be read from b.
    if (a->metaObject() != b->metaObject())
        return path + QStringLiteral(": types differ");
    return differenceOfFields(a, b, path);
}

// Serves lists that hold records as well as lists of plain values. Lengths are compared first,
// which keeps b.at(i) in range for each index of a.
QString differenceOf(const QVariantList &a, const QVariantList &b, const QString &path)
{
    if (a.size() != b.size())
        return path + QStringLiteral(": %1 members against %2").arg(a.size()).arg(b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QString at = path + QStringLiteral("[%1]").arg(i);
        // Decided by a's member alone. If b holds a plain value where a has a record,
        // value<QObject *>() yields null for it and the result is "one is missing".
        const bool records = a.at(i).metaType().flags().testFlag(QMetaType::PointerToQObject);
        const QString found = records
            ? differenceOf(a.at(i).value<QObject *>(), b.at(i).value<QObject *>(), at)
            : (alike(a.at(i), b.at(i)) ? QString() : at);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

// Wraps typed pointers in variants so that the QVariantList overload can compare them. Just the
// pointers are copied: the records stay with their owner and must outlive the list.
template<class T> QVariantList members(const QList<T *> &records)
{
    QVariantList list;
    for (T *record : records)
        list.append(QVariant::fromValue(record));
    return list;
}

// With equal sizes it is enough to look up a's keys in b. A key that b lacks yields an empty list:
// two records under key 5 in a and none in b end as "[5]: 2 members against 0".
template<class T>
QString differenceOf(const QHash<int, QList<T *>> &a, const QHash<int, QList<T *>> &b,
                     const QString &path)
{
    if (a.size() != b.size())
        return path + QStringLiteral(": keys differ");
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const QString found = differenceOf(members(it.value()), members(b.value(it.key())),
                                           path + QStringLiteral("[%1]").arg(it.key()));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

/// Where two loaded catalogues differ; empty when every field of every record is alike.
QString differenceOf(const ModelLocator &a, const ModelLocator &b)
{
    // The comparisons all run while this list is built; the loop after it merely returns the first
    // text that is not empty. Since productsList is among them, the positions used further down
    // refer to lists already known to match.
    const QList<std::pair<QString, QString>> checks = {
        {QStringLiteral("pos"), differenceOf(a.pos(), b.pos(), QStringLiteral("pos"))},
        {QStringLiteral("config"),
         a.config().alipay_qr_payment_id == b.config().alipay_qr_payment_id
                 && a.config().wx_payment_id == b.config().wx_payment_id
             ? QString()
             : QStringLiteral("config")},
        {QString(),
         differenceOf(members(a.productsList()), members(b.productsList()),
                      QStringLiteral("productsList"))},
        {QString(),
         differenceOf(a.productPrices(), b.productPrices(), QStringLiteral("productPrices"))},
        {QString(),
         differenceOf(a.resModifierPrices(), b.resModifierPrices(),
                      QStringLiteral("resModifierPrices"))},
    };
    for (const auto &check : checks) {
        if (!check.second.isEmpty())
            return check.second;
    }
    if (a.products().keys() != b.products().keys())
        return QStringLiteral("products: ids differ");
    // The two catalogues hold separate objects, so pointers cannot be compared across them. The
    // position in productsList stands in for identity: if id 12 leads to the record at index 7 in
    // a, it must lead to index 7 in b.
    for (ProductModel *product : a.products()) {
        if (a.productsList().indexOf(product)
            != b.productsList().indexOf(b.products().value(product->id)))
            return QStringLiteral("products[%1]: another record").arg(product->id);
    }
    // Compares the codes alone, not what they map to.
    if (a.resModifierMap().keys() != b.resModifierMap().keys())
        return QStringLiteral("resModifierMap: codes differ");
    // Pointers to the getters let one loop read the same list from both catalogues, and the name
    // becomes the start of the reported path. A list added to ModelLocator is not compared until
    // it has an entry here.
    const QList<std::pair<const char *, ArrayCollection *(ModelLocator::*)() const>> lists = {
        {"resTables", &ModelLocator::resTables},
        {"handTableNos", &ModelLocator::handTableNos},
        {"handNos", &ModelLocator::handNos},
        {"resTableTypes", &ModelLocator::resTableTypes},
        {"resTableAreas", &ModelLocator::resTableAreas},
        {"productTypes", &ModelLocator::productTypes},
        {"resModifiers", &ModelLocator::resModifiers},
        {"discountReasons", &ModelLocator::discountReasons},
        {"resReverseReasons", &ModelLocator::resReverseReasons},
        {"posTemplates", &ModelLocator::posTemplates},
        {"guestMarkets", &ModelLocator::guestMarkets},
        {"posDiscounts", &ModelLocator::posDiscounts},
        {"paymentMethods", &ModelLocator::paymentMethods},
    };
    for (const auto &[name, list] : lists) {
        const QString found =
            differenceOf((a.*list)()->source(), (b.*list)()->source(), QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

/// The demo restaurant's "PdaInit" reply, as the reference server writes it.
QByteArray demoReply(const QString &database)
{
    // The server lives for this one exchange. A failed start, a timeout or a missing reply all
    // come back as an empty array, which the test rejects before parsing.
    Server server(database);
    if (!server.start())
        return {};
    PosExchange exchange(server.port());
    exchange.start(RawRequest::document(QStringLiteral("PdaInit"),
                                        {{QStringLiteral("RequestId"), QStringLiteral("1")},
                                         {QStringLiteral("IsMany"), QStringLiteral("0")}})
                   + QByteArray(1, '\0'));
    return exchange.wait() && exchange.replied() ? exchange.reply() : QByteArray();
}

/// Sets the zone of local time for as long as it lives.
class LocalZone
{
public:
    // The initialiser list saves the old zone before the body overwrites it.
    explicit LocalZone(const QByteArray &zone) : m_previous(qgetenv("TZ"))
    {
        // The order matters: tzset makes the C library read the new TZ, and the cached local
        // dates, worked out in the former zone, are dropped after that.
        qputenv("TZ", zone);
        tzset();
        AmfReadCache::forgetLocalDates();
    }
    // Restores the zone in the same order. A failing QCOMPARE returns from the test function
    // early, and the destructor still runs then, so the next row does not inherit this zone.
    ~LocalZone()
    {
        qputenv("TZ", m_previous);
        tzset();
        AmfReadCache::forgetLocalDates();
    }

private:
    QByteArray m_previous;
};

} // namespace

class TestCatalogueLoad : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_demo;

private Q_SLOTS:
    void initTestCase()
    {
        m_demo = seededDemo(m_dir.path());
        QVERIFY(!m_demo.isEmpty());
    }

    void bothPathsLoadTheSameCatalogue_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("zone");
        // Two sources in three zones give six rows. Berlin changes its clocks in the small hours
        // and Havana at midnight, so a plain date at 00:00 can fall into the skipped hour there;
        // Shanghai has no summer time at present.
        for (const char *zone : {"Asia/Shanghai", "Europe/Berlin", "America/Havana"}) {
            QTest::addRow("synthetic outlet, %s", zone) << "synthetic" << QByteArray(zone);
            QTest::addRow("demo restaurant, %s", zone) << "demo" << QByteArray(zone);
        }
    }

    void bothPathsLoadTheSameCatalogue()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, zone);
        CatalogueShape shape;
        // Small, but with every kind of record, package components among them, and dates on
        // both sides of the changes to and from summer time.
        shape.products = 400;
        shape.prices = 1200;
        shape.firstRootProducts = 80;
        shape.modifierPrices = 200;
        // The shape affects the synthetic reply only. Either reply is made and parsed before the
        // zone is changed, so both loads work on the same parsed reply and the zone bears on the
        // loading alone.
        const QByteArray bytes =
            source == u"demo" ? demoReply(m_demo) : CatalogueGenerator::pdaInitReply(shape);
        QVERIFY(!bytes.isEmpty());
        const PosReply reply = PosReply::parse(bytes);
        QVERIFY(reply.isWellFormed());

        const LocalZone local(zone);
        ModelLocator direct, decoded;
        // An empty text from apply means success; otherwise QCOMPARE prints the text it returned.
        QCOMPARE(CatalogueLoader::apply(reply, &direct, CatalogueLoader::Path::Direct), QString());
        QCOMPARE(CatalogueLoader::apply(reply, &decoded, CatalogueLoader::Path::Decoded),
                 QString());
        // Two empty catalogues would also be alike, so this and the package check below make sure
        // that the comparison has something to compare, nested components included.
        QVERIFY(direct.productsList().size() >= 100);
        bool packaged = false;
        for (const ProductModel *product : direct.productsList())
            packaged = packaged || !product->product_packages.isEmpty();
        QVERIFY(packaged);
        // Compared with an empty string instead of using QVERIFY, so that a failure prints the
        // path of the first differing field.
        QCOMPARE(differenceOf(direct, decoded), QString());
    }
};

QTEST_GUILESS_MAIN(TestCatalogueLoad)
#include "tst_catalogueload.moc"
