/*
 * Checks how LabelUtil finds display texts for a locale and fills their placeholders. The loading
 * tests put an SQLite file under lang/ and XML bundles under i18n/ into temporary application
 * folders, call loadFor, and then look texts up through t. Two other tests assign
 * LabelUtil::tables() directly and need no files. The locale in AppConfig and the loaded tables
 * are global, so a test sets what it depends on before its first lookup.
 */
#include "TempAppFolders.h"
#include "app/AppConfig.h"
#include "util/LabelUtil.h"
#include "util/SqliteService.h"

#include <QFile>
#include <QTest>

namespace {
struct Row
{
    const char *bundle;
    const char *key;
    const char *value;
};

// A failing QCOMPARE in a helper marks the test as failed but by default returns from the helper
// alone, so the calling test goes on.
void writeDatabase(const TempAppFolders &folders, const QString &locale,
                   std::initializer_list<Row> rows)
{
    SqliteService db(folders.appPath(QStringLiteral("lang/") + locale + QStringLiteral(".mdb")));
    QCOMPARE(
        db.update(QStringLiteral("create table locale_names (bundle text, key text, value text)")),
        0);
    // Rows go in one by one in the order given, which matters when a key is listed twice.
    for (const Row &row : rows) {
        QCOMPARE(db.update(QStringLiteral("insert into locale_names values (?, ?, ?)"),
                           {QString::fromUtf8(row.bundle), QString::fromUtf8(row.key),
                            QString::fromUtf8(row.value)}),
                 1);
    }
}

// The path is relative to i18n/ and starts with the locale's folder, as in en/a.xml.
void writeXml(const TempAppFolders &folders, const QString &relative, const QByteArray &xml)
{
    QVERIFY(!folders.writeAppFile(QStringLiteral("i18n/") + relative, xml).isEmpty());
}

QString t(const char *table, const char *key, const QVariantList &args = {})
{
    return LabelUtil::viewLabel(QString::fromUtf8(table), QString::fromUtf8(key), args);
}

// The locale has to be set first, because loadTranslations takes no argument and goes by
// AppConfig.
void loadFor(const QString &locale)
{
    AppConfig::i()->locale = locale;
    LabelUtil::loadTranslations();
}
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is no test itself: it supplies
// the rows for the slot of the same name without that ending.
class TestLabelUtil : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void databaseFirstThenBundlesReplaceWholeTables()
    {
        TempAppFolders folders;
        // ServiceControl holds the same key twice to show that the later row wins. LoginView gets
        // a second key that the bundle below does not repeat.
        writeDatabase(folders, QStringLiteral("en"),
                      {{"LoginView", "登陆中...", "Logging in..."},
                       {"LoginView", "密码", "Password"},
                       {"ServiceControl", "无法连接服务器!", "Cannot reach the server!"},
                       {"ServiceControl", "无法连接服务器!", "Server unreachable!"}});
        // No name: the table is named after the file, up to its first dot. With a byte order mark.
        writeXml(
            folders, QStringLiteral("en/LoginView.en.xml"),
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<labels><Bundle><Item key=\"登陆中...\" value=\"Signing in...\"/></Bundle></labels>");
        loadFor(QStringLiteral("en"));

        QCOMPARE(t("LoginView", "登陆中..."), QStringLiteral("Signing in..."));
        // The database did have Password for this key, but the LoginView bundle replaced the whole
        // table instead of merging into it, so the key itself comes back.
        QCOMPARE(t("LoginView", "密码"), QStringLiteral("密码"));
        QCOMPARE(t("ServiceControl", "无法连接服务器!"), QStringLiteral("Server unreachable!"));
        // The key exists in LoginView; a lookup does not search other tables.
        QCOMPARE(t("MainMenuView", "登陆中..."), QStringLiteral("登陆中..."));
    }

