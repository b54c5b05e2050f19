// Every text key the application hands to its translation lookup has an English entry in the
// bundle of data/i18n/en, in the table the lookup asks (the caller's class), and the entry keeps
// the key's placeholders. The keys are found by reading the sources, so a new text without an
// English entry fails here instead of showing Chinese to an English-speaking waiter.

#include "TempAppFolders.h"
#include "TestPaths.h"
#include "app/AppConfig.h"
#include "app/AppPaths.h"
#include "util/LabelUtil.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {
// One text key found in the sources, together with the table its lookup asks.
struct KeyUse
{
    QString table;
    QString key;
    // File name and line of the call, such as LoginView.cpp:12; it serves only the failure text.
    QString where;
};

// Files whose lookups go to another class's table than their own name says.
QString tableOfFile(const QString &stem)
{
    static const QHash<QString, QString> tables = {
        {QStringLiteral("MenuSections"), QStringLiteral("MainMenuView")},
        {QStringLiteral("ShopCartBox"), QStringLiteral("RightEdgeBox")},
        {QStringLiteral("ProductPhotoSync"), QStringLiteral("LoginView")},
        {QStringLiteral("CatalogueLoader"), QStringLiteral("ServiceControl")},
    };
    // The prefix is tested before the map, so a stem that merely begins with ServiceControl shares
    // that one table.
    if (stem.startsWith(QLatin1String("ServiceControl")))
        return QStringLiteral("ServiceControl");
    // A stem without an entry is its own table: MenuSections gives MainMenuView, LoginView gives
    // LoginView.
    return tables.value(stem, stem);
}

// The arguments of the call whose "(" is at open, split at the commas outside brackets and
// string literals; empty when the call does not close.
QStringList arguments(const QString &text, qsizetype open)
{
    // For t(this, f(a, b), "x,y") the result is three arguments: this, f(a, b) and "x,y" with its
    // quotes. A call with nothing between its brackets gives one empty argument, so an empty list
    // always means an unclosed call.
    QStringList args;
    QString current;
    // Counts the brackets opened inside the call. The call's own bracket is not counted, so a
    // closing one met at depth 0 ends the call.
    int depth = 0;
    bool inString = false;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inString) {
            current += c;
            // A backslash takes the next character along with it, so an escaped quote does not end
            // the string.
            if (c == QLatin1Char('\\') && i + 1 < text.size())
                current += text.at(++i);
            else if (c == QLatin1Char('"'))
                inString = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            inString = true;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']')) {
            if (depth == 0) {
                args.append(current.trimmed());
                return args;
            }
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            // The continue keeps the separating comma out of both arguments; a comma at a greater
            // depth falls through and stays in the text.
            args.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    return {};
}

