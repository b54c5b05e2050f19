// Feeds arbitrary bytes to the server as one connection would: the framing up to the zero byte,
// the request parser and the dispatch to every handler, against the demo restaurant in memory.
// Each input runs inside a transaction that is rolled back, so inputs do not pile up: the
// live heap stays near 26 MB over hundreds of thousands of inputs, and what grew in long runs
// was the sanitizer's quarantine (see FuzzOptions.cpp). Rebuilding the server every few
// thousand inputs was measured too: it halves the speed and keeps more memory, not less.
// ORVANTA_FUZZ_VERBOSE=1 prints the type and outcome of every request (to check seeds).

#include "DemoSeeder.h"
#include "DeviceKey.h"
#include "PosDatabase.h"
#include "PosSchema.h"
#include "RequestDispatcher.h"
#include "RequestFrame.h"
#include "RequestView.h"

#include <QFileInfo>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
/// The demo restaurant in the build folder's application folder (two folders above the fuzz
/// target's). The fuzzer has no QCoreApplication to ask where the program lies.
QString demoFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()
        + QStringLiteral("/../../share/orvanta/demo");
}

struct Store
{
    Store()
    {
        bool seeded = false;
        QString error;
        if (!db.open(QStringLiteral(":memory:")) || !PosSchema::ensure(db)
            || !DemoSeeder::seedIfEmpty(db, demoFolder(), QString(), &seeded, &error)) {
            std::fprintf(stderr, "cannot seed the demo store: %s %s\n", qPrintable(db.error()),
                         qPrintable(error));
            std::abort();
        }
        config.photoFolder = demoFolder() + QStringLiteral("/no-photos");
        // Every waiter logged in on the fuzzer's device, so that requests naming one reach
        // their handlers instead of stopping at the login check.
        db.exec(QStringLiteral("INSERT INTO device_login (device, waiter_id, expires_at) "
                               "SELECT ?, id, '9999-12-31 23:59:59' FROM res_waiter"),
                {device()});
    }
    static QString device() { return deviceKey(QHostAddress(QHostAddress::LocalHost)); }
    PosDatabase db;
    PosdConfig config;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Store store;
    static RequestDispatcher dispatcher(store.db, store.config);

    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first byte picks where the stream is cut into two reads, as a socket may deliver it.
    RequestFrame frame(64 * 1024);
    const qsizetype cut =
        bytes.isEmpty() ? 0 : qsizetype(static_cast<uint8_t>(bytes.at(0))) % (bytes.size() + 1);
    frame.feed(bytes.left(cut));
    frame.feed(bytes.mid(cut));
    if (frame.state() != RequestFrame::State::Complete)
        return 0;

    QString error;
    if (const auto view = RequestView::parse(frame.document(), &error)) {
        // Every reader of request values must cope with whatever the text holds.
        for (const RequestElement &element : view->root().children) {
            RequestValue::toNumber(element.text);
            RequestValue::toInt(element.text);
            RequestValue::toBool(element.text);
        }
    }

    store.db.execScript(QStringLiteral("BEGIN"));
    const RequestOutcome outcome =
        dispatcher.handle(RequestDispatcher::parse(frame.document()), Store::device());
    store.db.execScript(QStringLiteral("ROLLBACK"));
    if (outcome.reply.isEmpty())
        std::abort(); // every request gets an answer
    static const bool verbose = qEnvironmentVariableIsSet("ORVANTA_FUZZ_VERBOSE");
    if (verbose)
        std::fprintf(stderr, "%s %s %s\n", qPrintable(outcome.type), qPrintable(outcome.code),
                     qPrintable(outcome.message));
    return 0;
}