    void laterBundleWinsAcrossFilesAndSubfolders()
    {
        TempAppFolders folders;
        // The key 清空 is listed twice on purpose. Its later value, Empty, shows up once cart.xml no
        // longer replaces this table.
        writeXml(folders, QStringLiteral("en/a.xml"),
                 "<r><Bundle name=\"CartView\"><Item key=\"删除\" value=\"Delete\"/>"
                 "<Item key=\"清空\" value=\"Clear\"/><Item key=\"清空\" value=\"Empty\"/></Bundle>"
                 "<Bundle name=\"SideBar\"><Item key=\"提交\" value=\"Submit\"/></Bundle></r>");
        // Read after a.xml, so its CartView replaces the earlier one completely. The Item under
        // Other must not count, because its parent is not a Bundle.
        writeXml(folders, QStringLiteral("en/b/deeper/cart.xml"),
                 "<r><Bundle name=\"CartView\"><Item key=\"删除\" value=\"Remove\"/></Bundle>"
                 "<Other><Item key=\"提交\" value=\"Ignored\"/></Other></r>");
        writeXml(
            folders, QStringLiteral("en/c.txt"),
            "<r><Bundle name=\"SideBar\"><Item key=\"提交\" value=\"Not read\"/></Bundle></r>");
        loadFor(QStringLiteral("en"));

        QCOMPARE(t("CartView", "删除"), QStringLiteral("Remove"));
        // Lost with the replaced table: the later CartView has just 删除.
        QCOMPARE(t("CartView", "清空"), QStringLiteral("清空"));
        QCOMPARE(t("SideBar", "提交"), QStringLiteral("Submit"));

        // Without a Bundle the file replaces nothing, so after the reload CartView comes from
        // a.xml again.
        writeXml(folders, QStringLiteral("en/b/deeper/cart.xml"), "<r/>");
        loadFor(QStringLiteral("en"));
        QCOMPARE(t("CartView", "清空"), QStringLiteral("Empty"));
    }

    void brokenSourcesAreSkippedFromTheError()
    {
        TempAppFolders folders;
        QVERIFY(
            !folders.writeAppFile(QStringLiteral("lang/en.mdb"), "this is no database").isEmpty());
        // The XML breaks off inside the second Bundle, after one complete Item. What was read
        // before the error is kept: all of CartView and the 提交 entry of the unclosed SideBar.
        writeXml(folders, QStringLiteral("en/a.xml"),
                 "<r><Bundle name=\"CartView\"><Item key=\"删除\" value=\"Delete\"/></Bundle>"
                 "<Bundle name=\"SideBar\"><Item key=\"提交\" value=\"Submit\"/><Item key=\"x\" "
                 "value=</r>");
        writeXml(folders, QStringLiteral("en/b.xml"), "not xml at all");
        // A link to a file that does not exist: the folder lists c.xml, but it cannot be opened.
        QVERIFY(QFile::link(folders.appFolder() + QStringLiteral("/nowhere.xml"),
                            folders.appFolder() + QStringLiteral("/i18n/en/c.xml")));
        // Comes after the broken files by name, so finding its text proves that loading went on
        // past them.
        writeXml(folders, QStringLiteral("en/d.xml"),
                 "<r><Bundle name=\"TasteBox\"><Item key=\"口味\" value=\"Taste\"/></Bundle></r>");
        loadFor(QStringLiteral("en"));

        QCOMPARE(t("CartView", "删除"), QStringLiteral("Delete"));
        QCOMPARE(t("SideBar", "提交"), QStringLiteral("Submit"));
        QCOMPARE(t("TasteBox", "口味"), QStringLiteral("Taste"));
    }

    void missingTranslationsLeaveKeysAndReloadStartsAfresh()
    {
        TempAppFolders folders;
        writeDatabase(folders, QStringLiteral("en"), {{"LoginView", "登陆中...", "Logging in..."}});
        loadFor(QStringLiteral("en"));
        QCOMPARE(t("LoginView", "登陆中..."), QStringLiteral("Logging in..."));

        // There is neither a database nor a bundle for zh_CN. The load still has to drop the
        // English tables, or the old texts would remain.
        loadFor(QStringLiteral("zh_CN"));
        QVERIFY(LabelUtil::tables().isEmpty());
        QCOMPARE(t("LoginView", "登陆中..."), QStringLiteral("登陆中..."));
        // SQLite by default creates a missing file when it opens one, so this makes sure that
        // looking for translations leaves no empty database behind.
        QVERIFY(!QFile::exists(folders.appFolder() + QStringLiteral("/lang/zh_CN.mdb")));
    }

