#include "SysUtil.h"

#include "app/AppPaths.h"
#include "app/Clock.h"
#include "util/SqliteService.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace {
// How each value's kind is written in the store's kind column.
enum Kind { TextKind = 0, IntKind = 1, BoolKind = 2 };

const QString STORE_NAME = QStringLiteral("NoltCookie");
constexpr int KEY_ATTEMPTS = 1000;

struct Store
{
    std::unique_ptr<SqliteService> db;
    bool removalPending = false;

    ~Store() { close(); }

    void close()
    {
        if (db && removalPending)
            db->commit();
        removalPending = false;
        db.reset();
    }
};

Store &store()
{
    static Store opened;
    return opened;
}

SqliteService *openStore()
{
    Store &s = store();
    if (s.db)
        return s.db.get();
    const QString folder = AppPaths::settingsFolder();
    if (!QDir().mkpath(folder))
        return nullptr;
    auto db = std::make_unique<SqliteService>(folder + QLatin1Char('/') + STORE_NAME
                                              + QStringLiteral(".sqlite"));
    if (!db->open()
        || db->update(QStringLiteral("create table if not exists cookie ("
                                     "key text primary key, kind integer not null, value)"))
            < 0)
        return nullptr;
    s.db = std::move(db);
    return s.db.get();
}

QVariant decode(const QVariantMap &row)
{
    const QVariant value = row.value(QStringLiteral("value"));
    switch (row.value(QStringLiteral("kind")).toInt()) {
    case IntKind:
        return value.toInt();
    case BoolKind:
        return value.toLongLong() != 0;
    default:
        return value.toString();
    }
}

QVariant stored(const QString &key)
{
    SqliteService *db = openStore();
    if (!db)
        return QVariant();
    const QVariantMap row =
        db->getRow(QStringLiteral("select kind, value from cookie where key = ?"), {key});
    return row.isEmpty() ? QVariant() : decode(row);
}

// A boolean keeps its kind, an integer that fits 32 bits is an integer, anything else its text.
std::pair<Kind, QVariant> encode(const QVariant &value)
{
    bool ok = false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return {BoolKind, value.toBool() ? 1 : 0};
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
        return {IntKind, value.toInt()};
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong(&ok);
        if (ok && n <= static_cast<qulonglong>(std::numeric_limits<int>::max()))
            return {IntKind, static_cast<int>(n)};
        break;
    }
    case QMetaType::Long:
    case QMetaType::LongLong: {
        const qlonglong n = value.toLongLong(&ok);
        if (ok && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return {IntKind, static_cast<int>(n)};
        break;
    }
    default:
        break;
    }
    return {TextKind, value.toString()};
}

void commitPendingRemoval(SqliteService *db)
{
    Store &s = store();
    if (s.removalPending) {
        db->commit();
        s.removalPending = false;
    }
}

int textToInt(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const int whole = trimmed.toInt(&ok);
    if (ok)
        return whole;
    const double real = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(real) || real <= std::numeric_limits<int>::min() - 1.0
        || real >= std::numeric_limits<int>::max() + 1.0)
        return 0;
    return static_cast<int>(std::trunc(real));
}

SysUtil::RandomDigit &randomSource()
{
    static SysUtil::RandomDigit installed;
    return installed;
}

QString randomDigits(int count)
{
    QString digits;
    digits.reserve(qMax(count, 0));
    for (int i = 0; i < count; ++i) {
        const int d = randomSource() ? randomSource()() : QRandomGenerator::global()->bounded(10);
        digits += QLatin1Char(static_cast<char>('0' + qBound(0, d, 9)));
    }
    return digits;
}

QString dateTimeDigits(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyMMddHHmmss"));
}

QString stampDigits(const QDateTime &at)
{
    return dateTimeDigits(at) + at.toString(QStringLiteral("zzz"));
}

// The keys handed out in the latest millisecond. Every key carries the millisecond it was made
// in, so it can only collide with a key of the same stamp: once the clock moves on, the keys of
// earlier stamps can never come again and are let go. Keeping every key for the life of the
// process grew without bound, by every bill line of every reply converted.
struct KeyPool
{
    QString stamp;
    QSet<QString> keys;
};

KeyPool &keyPool()
{
    static KeyPool pool;
    return pool;
}

