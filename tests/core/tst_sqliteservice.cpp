/*
 * Runs SqliteService against real database files in a temporary folder. It checks how files are
 * opened, how parameters are bound, what failures return and when other connections see a change.
 * Updates return the number of changed rows, 0 for a table creation and -1 on failure, while
 * queries return rows as maps keyed by column name.
 */
#include "util/SqliteService.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestSqliteService : public QObject
{
    Q_OBJECT
private:
    // One folder serves all the tests, so each uses its own file name to stay independent. The
    // folder is removed with this object.
    QTemporaryDir m_dir;
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private Q_SLOTS:
    void openCreatesAMissingFileWithSmallPages()
    {
        SqliteService db(path("new.db"));
        QVERIFY(!QFileInfo::exists(db.file()));
        QVERIFY(db.open());
        QVERIFY(QFileInfo::exists(db.file()));
        // SQLite fixes the page size when it first writes the database, so the size is read after
        // a table exists.
        QCOMPARE(db.update(QStringLiteral("create table t (a)")), 0);
        QCOMPARE(db.getRow(QStringLiteral("pragma page_size")).value(QStringLiteral("page_size")),
                 QVariant(qlonglong(1024)));
    }

    void parametersAreBoundByPosition()
    {
        SqliteService db(path("bound.db"));
        QCOMPARE(db.update(QStringLiteral("create table t (a text, b integer, c real, d blob, e)")),
                 0);
        // This text has a quote and a drop statement in it. Because it is bound and not pasted
        // into the SQL, it is stored and found again unchanged.
        const QString hostile = QStringLiteral("O'Brien'); drop table t; --");
        // The length is given because the first byte is zero, where a constructor without a length
        // would stop.
        const QByteArray bytes("\0\x01\xff", 3);
        QCOMPARE(db.update(QStringLiteral("insert into t values (?, ?, ?, ?, ?)"),
                           {hostile, 42, 1.5, bytes, QVariant()}),
                 1);
        QCOMPARE(db.update(QStringLiteral("insert into t (a, b) values (?, ?)"),
                           {QStringLiteral("二"), true}),
                 1);

        // Sorting by b puts the second insert first: its true was stored as 1, which comes before
        // 42.
        const QList<QVariantMap> rows = db.query(
            QStringLiteral("select * from t where a = ? or b = ? order by b"), {hostile, 1});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).value(QStringLiteral("a")), QVariant(QStringLiteral("二")));
        QCOMPARE(rows.at(0).value(QStringLiteral("b")), QVariant(qlonglong(1)));
        QCOMPARE(rows.at(1).value(QStringLiteral("a")), QVariant(hostile));
        QCOMPARE(rows.at(1).value(QStringLiteral("b")), QVariant(qlonglong(42)));
        QCOMPARE(rows.at(1).value(QStringLiteral("c")), QVariant(1.5));
        QCOMPARE(rows.at(1).value(QStringLiteral("d")), QVariant(bytes));
        QVERIFY(!rows.at(1).value(QStringLiteral("e")).isValid());
        QCOMPARE(db.update(QStringLiteral("update t set b = b + 1")), 2);
    }

    void failuresGiveEmptyOrMinusOne()
    {
        SqliteService db(path("failing.db"));
        QCOMPARE(db.update(QStringLiteral("create table t (a integer primary key)")), 0);
        QCOMPARE(db.update(QStringLiteral("insert into t values (1)")), 1);

        QVERIFY(db.query(QStringLiteral("select * from missing")).isEmpty());
        // A failed query gives an empty list, just as one without matches does, so callers cannot
        // tell the two apart.
        QVERIFY(db.query(QStringLiteral("not sql")).isEmpty());
        QVERIFY(db.query(QString()).isEmpty());
        QCOMPARE(db.update(QStringLiteral("insert into t values (1)")), -1);
        QCOMPARE(db.update(QStringLiteral("insert into t values (?)")), -1);
        QCOMPARE(db.update(QStringLiteral("insert into t values (?)"), {2, 3}), -1);
        QVERIFY(db.query(QStringLiteral("select * from t where a = ?"), {5}).isEmpty());
        QVERIFY(db.getRow(QStringLiteral("select * from t where a = ?"), {5}).isEmpty());
        // Here 0 means that the statement ran but matched no row, unlike the -1 of a failure.
        QCOMPARE(db.update(QStringLiteral("delete from t where a = 5")), 0);
        QCOMPARE(db.getRow(QStringLiteral("select count(*) as n from t"))
                     .value(QStringLiteral("n"))
                     .toInt(),
                 1);

        // SQLite creates a missing file but not missing folders, so opening fails.
        SqliteService nowhere(path("no/such/folder/x.db"));
        QVERIFY(!nowhere.open());
        QVERIFY(nowhere.query(QStringLiteral("select 1")).isEmpty());
        QCOMPARE(nowhere.update(QStringLiteral("create table t (a)")), -1);
    }

    void transactionIsSeenByOthersOnlyAfterCommit()
    {
        SqliteService db(path("tx.db"));
        QCOMPARE(db.update(QStringLiteral("create table t (a)")), 0);
        SqliteService other(db.file());
        const QString count = QStringLiteral("select count(*) as n from t");

        QVERIFY(db.begin());
        QCOMPARE(db.update(QStringLiteral("insert into t values (1)")), 1);
        // This read must come before the commit, while the new row is still visible only to the
        // connection that wrote it.
        QCOMPARE(other.getRow(count).value(QStringLiteral("n")).toInt(), 0);
        QVERIFY(db.commit());
        QCOMPARE(other.getRow(count).value(QStringLiteral("n")).toInt(), 1);

        db.close();
        QVERIFY(!db.isOpen());
        // Closing is not final: the next query opens the file again by itself.
        QCOMPARE(db.getRow(count).value(QStringLiteral("n")).toInt(), 1);
        QVERIFY(db.isOpen());
    }
};

QTEST_GUILESS_MAIN(TestSqliteService)
#include "tst_sqliteservice.moc"
