/*
 * Checks SysUtil's cookie store and its key, sequence and time helpers, for the store partly
 * through a second SQLite connection to the same file. Store tests start from a TempAppFolders,
 * and closeStore between a write and a read makes the value come back through the file. Key tests
 * pin the time with FixedClock and, where exact digits are expected, the random digits with
 * ScriptedDigits. The digit source, the busy timeout and the pool of issued keys outlive a single
 * call, so the first two are restored after use and each key test has its own date.
 */
#include "TempAppFolders.h"
#include "TestSupport.h"
#include "app/AppPaths.h"
#include "app/LConsts.h"
#include "util/SqliteService.h"
#include "util/SysUtil.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <chrono>
#include <future>
#include <thread>

namespace {
/// Feeds the key generators the given digits in turn (then repeats the last one).
class ScriptedDigits final
{
public:
    // Needs at least one digit, because the last one is what later calls fall back on.
    explicit ScriptedDigits(const QString &digits)
    {
        // The installed function reaches this object through its pointer, so the object must
        // outlive the key calls made with it. The digits are captured by value, and the source
        // active until now is kept for the destructor.
        m_previous = SysUtil::setRandomDigitSource([this, digits] {
            ++calls;
            // With "0" the index is 0 on each call; with twelve digits the thirteenth call and
            // later ones stay at index 11.
            const qsizetype at = qMin<qsizetype>(m_next++, digits.size() - 1);
            return digits.at(at).digitValue();
        });
    }
    // Puts the former source back before the captured pointer goes stale, so later tests draw
    // digits as before.
    ~ScriptedDigits() { SysUtil::setRandomDigitSource(std::move(m_previous)); }
    // The installed function points at one particular object, and a copy would put the former
    // source back a second time.
    ScriptedDigits(const ScriptedDigits &) = delete;
    ScriptedDigits &operator=(const ScriptedDigits &) = delete;

    // Counts each draw, including those of attempts discarded as duplicates. A test may reset it
    // without rewinding the digits, whose position is held in m_next.
    int calls = 0;

private:
    SysUtil::RandomDigit m_previous;
    qsizetype m_next = 0;
};

// Builds a local time. The milliseconds matter for keys, where 42 appears as 042, but not for
// sequence numbers.
QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// Path of the database SysUtil writes, so that a test can open its own connection to it and see
// what has really been committed.
QString storeFile(const TempAppFolders &folders)
{
    return folders.settingsFolder() + QStringLiteral("/NoltCookie.sqlite");
}
} // namespace