// Returns the keys in source order within each file, and fills screens with the classes that
// derive directly from ZembraView, which the test needs for keys of the base class.
QList<KeyUse> scanSources(QSet<QString> *screens)
{
    // Group 1 is the optional class before "::", group 2 the function. The word boundary keeps out
    // names that only end in t, such as insert(. The match ends right behind the bracket, so
    // capturedEnd() - 1 is where arguments() starts.
    static const QRegularExpression call(QStringLiteral("(?:(\\w+)::)?\\b(t|viewLabel)\\("));
    static const QRegularExpression literal(
        QStringLiteral("QStringLiteral\\(\"((?:[^\"\\\\]|\\\\.)*)\"\\)"));
    static const QRegularExpression screen(
        QStringLiteral("class\\s+(\\w+)\\s+(?:final\\s+)?:\\s*public\\s+ZembraView\\b"));
    static const QRegularExpression tableConstant(QStringLiteral(
        "static\\s+inline\\s+const\\s+QString\\s+(\\w+)\\s*=\\s*QStringLiteral\\(\"(\\w+)\"\\)"));
    // Keyed by file base name plus constant name, so that constants of the same name in two
    // headers stay apart.
    QHash<QString, QString> namedTables;
    QList<KeyUse> uses;
    for (const char *root : {"src/core", "src/ui"}) {
        QDirIterator files(TestPaths::sourceDir() + QLatin1Char('/') + QLatin1String(root),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QFileInfo file(files.next());
            QFile source(file.filePath());
            if (!source.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(source.readAll());
            for (auto m = screen.globalMatch(text); m.hasNext();)
                screens->insert(m.next().captured(1));
            // The header beside the source is read even while a .cpp is scanned, because the
            // constants must be known before the calls below are resolved. Without a header the
            // text is empty and adds none.
            QFile header(file.path() + QLatin1Char('/') + file.completeBaseName()
                         + QLatin1String(".h"));
            const QString declarations =
                header.open(QIODevice::ReadOnly) ? QString::fromUtf8(header.readAll()) : QString();
            for (auto m = tableConstant.globalMatch(declarations); m.hasNext();) {
                const QRegularExpressionMatch found = m.next();
                namedTables.insert(file.completeBaseName() + found.captured(1), found.captured(2));
            }
            const QString fileTable = tableOfFile(file.completeBaseName());
            for (auto m = call.globalMatch(text); m.hasNext();) {
                const QRegularExpressionMatch found = m.next();
                const QStringList args = arguments(text, found.capturedEnd() - 1);
                if (args.isEmpty())
                    continue;
                const bool lookup = found.captured(2) == QLatin1String("viewLabel");
                const bool withCaller = !lookup && args.first() == QLatin1String("this");
                // viewLabel takes the table first and the key second; t takes the key first unless
                // its first argument is this. So t(this, key) gives 1 and t(key) gives 0.
                const qsizetype keyArg = lookup || withCaller ? 1 : 0;
                if (keyArg >= args.size())
                    continue;
                const QString scope = found.captured(1);
                QString table = fileTable;
                // A core class that looks up texts for a screen names that screen's table in
                // a constant of its header ("className = QStringLiteral("TasteBox")").
                if (lookup && namedTables.contains(file.completeBaseName() + args.first()))
                    table = namedTables.value(file.completeBaseName() + args.first());
                // A call qualified with another class asks that class's table, whatever file it
                // stands in. ViewLabel and LabelUtil only provide the lookup, so they leave the
                // table as chosen above.
                if (!scope.isEmpty() && scope != QLatin1String("ViewLabel")
                    && scope != QLatin1String("LabelUtil"))
                    table = tableOfFile(scope);
                const int line = int(text.left(found.capturedStart()).count(QLatin1Char('\n'))) + 1;
                // Each literal in the key argument counts, so a key chosen by a condition between
                // two literals gives two uses. A key passed in a variable gives none.
                for (auto k = literal.globalMatch(args.at(keyArg)); k.hasNext();)
                    uses.append({table, k.next().captured(1),
                                 file.fileName() + QLatin1Char(':') + QString::number(line)});
            }
        }
    }
    return uses;
}

// A set, so order and repeats do not matter: "{0} of {1}" matches "{1}: {0}", but not "{0}".
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{\\d+\\}"));
    QSet<QString> found;
    for (auto m = placeholder.globalMatch(text); m.hasNext();)
        found.insert(m.next().captured());
    return found;
}
} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyKeyHasAnEnglishEntry()
    {
        TempAppFolders folders;
        AppPaths::setAppFolder(AppPaths::defaultAppFolder());
        // The language has to be chosen before the tables are loaded, as the comparison below is
        // against the English entries.
        AppConfig::i()->locale = QStringLiteral("en");
        LabelUtil::loadTranslations();

        QSet<QString> screens;
        const QList<KeyUse> uses = scanSources(&screens);
        // The scan itself must find the texts it is meant to guard.
        QVERIFY(uses.size() > 40);
        QVERIFY(screens.contains(QStringLiteral("LoginView")));

        QStringList missing;
        QStringList broken;
        for (const KeyUse &use : uses) {
            // The screen base translates in the table of the screen it runs for.
            const QStringList tables = use.table == QLatin1String("ZembraView")
                ? QStringList(screens.cbegin(), screens.cend())
                : QStringList{use.table};
            for (const QString &table : tables) {
                // value() gives an empty result for an unknown table as well as for an unknown
                // key, so both are reported as missing.
                const QString english = LabelUtil::tables().value(table).value(use.key);
                if (english.isEmpty())
                    missing.append(QStringLiteral("%1 \"%2\" (%3)").arg(table, use.key, use.where));
                else if (placeholders(english) != placeholders(use.key))
                    broken.append(
                        QStringLiteral("%1 \"%2\" -> \"%3\"").arg(table, use.key, english));
            }
        }
        missing.removeDuplicates();
        // Both lists are printed before the first check, since a failing QVERIFY leaves the
        // function at once and would hide the rest.
        if (!missing.isEmpty())
            qWarning("no English entry for:\n%s", qPrintable(missing.join(QLatin1Char('\n'))));
        if (!broken.isEmpty())
            qWarning("placeholders differ:\n%s", qPrintable(broken.join(QLatin1Char('\n'))));
        QVERIFY(missing.isEmpty());
        QVERIFY(broken.isEmpty());
        AppPaths::setAppFolder(QString());
    }
};

// The test needs no window, so it runs on a plain QCoreApplication.
QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
