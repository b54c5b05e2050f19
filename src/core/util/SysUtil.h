#pragma once

#include <QString>
#include <QVariant>
#include <functional>

/// The settings store "NoltCookie" and the generators of request numbers and keys.
/// The store is a SQLite file in AppPaths::settingsFolder(), opened on first use and kept open;
/// every write is committed at once. Each value keeps its kind (text, 32-bit integer, boolean).
/// Two processes may share the store (the tablet and the command-line client): a statement
/// waits up to STORE_BUSY_TIMEOUT ms for the other's lock, and no lock is held between calls.
/// When the store cannot be opened, reads give their defaults and writes fail (return false).
class SysUtil final
{
public:
    /// How long a statement on the store waits for another process's lock, in ms.
    static constexpr int STORE_BUSY_TIMEOUT = 2000;

    /// Stores a boolean as a boolean, an integer that fits 32 bits as an integer and anything
    /// else as its text, then commits (together with any removal still pending).
    /// An invalid value removes the key. False when the store cannot be opened or the write
    /// fails (another process keeps the store locked beyond the wait, the disk is full...):
    /// then nothing of it reached the file, and pending removals stay pending.
    static bool setCookie(const QString &key, const QVariant &value);
    /// The stored value (QString, int or bool), or the default when nothing is stored under the
    /// key.
    static QVariant getCookie(const QString &key, const QVariant &defaultValue = QVariant());
    static QString getCookieString(const QString &key, const QString &defaultValue = QString(""));
    /// The stored value as an integer: a text that is not a number gives 0, a real number is
    /// cut toward zero, true gives 1.
    static int getCookieInt(const QString &key, int defaultValue = 0);
    /// The stored value as true/false: a non-zero integer is true; a text is true unless it is
    /// empty, "0" or "false".
    static bool getCookieBool(const QString &key, bool defaultValue = false);
    static bool hasCookie(const QString &key);
    /// Removes the key at once for every reader of this process; the removal reaches the file
    /// with the next write or closeStore, so a process killed before then (and another process
    /// meanwhile) finds the key again.
    static void deleteCookie(const QString &key);
    /// Commits what is pending and closes the store, so the next access reopens it (used after
    /// the seam moves the folder). False when the pending removals could not be written; they
    /// are dropped with the store.
    static bool closeStore();
    /// Seam: the wait for another process's lock (STORE_BUSY_TIMEOUT by default). Returns the
    /// previous value.
    static int setStoreBusyTimeout(int milliseconds);

    /// "YYMMDDJJNNSS" of Clock::now().
    static QString generateSeqNo();
    /// prefix + 12 date-time digits + 3 millisecond digits + 4 random digits, unique within
    /// the process while its clock does not go back: the pool that keeps keys apart holds the
    /// keys of the latest millisecond only. After 1000 colliding attempts the last attempt is
    /// returned with one more random digit and is not entered in the pool.
    static QString generateKey(const QString &prefix = QString(""));
    /// prefix + 12 date-time digits + 3 millisecond digits + 3 random digits + "L-" + 3 random
    /// digits + "L", from the same pool.
    static QString generateLongKey(const QString &prefix = QString(""));
    /// "1" + 12 date-time digits + 3 millisecond digits + 3 random digits, from the same pool.
    static QString generateNumberKey();
    /// count random decimal digits (none when count is not positive).
    static QString generateRandom(int count);
    /// hhmm as "HH:MM" (930 -> "09:30").
    static QString intTime2String(int hhmm);

    /// The application's version number: the leading "major.minor" of the build's version
    /// ("1.2.3" reads as 1.2), 0 when the build carries none.
    static double getLocalAppVersionNew();
    /// Relaunches the executable with the same arguments and quits this instance; when the
    /// relaunch cannot be started the running instance stays.
    static void reboot();

    /// Seam: the source of random digits 0-9 for the key generators; an empty source restores
    /// the uniform generator. Returns the previous source.
    using RandomDigit = std::function<int()>;
    static RandomDigit setRandomDigitSource(RandomDigit source);

private:
    SysUtil() = delete;
};
