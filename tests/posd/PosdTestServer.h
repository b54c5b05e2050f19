#pragma once

// The server under test, in-process on 127.0.0.1 with a port of its own and a database file in
// a temporary folder. Header-only: each posd test includes it.

#include "DemoSeeder.h"
#include "PosLog.h"
#include "PosSchema.h"
#include "PosServer.h"
#include "PosTestClient.h"
#include "TestPaths.h"
#include "TestSupport.h"
#include "amf/AmfTypes.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace PosdTest {
bool logInDemoWaiters(const QString &databaseFile);

/// Seeds the demo restaurant into <folder>/demo.db once and returns its path; tests copy it.
/// Its waiters are logged in on 127.0.0.1, as the tablets of these tests would have them before
/// the requests that name them.
inline QString seededDemo(const QString &folder, const QString &photoFolder = QString())
{
    const QString path = folder + QStringLiteral("/demo.db");
    {
        PosDatabase db;
        if (!db.open(path) || !PosSchema::ensure(db))
            return QString();
        bool seeded = false;
        QString error;
        if (!DemoSeeder::seedIfEmpty(db, TestPaths::sourceDir() + QStringLiteral("/data/demo"),
                                     photoFolder, &seeded, &error)
            || !seeded) {
            qWarning("seeding failed: %s", qPrintable(error));
            return QString();
        }
    }
    if (!logInDemoWaiters(path))
        return QString();
    PosDatabase db;
    if (!db.open(path, false))
        return QString();
    // The tests count the tokens their own logins issue.
    db.execScript(QStringLiteral("DELETE FROM login_token"));
    // One file to copy: the write-ahead log goes into the database.
    db.execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return path;
}

/// Keeps the server's log lines in memory while it lives (and out of the test output).
struct LogCapture
{
    LogCapture()
    {
        previous = PosLog::setSink([this](const QString &line) { lines.append(line); });
    }
    ~LogCapture() { PosLog::setSink(previous); }
    QStringList lines;
    PosLog::Sink previous;
};

class Server
{
public:
    /// A server on a copy of the given database file (or an empty store when it is empty).
    explicit Server(const QString &templateFile,
                    const std::function<void(PosdConfig &)> &adjust = {})
    {
        m_config.databaseFile = m_dir.path() + QStringLiteral("/posd.db");
        m_config.photoFolder = m_dir.path() + QStringLiteral("/photos");
        m_config.port = 0;
        if (!templateFile.isEmpty())
            QFile::copy(templateFile, m_config.databaseFile);
        if (adjust)
            adjust(m_config);
    }

    bool start()
    {
        m_server = std::make_unique<PosServer>(m_config);
        QString error;
        if (!m_server->start(&error)) {
            qWarning("server did not start: %s", qPrintable(error));
            return false;
        }
        return true;
    }
    /// Stops and destroys the server; start() makes a new one on the same file.
    void restart()
    {
        m_server.reset();
        QVERIFY(start());
    }

    quint16 port() const { return m_server->port(); }
    PosServer &server() { return *m_server; }
    PosdConfig &config() { return m_config; }
    QString folder() const { return m_dir.path(); }

    /// Logs the waiter in from 127.0.0.1, as a tablet does before the requests that name it.
    [[nodiscard]] bool logIn(const QString &waiter, const QString &password)
    {
        const RawReply reply = call(QStringLiteral("PdaLogin"),
                                    {{QStringLiteral("RequestId"), QStringLiteral("1")},
                                     {QStringLiteral("Waiter"), waiter},
                                     {QStringLiteral("Password"), password}});
        if (reply.failed())
            qWarning("%s did not log in: %s", qPrintable(waiter),
                     qPrintable(reply.resultMessage()));
        return !reply.failed();
    }
    /// Logs in every waiter of the demo restaurant.
    [[nodiscard]] bool logInDemoWaiters()
    {
        return logIn(QStringLiteral("001"), QStringLiteral("1234"))
            && logIn(QStringLiteral("002"), QStringLiteral("5678"))
            && logIn(QStringLiteral("003"), QStringLiteral("3333"))
            && logIn(QStringLiteral("004"), QStringLiteral("4444"));
    }

    RawReply call(const QString &type, const QList<std::pair<QString, QString>> &children = {},
                  const QList<std::pair<QString, QString>> &attributes = {})
    {
        return RawRequest::call(port(), RawRequest::document(type, children, attributes));
    }

    LogCapture log;

private:
    QTemporaryDir m_dir;
    PosdConfig m_config;
    std::unique_ptr<PosServer> m_server;
};

/// A server on a copy of the demo restaurant, seeded into a folder of its own. Made as a
/// member of a test and started in initTestCase; used through -> as the Server it holds.
class DemoServer
{
public:
    /// Seeds the demo (its photos into photoFolder when given) and starts a server on it,
    /// whose settings adjust may change; false, with a warning, when either fails.
    [[nodiscard]] bool start(const QString &photoFolder = QString(),
                             const std::function<void(PosdConfig &)> &adjust = {})
    {
        return startOn(
            [&photoFolder](const QString &folder) { return seededDemo(folder, photoFolder); },
            adjust);
    }
    /// As start, on the database seed writes into the folder it is given (its path, or ""
    /// when it failed): the demo with a test's own additions, say.
    [[nodiscard]] bool startOn(const std::function<QString(const QString &folder)> &seed,
                               const std::function<void(PosdConfig &)> &adjust = {})
    {
        const QString demo = seed(m_dir.path());
        if (demo.isEmpty()) {
            qWarning("the demo restaurant was not seeded");
            return false;
        }
        m_server = std::make_unique<Server>(demo, adjust);
        return m_server->start();
    }

    Server *operator->() const { return m_server.get(); }
    /// The folder the demo is seeded into, which lives as long as this.
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Server> m_server;
};

/// Logs every waiter of the demo restaurant in on 127.0.0.1, through a server of its own on
/// the file.
inline bool logInDemoWaiters(const QString &databaseFile)
{
    Server server{QString(),
                  [&databaseFile](PosdConfig &config) { config.databaseFile = databaseFile; }};
    return server.start() && server.logInDemoWaiters();
}

/// A member of a decoded payload object.
inline QVariant member(const QVariant &object, const QString &name)
{
    return Amf::toObject(object).value(name);
}
} // namespace PosdTest
