#pragma once

#include <QString>
#include <QVariant>

/// The settings store "NoltCookie" and the generators of request numbers and keys.
/// The store is a SQLite file in AppPaths::settingsFolder(), opened on first use and kept open;
/// every write is committed at once. Each value keeps its kind (text, 32-bit integer, boolean).
class SysUtil final
{
public:
    static void setCookie(const QString &key, const QVariant &value);
    /// The stored value, or the default when nothing is stored under the key.
    static QVariant getCookie(const QString &key, const QVariant &defaultValue = QVariant());
    static QString getCookieString(const QString &key, const QString &defaultValue = QString(""));
    static int getCookieInt(const QString &key, int defaultValue = 0);
    static bool getCookieBool(const QString &key, bool defaultValue = false);
    static bool hasCookie(const QString &key);
    static void deleteCookie(const QString &key);
    /// Closes the store so the next access reopens it (used after the seam moves the folder).
    static void closeStore();

    /// "YYMMDDJJNNSS" of Clock::now().
    static QString generateSeqNo();
    /// prefix + 12 date-time digits + 3 millisecond digits + 4 random digits, unique within
    /// the process (see the key pool).
    static QString generateKey(const QString &prefix = QString(""));
    static QString generateLongKey(const QString &prefix = QString(""));
    static QString generateNumberKey();
    static QString generateRandom(int count);
    static QString intTime2String(int hhmm);

    /// The application's version number (from the build), 0 when none is known.
    static double getLocalAppVersionNew();
    /// Relaunches the executable with the same arguments and quits this instance.
    static void reboot();

private:
    SysUtil() = delete;
};