template<class Build> QString uniqueKey(Build build)
{
    KeyPool &pool = keyPool();
    QString attempt;
    for (int i = 0; i < KEY_ATTEMPTS; ++i) {
        const QDateTime at = Clock::now();
        if (const QString stamp = stampDigits(at); stamp != pool.stamp) {
            pool.stamp = stamp;
            pool.keys.clear();
        }
        attempt = build(at);
        if (!pool.keys.contains(attempt)) {
            pool.keys.insert(attempt);
            return attempt;
        }
    }
    return attempt + randomDigits(1);
}
} // namespace

void SysUtil::setCookie(const QString &key, const QVariant &value)
{
    SqliteService *db = openStore();
    if (!db)
        return;
    if (!value.isValid()) {
        deleteCookie(key);
    } else {
        const auto [kind, column] = encode(value);
        db->update(
            QStringLiteral("insert or replace into cookie (key, kind, value) values (?, ?, ?)"),
            {key, static_cast<int>(kind), column});
    }
    commitPendingRemoval(db);
}

QVariant SysUtil::getCookie(const QString &key, const QVariant &defaultValue)
{
    const QVariant value = stored(key);
    return value.isValid() ? value : defaultValue;
}

QString SysUtil::getCookieString(const QString &key, const QString &defaultValue)
{
    const QVariant value = stored(key);
    return value.isValid() ? value.toString() : defaultValue;
}

int SysUtil::getCookieInt(const QString &key, int defaultValue)
{
    const QVariant value = stored(key);
    if (!value.isValid())
        return defaultValue;
    if (value.typeId() == QMetaType::QString)
        return textToInt(value.toString());
    return value.toInt();
}

bool SysUtil::getCookieBool(const QString &key, bool defaultValue)
{
    const QVariant value = stored(key);
    return value.isValid() ? value.toBool() : defaultValue;
}

bool SysUtil::hasCookie(const QString &key)
{
    return stored(key).isValid();
}

void SysUtil::deleteCookie(const QString &key)
{
    SqliteService *db = openStore();
    if (!db)
        return;
    Store &s = store();
    // The removal waits in an open transaction for the next write (or closeStore) to commit it.
    if (!s.removalPending)
        s.removalPending = db->begin();
    db->update(QStringLiteral("delete from cookie where key = ?"), {key});
}

void SysUtil::closeStore()
{
    store().close();
}

QString SysUtil::generateSeqNo()
{
    return dateTimeDigits(Clock::now());
}

QString SysUtil::generateKey(const QString &prefix)
{
    return uniqueKey(
        [&](const QDateTime &at) -> QString { return prefix + stampDigits(at) + randomDigits(4); });
}

QString SysUtil::generateLongKey(const QString &prefix)
{
    return uniqueKey([&](const QDateTime &at) -> QString {
        return prefix + stampDigits(at) + randomDigits(3) + QStringLiteral("L-") + randomDigits(3)
            + QLatin1Char('L');
    });
}

QString SysUtil::generateNumberKey()
{
    return uniqueKey([](const QDateTime &at) -> QString {
        return QLatin1Char('1') + stampDigits(at) + randomDigits(3);
    });
}

QString SysUtil::generateRandom(int count)
{
    return randomDigits(count);
}

QString SysUtil::intTime2String(int hhmm)
{
    const auto padded = [](int n) -> QString {
        return (n < 10 ? QStringLiteral("0") : QString()) + QString::number(n);
    };
    return padded(hhmm / 100) + QLatin1Char(':') + padded(hhmm % 100);
}

double SysUtil::getLocalAppVersionNew()
{
    static const QRegularExpression leadingNumber(QStringLiteral("^\\d+(\\.\\d+)?"));
    const QRegularExpressionMatch match =
        leadingNumber.match(QStringLiteral(ORVANTA_VERSION).trimmed());
    return match.hasMatch() ? match.captured().toDouble() : 0.0;
}

void SysUtil::reboot()
{
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments))
        QCoreApplication::quit();
}

SysUtil::RandomDigit SysUtil::setRandomDigitSource(RandomDigit source)
{
    RandomDigit previous = std::move(randomSource());
    randomSource() = std::move(source);
    return previous;
}