class TestSysUtil : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void valuesKeepTheirKindsAcrossAReopen()
    {
        TempAppFolders folders;
        SysUtil::setCookie(LConsts::C_LOCAL_SERVER_IP, QStringLiteral("192.168.1.20"));
        SysUtil::setCookie(LConsts::C_LOCAL_SERVER_PORT, 9000);
        SysUtil::setCookie(LConsts::C_IGNORE_SUB_PRODUCT_TYPE, true);
        // Text that looks like a number must come back as text, so the kind has to be stored and
        // not guessed from the value.
        SysUtil::setCookie(LConsts::C_LOCALE, QStringLiteral("12"));
        // 2 to the power of 40 is 1099511627776, far above the int limit of 2147483647.
        SysUtil::setCookie(QStringLiteral("wide"), qlonglong(1) << 40);
        SysUtil::closeStore();

        const QVariant host = SysUtil::getCookie(LConsts::C_LOCAL_SERVER_IP);
        const QVariant port = SysUtil::getCookie(LConsts::C_LOCAL_SERVER_PORT);
        const QVariant ignore = SysUtil::getCookie(LConsts::C_IGNORE_SUB_PRODUCT_TYPE);
        const QVariant numericText = SysUtil::getCookie(LConsts::C_LOCALE);
        QCOMPARE(host.typeId(), QMetaType::QString);
        QCOMPARE(host.toString(), QStringLiteral("192.168.1.20"));
        QCOMPARE(port.typeId(), QMetaType::Int);
        QCOMPARE(port.toInt(), 9000);
        QCOMPARE(ignore.typeId(), QMetaType::Bool);
        QCOMPARE(ignore.toBool(), true);
        QCOMPARE(numericText.typeId(), QMetaType::QString);
        // Beyond 32 bits a number is kept as its text rather than cut.
        QCOMPARE(SysUtil::getCookie(QStringLiteral("wide")),
                 QVariant(QStringLiteral("1099511627776")));

        // Overwriting replaces the kind together with the value: the same key gave an int above
        // and gives a string now.
        SysUtil::setCookie(LConsts::C_LOCAL_SERVER_PORT, QStringLiteral("9100"));
        QCOMPARE(SysUtil::getCookie(LConsts::C_LOCAL_SERVER_PORT).typeId(), QMetaType::QString);
    }

    // The "as" column picks the getter under test. Defaults are mostly chosen to differ from the
    // expected value, so a getter that wrongly falls back on its default fails the row.
    void typedReads_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
        QTest::addColumn<QString>("as");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("absent int gives default")
            << QVariant() << "int" << QVariant(9872) << QVariant(9872);
        // 0, empty text and false are real values. A getter that tested the value instead of the
        // key's presence would return 9872 here.
        QTest::newRow("stored 0 is not replaced by default")
            << QVariant(0) << "int" << QVariant(9872) << QVariant(0);
        QTest::newRow("absent string gives default")
            << QVariant() << "string" << QVariant("10.0.0.1") << QVariant("10.0.0.1");
        QTest::newRow("stored empty text is not replaced")
            << QVariant("") << "string" << QVariant("10.0.0.1") << QVariant("");
        QTest::newRow("absent bool gives default")
            << QVariant() << "bool" << QVariant(true) << QVariant(true);
        QTest::newRow("stored false is not replaced")
            << QVariant(false) << "bool" << QVariant(true) << QVariant(false);
        QTest::newRow("absent untyped gives default")
            << QVariant() << "any" << QVariant("x") << QVariant("x");
        QTest::newRow("stored 0 untyped") << QVariant(0) << "any" << QVariant(5) << QVariant(0);

        QTest::newRow("numeric text as int")
            << QVariant(" 42 ") << "int" << QVariant(7) << QVariant(42);
        QTest::newRow("real text as int is cut")
            << QVariant("3.7") << "int" << QVariant(7) << QVariant(3);
        // A stored value that cannot be converted gives 0, not the default 7; the default is for
        // absent keys.
        QTest::newRow("non-numeric text as int is 0")
            << QVariant("abc") << "int" << QVariant(7) << QVariant(0);
        // 9999999999 exceeds the int limit of 2147483647 and gives 0 rather than a wrapped or
        // clamped number.
        QTest::newRow("out-of-range text as int is 0")
            << QVariant("9999999999") << "int" << QVariant(7) << QVariant(0);
        QTest::newRow("true as int") << QVariant(true) << "int" << QVariant(7) << QVariant(1);
        QTest::newRow("int as string")
            << QVariant(9100) << "string" << QVariant() << QVariant("9100");
        QTest::newRow("bool as string")
            << QVariant(true) << "string" << QVariant() << QVariant("true");
        QTest::newRow("0 as bool") << QVariant(0) << "bool" << QVariant(true) << QVariant(false);
        QTest::newRow("2 as bool") << QVariant(2) << "bool" << QVariant(false) << QVariant(true);
        // Text is not true merely for being non-empty: "false" reads as false, while "yes" in the
        // next row reads as true.
        QTest::newRow("text false as bool")
            << QVariant("false") << "bool" << QVariant(true) << QVariant(false);
        QTest::newRow("other text as bool")
            << QVariant("yes") << "bool" << QVariant(false) << QVariant(true);
    }

    void typedReads()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, as);
        QFETCH(QVariant, defaultValue);
        QFETCH(QVariant, expected);
        TempAppFolders folders;
        const QString key = QStringLiteral("k");
        // An absent key is left unwritten, since setCookie with an invalid value is itself a
        // removal.
        if (stored.isValid())
            SysUtil::setCookie(key, stored);
        SysUtil::closeStore();

        // Presence does not depend on the value, so stored 0, false and empty text count as
        // present too.
        QCOMPARE(SysUtil::hasCookie(key), stored.isValid());
        if (as == QLatin1String("int"))
            QCOMPARE(SysUtil::getCookieInt(key, defaultValue.toInt()), expected.toInt());
        else if (as == QLatin1String("string"))
            QCOMPARE(SysUtil::getCookieString(key, defaultValue.toString()), expected.toString());
        else if (as == QLatin1String("bool"))
            QCOMPARE(SysUtil::getCookieBool(key, defaultValue.toBool()), expected.toBool());
        else
            QCOMPARE(SysUtil::getCookie(key, defaultValue), expected);
    }

    // A removal is visible to SysUtil at once but stays pending for the file until a later write
    // or closeStore carries it there.
    void deleteReachesTheFileWithTheNextWrite()
    {
        TempAppFolders folders;
        SysUtil::setCookie(QStringLiteral("a"), 1);
        SysUtil::setCookie(QStringLiteral("b"), 2);
        SysUtil::deleteCookie(QStringLiteral("a"));
        QVERIFY(!SysUtil::hasCookie(QStringLiteral("a")));
        QCOMPARE(SysUtil::getCookieInt(QStringLiteral("a"), -1), -1);

        // Another connection sees only what has been committed.
        SqliteService outside(storeFile(folders));
        const QString count = QStringLiteral("select count(*) as n from cookie where key = 'a'");
        // The row is still in the file although hasCookie already denies it.
        QCOMPARE(outside.getRow(count).value(QStringLiteral("n")).toInt(), 1);
        SysUtil::setCookie(QStringLiteral("c"), 3);
        // Writing "c" committed the pending removal of "a" along with it.
        QCOMPARE(outside.getRow(count).value(QStringLiteral("n")).toInt(), 0);
        outside.close();

        // No write follows this removal, so closeStore has to bring it to the file.
        SysUtil::deleteCookie(QStringLiteral("b"));
        SysUtil::closeStore();
        QVERIFY(!SysUtil::hasCookie(QStringLiteral("b")));
        QCOMPARE(SysUtil::getCookieInt(QStringLiteral("c")), 3);

        // Storing an invalid QVariant removes the key.
        SysUtil::setCookie(QStringLiteral("c"), QVariant());
        SysUtil::closeStore();
        QVERIFY(!SysUtil::hasCookie(QStringLiteral("c")));
    }

    // A second connection stands in for the other process. It must be able to write while a
    // removal is pending here, and a write here must outwait its lock instead of failing.
    void twoProcessesShareTheStore()
    {
        TempAppFolders folders;
        QVERIFY(SysUtil::setCookie(QStringLiteral("a"), 1));
        // A pending removal holds no lock: the other process writes meanwhile at once.
        SysUtil::deleteCookie(QStringLiteral("a"));
        {
            SqliteService other(storeFile(folders));
            QCOMPARE(other.update(QStringLiteral("insert into cookie values ('b', 1, 2)")), 1);
        }
        // The other process holds its write lock for a while; a read and a write here wait.
        std::promise<void> locked;
        // The thread opens its own connection, so its lock really competes with the one SysUtil
        // uses.
        std::thread other([&locked, file = storeFile(folders)] {
            SqliteService db(file);
            db.begin();
            db.update(QStringLiteral("insert or replace into cookie values ('c', 1, 3)"));
            // Signalled after the update, when the write lock is already held. Signalling earlier
            // could let the main thread write first, and the test would prove nothing.
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            db.commit();
        });
        locked.get_future().wait();
        // Starts while the lock is held for about 200 ms, so it succeeds only if the store waits
        // at least that long.
        QVERIFY(SysUtil::setCookie(QStringLiteral("d"), 4));
        // After the join the commit is done, so "c" can be read reliably below.
        other.join();
        // "b" and "c" were written through other connections, so the store must look at the file
        // and not just at its own writes.
        QCOMPARE(SysUtil::getCookieInt(QStringLiteral("b")), 2);
        QCOMPARE(SysUtil::getCookieInt(QStringLiteral("c")), 3);
        QVERIFY(SysUtil::closeStore());
        QVERIFY(!SysUtil::hasCookie(QStringLiteral("a")));
        QCOMPARE(SysUtil::getCookieInt(QStringLiteral("d")), 4);
    }

    void aWriteThatStillFailsIsReported()
    {
        TempAppFolders folders;
        // Keeps the expected failures short: each blocked write gives up after about 50 ms. The
        // former timeout is restored at the end.
        const int previous = SysUtil::setStoreBusyTimeout(50);
        QVERIFY(SysUtil::setCookie(QStringLiteral("a"), 1));
        SysUtil::deleteCookie(QStringLiteral("a"));
        SqliteService other(storeFile(folders));
        // The open transaction with its insert holds the write lock until the rollback below.
        QVERIFY(other.begin());
        QCOMPARE(other.update(QStringLiteral("insert into cookie values ('x', 1, 0)")), 1);

        QVERIFY(!SysUtil::setCookie(QStringLiteral("b"), 2));
        // Removing through setCookie reports a failure as well, whereas deleteCookie above merely
        // left its removal pending.
        QVERIFY(!SysUtil::setCookie(QStringLiteral("c"), QVariant()));
        QVERIFY(other.rollback());
        // Nothing of the failed writes arrived; the removal is still pending and goes with the
        // next write.
        QVERIFY(!SysUtil::hasCookie(QStringLiteral("b")));
        const QString count = QStringLiteral("select count(*) as n from cookie where key = 'a'");
        // The failed attempts neither committed the removal of "a" nor forgot it.
        QCOMPARE(other.getRow(count).value(QStringLiteral("n")).toInt(), 1);
        QVERIFY(SysUtil::setCookie(QStringLiteral("b"), 2));
        QCOMPARE(other.getRow(count).value(QStringLiteral("n")).toInt(), 0);
        QCOMPARE(SysUtil::getCookieInt(QStringLiteral("b")), 2);
        SysUtil::setStoreBusyTimeout(previous);
    }

    void storeFolderIsCreated()
    {
        TempAppFolders folders;
        // Points the store at a nested folder below the temporary one; the write has to create the
        // levels it lacks.
        AppPaths::setSettingsFolder(folders.settingsFolder() + QStringLiteral("/deeper/still"));
        // Ends any open connection, so the next write opens the store at the new path.
        SysUtil::closeStore();
        SysUtil::setCookie(QStringLiteral("k"), QStringLiteral("v"));
        SysUtil::closeStore();
        QVERIFY(QFileInfo::exists(folders.settingsFolder()
                                  + QStringLiteral("/deeper/still/NoltCookie.sqlite")));
        QCOMPARE(SysUtil::getCookieString(QStringLiteral("k")), QStringLiteral("v"));
    }

    void generateSeqNo_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");
        QTest::newRow("afternoon") << at(2024, 3, 5, 14, 7, 9, 42) << "240305140709";
        // 999 ms are dropped, not rounded up into the next second, which here would also change
        // the year.
        QTest::newRow("last instant of a year")
            << at(2009, 12, 31, 23, 59, 59, 999) << "091231235959";
        QTest::newRow("midnight") << at(2030, 1, 1, 0, 0, 0) << "300101000000";
    }

    void generateSeqNo()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        FixedClock clock(now);
        QCOMPARE(SysUtil::generateSeqNo(), expected);
        // Repeating within one second gives the same text: unlike generateKey, this number makes
        // no promise of uniqueness.
        QCOMPARE(SysUtil::generateSeqNo(), expected);
    }

    // The digits are random here, so patterns are matched. The shared part is yyMMddHHmmss plus
    // three digits of milliseconds, 15 in all; generateKey adds four random digits and
    // generateNumberKey puts a 1 in front and adds three, so both are 19 digits long.
    void keyFormats()
    {
        FixedClock clock(at(2024, 3, 5, 14, 7, 9, 42));
        const QString first = SysUtil::generateKey();
        const QString second = SysUtil::generateKey();
        // Both keys carry the same millisecond, so they differ only in their last four digits.
        QVERIFY(first != second);
        QVERIFY(
            QRegularExpression(QStringLiteral("^240305140709042\\d{4}$")).match(first).hasMatch());
        QVERIFY(
            QRegularExpression(QStringLiteral("^240305140709042\\d{4}$")).match(second).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^F240305140709042\\d{4}$"))
                    .match(SysUtil::generateKey(QStringLiteral("F")))
                    .hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^X240305140709042\\d{3}L-\\d{3}L$"))
                    .match(SysUtil::generateLongKey(QStringLiteral("X")))
                    .hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^1240305140709042\\d{3}$"))
                    .match(SysUtil::generateNumberKey())
                    .hasMatch());

        QCOMPARE(SysUtil::generateRandom(0), QString());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{6}$"))
                    .match(SysUtil::generateRandom(6))
                    .hasMatch());
    }

    void keysStayUniqueWhenAttemptsCollide()
    {
        FixedClock clock(at(2024, 6, 1, 8, 0, 0, 5));
        // The first key takes 1234. The second draws 1234 again, finds it used and draws 5678,
        // which makes 4 + 4 + 4 = 12 draws.
        ScriptedDigits digits(QStringLiteral("123412345678"));
        QCOMPARE(SysUtil::generateKey(QStringLiteral("F")), QStringLiteral("F2406010800000051234"));
        QCOMPARE(SysUtil::generateKey(QStringLiteral("F")), QStringLiteral("F2406010800000055678"));
        QCOMPARE(digits.calls, 12);
    }

    void thousandCollisionsFallBackToALongerKey()
    {
        FixedClock clock(at(2024, 6, 2, 8, 0, 0, 5));
        // Each attempt yields only zeros, so after the first key all further attempts in this
        // millisecond collide.
        ScriptedDigits digits(QStringLiteral("0"));
        QCOMPARE(SysUtil::generateKey(), QStringLiteral("2406020800000050000"));
        digits.calls = 0;
        const QString fallback = SysUtil::generateKey();
        QCOMPARE(fallback, QStringLiteral("24060208000000500000"));
        // A thousand failed attempts of four digits each, then one extra digit appended to the
        // last attempt: 4001 draws.
        QCOMPARE(digits.calls, 1000 * 4 + 1);
        // The fallback is not entered in the pool, so the same situation yields it again.
        QCOMPARE(SysUtil::generateKey(), fallback);

        // The other generators have the same fallback. The extra digit goes at the very end, for
        // the long key even after its closing L.
        QCOMPARE(SysUtil::generateNumberKey(), QStringLiteral("1240602080000005000"));
        QCOMPARE(SysUtil::generateNumberKey(), QStringLiteral("12406020800000050000"));
        QCOMPARE(SysUtil::generateLongKey(), QStringLiteral("240602080000005000L-000L"));
        QCOMPARE(SysUtil::generateLongKey(), QStringLiteral("240602080000005000L-000L0"));
    }

    // The time is part of the key, so keys of different milliseconds cannot be equal and older
    // ones need not be remembered.
    void keysOfEarlierMillisecondsAreLetGo()
    {
        // Only the latest millisecond's keys are held, so the pool stays small however many
        // records a process makes: a key comes again only if the clock is set back onto it.
        ScriptedDigits digits(QStringLiteral("0"));
        FixedClock clock(at(2024, 6, 3, 8, 0, 0, 5));
        const QString first = SysUtil::generateKey();
        QCOMPARE(SysUtil::generateKey(), first + u'0'); // same millisecond: kept apart
        clock.set(at(2024, 6, 3, 8, 0, 0, 6));
        // The ending 0000 is free again, because the time part now ends in 006.
        QCOMPARE(SysUtil::generateKey(), QStringLiteral("2406030800000060000"));
        clock.set(at(2024, 6, 3, 8, 0, 0, 5));
        // Getting the plain key and not the longer fallback shows that the move to 006 emptied the
        // pool of the keys for 005.
        QCOMPARE(SysUtil::generateKey(), first);
    }

    // The number holds hours times 100 plus minutes: 930 is 9 and 30, and 5 is hour 0, minute 5.
    // Both parts are padded to two digits.
    void intTime2String_data()
    {
        QTest::addColumn<int>("hhmm");
        QTest::addColumn<QString>("expected");
        QTest::newRow("morning") << 930 << "09:30";
        QTest::newRow("minutes only") << 5 << "00:05";
        QTest::newRow("midnight") << 0 << "00:00";
        QTest::newRow("two-digit hour and minute") << 2359 << "23:59";
        QTest::newRow("noon") << 1200 << "12:00";
    }

    void intTime2String()
    {
        QFETCH(int, hhmm);
        QFETCH(QString, expected);
        QCOMPARE(SysUtil::intTime2String(hhmm), expected);
    }
};

QTEST_GUILESS_MAIN(TestSysUtil)
#include "tst_sysutil.moc"
