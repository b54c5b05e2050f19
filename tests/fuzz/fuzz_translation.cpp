// Feeds arbitrary bytes to the translation bundle reader as one file of the locale's
// translation folder, then looks up every key it gave. Whatever the file holds, the load ends,
// every table the reader kept answers its own keys, and filling placeholders puts each
// argument in once: for one argument the result is the text with every "{0}" replaced, and an
// argument that itself reads "{0}" is not filled in again.

#include "app/AppConfig.h"
#include "app/AppPaths.h"
#include "util/LabelUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void failWith(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz_translation: %s %s\n", what, qPrintable(detail.left(200)));
    std::abort();
}

struct Folder
{
    Folder()
    {
        if (!app.isValid() || !QDir(app.path()).mkpath(QStringLiteral("i18n/fz/sub")))
            failWith("cannot make the application folder", app.path());
        AppPaths::setAppFolder(app.path());
        AppConfig::i()->locale = QStringLiteral("fz");
        // A file named like a bundle of its own, so that a Bundle without a name has a table.
        file = app.filePath(QStringLiteral("i18n/fz/sub/LoginView.en.xml"));
    }
    // In memory where the system offers it: the file is written and read once an input.
    QTemporaryDir app{QDir(QStringLiteral("/dev/shm")).exists()
                          ? QStringLiteral("/dev/shm/fuzz_translation-XXXXXX")
                          : QDir::tempPath() + QStringLiteral("/fuzz_translation-XXXXXX")};
    QString file;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Folder folder;
    QFile out(folder.file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || out.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        failWith("cannot write the bundle", folder.file);
    out.close();

    LabelUtil::loadTranslations();
    const LabelUtil::Tables tables = LabelUtil::tables();
    const QString zero = QStringLiteral("{0}");
    const QString x = QStringLiteral("x");
    for (auto table = tables.cbegin(); table != tables.cend(); ++table) {
        for (auto entry = table->cbegin(); entry != table->cend(); ++entry) {
            const QString text = entry->isEmpty() ? entry.key() : *entry;
            if (LabelUtil::viewLabel(table.key(), entry.key()) != text)
                failWith("a table does not answer its own key", entry.key());
            if (LabelUtil::viewLabel(table.key(), entry.key(), {x})
                != QString(text).replace(zero, x))
                failWith("one argument not put in for every {0}", text);
            if (LabelUtil::viewLabel(table.key(), entry.key(), {zero}) != text)
                failWith("an argument filled in again", text);
        }
    }
    return 0;
}
