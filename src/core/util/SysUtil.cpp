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

// How long a write waits for the other process on the store (the tablet and the command-line
// client may share it) before it counts as failed; their writes are single short statements.
int &busyTimeout()
{
    static int milliseconds = SysUtil::STORE_BUSY_TIMEOUT;
    return milliseconds;
}

struct Store
{
    std::unique_ptr<SqliteService> db;
    // Removed keys not yet removed from the file. Kept here rather than in an open
    // transaction, which would hold the file's write lock against every other process.
    QSet<QString> pendingRemovals;

    ~Store() { close(); }

    bool flush(const std::function<bool(SqliteService *)> &write = {});

    void close()
    {
        if (db)
            flush();
        pendingRemovals.clear();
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
    db->setBusyTimeout(busyTimeout());
    if (!db->open()
        || db->update(QStringLiteral("create table if not exists cookie ("
                                     "key text primary key, kind integer not null, value)"))
            < 0)
        return nullptr;
    s.db = std::move(db);
    return s.db.get();
}

// The pending removals and the write in one transaction: all of it reaches the file or none,
// and what did not stays pending for the next try.
bool Store::flush(const std::function<bool(SqliteService *)> &write)
{
    if (!db || (pendingRemovals.isEmpty() && !write))
        return db != nullptr;
    if (!db->begin())
        return false;
    bool ok = true;
    for (const QString &key : std::as_const(pendingRemovals))
        ok = ok && db->update(QStringLiteral("delete from cookie where key = ?"), {key}) >= 0;
    ok = ok && (!write || write(db.get())) && db->commit();
    if (!ok) {
        db->rollback();
        return false;
    }
    pendingRemovals.clear();
    return true;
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
    if (!db || store().pendingRemovals.contains(key))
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

bool SysUtil::setCookie(const QString &key, const QVariant &value)
{
    if (!openStore())
        return false;
    Store &s = store();
    if (!value.isValid()) {
        s.pendingRemovals.insert(key);
        return s.flush();
    }
    const auto [kind, column] = encode(value);
    // A removal of the same key still pending must not undo this write.
    const bool wasPending = s.pendingRemovals.remove(key);
    const bool written = s.flush([&key, kind = kind, &column = column](SqliteService *db) {
        return db->update(QStringLiteral(
                              "insert or replace into cookie (key, kind, value) values (?, ?, ?)"),
                          {key, static_cast<int>(kind), column})
            >= 0;
    });
    if (!written && wasPending)
        s.pendingRemovals.insert(key);
    return written;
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
    if (openStore())
        store().pendingRemovals.insert(key);
}

bool SysUtil::closeStore()
{
    Store &s = store();
    const bool flushed = !s.db || s.flush();
    s.pendingRemovals.clear();
    s.db.reset();
    return flushed;
}

int SysUtil::setStoreBusyTimeout(int milliseconds)
{
    const int previous = busyTimeout();
    busyTimeout() = qMax(milliseconds, 0);
    if (store().db)
        store().db->setBusyTimeout(busyTimeout());
    return previous;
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