    void theMissObserverHearsOnlyTheLookupsThatFallBack()
    {
        LabelUtil::tables() = {{QStringLiteral("LoginView"),
                                {{QStringLiteral("登陆中..."), QStringLiteral("Logging in...")},
                                 {QStringLiteral("空"), QString()}}}};
        QStringList missed;
        // The lambda refers to the local list missed, so the previous observer is put back before
        // that list goes out of scope.
        const LabelUtil::MissObserver before = LabelUtil::setMissObserver(
            [&missed](const QString &table, const QString &key) { missed << table + u':' + key; });
        QCOMPARE(t("LoginView", "登陆中..."), QStringLiteral("Logging in..."));
        // A key without its text, a table without the key, a table that is not there.
        QCOMPARE(t("LoginView", "空"), QStringLiteral("空"));
        // The fallback text gets its argument filled in, while the observer is told the raw key,
        // 密码{0}.
        QCOMPARE(t("LoginView", "密码{0}", {1}), QStringLiteral("密码1"));
        QCOMPARE(t("ConfigView", "保存"), QStringLiteral("保存"));
        LabelUtil::setMissObserver(before);
        // This lookup falls back too, but it comes after the observer was restored and must not
        // appear in missed.
        t("ConfigView", "取消");
        QCOMPARE(missed, (QStringList{"LoginView:空", "LoginView:密码{0}", "ConfigView:保存"}));
        LabelUtil::tables().clear();
    }

    void placeholders_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("expected");
        const QVariantList ab = {QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("first argument") << "{0}" << ab << "a";
        // Two arguments cover the numbers 0 and 1, so {2} stays as written while {1} becomes b.
        QTest::newRow("number beyond the arguments stays") << "{2}-{1}" << ab << "{2}-b";
        QTest::newRow("every occurrence") << "{0}{0}{1}" << ab << "aab";
        QTest::newRow("empty list leaves placeholders") << "{0}" << QVariantList() << "{0}";
        QTest::newRow("untranslated key in a known table")
            << "图片加载中...{0}" << QVariantList{QStringLiteral("3/10")} << "图片加载中...3/10";
        // Translation comes before filling: the key turns into Qty: {0}, and then {0} becomes 5.
        QTest::newRow("translated text is filled") << "数量:{0}" << QVariantList{5} << "Qty: 5";
        QTest::newRow("empty translation shows the key") << "空" << QVariantList() << "空";
        // What an argument brings in is never filled again.
        QTest::newRow("argument holding a later placeholder")
            << "{0}/{1}" << QVariantList{QStringLiteral("{1}"), QStringLiteral("b")} << "{1}/b";
        QTest::newRow("argument holding its own placeholder")
            << "[{0}]" << QVariantList{QStringLiteral("{0}")} << "[{0}]";
        // A leading zero, a blank, a minus or a missing closing brace makes it plain text. Of the
        // whole string, {1} alone is replaced.
        QTest::newRow("only the plain number counts")
            << "{01}{ 1}{1}{-0}{" << ab << "{01}{ 1}b{-0}{";
        // The inner {0} is replaced and the outer braces stay; doubling is no escape.
        QTest::newRow("brace pairs around a placeholder") << "{{0}}" << ab << "{a}";
    }

    void placeholders()
    {
        // The names and types fetched here must match the columns added in placeholders_data.
        QFETCH(QString, key);
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        LabelUtil::tables() = {{QStringLiteral("LoginView"),
                                {{QStringLiteral("数量:{0}"), QStringLiteral("Qty: {0}")},
                                 {QStringLiteral("空"), QString()}}}};
        QCOMPARE(LabelUtil::viewLabel(QStringLiteral("LoginView"), key, args), expected);
    }

    void sendStatusTextsFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fire now, Chinese") << "zh_CN" << 1 << "即起";
        QTest::newRow("hold, Chinese") << "zh_CN" << 3 << "叫起";
        QTest::newRow("fire now, English") << "en" << 1 << "Fire now";
        QTest::newRow("hold, English") << "en" << 3 << "Hold";
        // Status 0 has no text. QCOMPARE treats a null and an empty QString as equal, so either
        // would pass.
        QTest::newRow("unknown status") << "zh_CN" << 0 << "";
    }

    void sendStatusTextsFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(int, status);
        QFETCH(QString, expected);
        // Setting the locale is enough here; no translations are loaded for these texts.
        AppConfig::i()->locale = locale;
        QCOMPARE(LabelUtil::resSendStatus(status), expected);
    }
};

QTEST_GUILESS_MAIN(TestLabelUtil)
#include "tst_labelutil.moc"
