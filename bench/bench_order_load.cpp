// Many waiters at once: 200 clients on 127.0.0.1, each logged in once, each sending 100 orders
// one after another (a connection per order, as the tablet does), against orvanta-posd run as
// its own process on the demo restaurant in a real SQLite file (synchronous=FULL). Every
// answered order is then checked to be booked exactly once in the store. Figures: orders per
// second over the ordering, and the 50th and 99th percentile of an order's round trip.
//
// Every client comes from 127.0.0.1, so the run raises the server's per-peer limit (and its
// connection limit) through their options.
//
// The size of the server's write-ahead log is sampled during the ordering (wal_peak_mb) and
// afterwards, until it is back under 4 MiB or 10 s have passed (wal_after_mb, wal_after_s).
//
// ORVANTA_POSD names another server executable to run (an older build, to compare);
// ORVANTA_POSD_PRELOAD is put into the server's LD_PRELOAD only, to time it with another
// allocator without changing the clients' (e.g. /usr/lib/x86_64-linux-gnu/libjemalloc.so.2).

#include "BenchMain.h"
#include "PosDatabase.h"
#include "SeededPosd.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <limits>
#include <memory>
#include <vector>

namespace {
constexpr int clientCount = 200;
// At most 1000: replied() numbers orders as client index times 1000 plus the order's count, and
// from 1001 on two clients would share a number. The run makes 200 × 100 = 20,000 orders.
constexpr int ordersPerClient = 100;
// Must match the number of items orderRequest() puts in lines; the check at the end expects 20,000
// × 3 = 60,000 item ids.
constexpr int linesPerOrder = 3;

struct Waiter
{
    const char *code;
    const char *password;
};
constexpr Waiter waiters[] = {{"001", "1234"}, {"002", "5678"}, {"003", "3333"}, {"004", "4444"}};

// Fills the places from %1 up, %2 and %4 twice each. The name goes in first and unescaped, so it
// must hold neither XML markup nor a % followed by a digit, which a later arg() would replace.
QByteArray productItem(int id, const char *name, double quantity, double price)
{
    return QStringLiteral("<ProductItem><Name>%1</Name><ProductId>%2</ProductId><ProductCode>%2"
                          "</ProductCode><Quantity>%3</Quantity><Price>%4</Price><OrigPrice>%4"
                          "</OrigPrice><TasteDemand/><Method/><SendStatus>1</SendStatus><Flag>0"
                          "</Flag><Note/></ProductItem>")
        .arg(QString::fromUtf8(name))
        .arg(id)
        .arg(quantity)
        .arg(price)
        .toUtf8();
}

QByteArray loginRequest(const Waiter &waiter)
{
    return QByteArray("<PosRequest type=\"PdaLogin\" encoding=\"base64\" server_version=\"119\">"
                      "<RequestId>1</RequestId><Waiter>")
        + waiter.code + "</Waiter><Password>" + waiter.password + "</Password></PosRequest>"
        + QByteArray(1, '\0');
}

QByteArray orderRequest(const QString &requestId, const Waiter &waiter, const QString &table)
{
    static const QByteArray lines = productItem(2101, "宫保鸡丁", 1, 38)
        + productItem(2102, "麻婆豆腐", 1, 22) + productItem(6301, "可口可乐", 2, 6);
    return "<PosRequest type=\"PurchaseProducts\" encoding=\"base64\"><RequestId>"
        + requestId.toLatin1() + "</RequestId><Waiter>" + waiter.code + "</Waiter><TableNo>"
        + table.toUtf8() + "</TableNo><OpenTable>false</OpenTable><GuestQuantity>2"
        + "</GuestQuantity>" + lines + "</PosRequest>" + QByteArray(1, '\0');
}

// Text of the first element of that name, entities left as they are. A missing element and an
// empty one both give an empty string, and an opening tag with attributes is not found.
QString elementText(const QByteArray &reply, const char *name)
{
    const QByteArray open = QByteArray("<") + name + ">";
    const QByteArray close = QByteArray("</") + name + ">";
    const qsizetype start = reply.indexOf(open);
    if (start < 0)
        return QString();
    const qsizetype end = reply.indexOf(close, start);
    return QString::fromUtf8(reply.mid(start + open.size(), end - start - open.size()));
}

/// One waiter's tablet: logs in, then orders one order after another, one connection each.
class Client final : public QObject
{
public:
    // The clock is kept by reference and must outlive the client; all clients share it, so their
    // times can be compared. Waiters are dealt out in turn: client 5 gets waiters[5 % 4], code
    // 002.
    Client(int index, quint16 port, const QString &table, QElapsedTimer &clock)
        : m_index(index), m_port(port), m_table(table), m_clock(clock),
          m_waiter(waiters[index % std::size(waiters)])
    {
    }

    void start() { exchange(loginRequest(m_waiter)); }
    bool finished() const { return m_finished; }
    QString error;
    QStringList itemIds;
    std::vector<qint64> latenciesUs;
    qint64 firstOrderAt = -1;
    qint64 lastReplyAt = -1;

private:
    // Opens a new connection for the request and drops the earlier reply; the time is taken before
    // connecting, so a round trip includes the connection's setup.
    void exchange(const QByteArray &request)
    {
        m_sentAt = m_clock.nsecsElapsed() / 1000;
        m_reply.clear();
        m_socket = std::make_unique<QTcpSocket>();
        QTcpSocket *socket = m_socket.get();
        // The request is copied into the lambda: the caller's is a temporary, gone by the time the
        // socket connects.
        connect(socket, &QTcpSocket::connected, this,
                [socket, request] { socket->write(request); });
        // A reply may arrive in pieces and is complete at its zero byte. replied() deletes this
        // socket, so it is put off to the event loop instead of running inside the socket's own
        // signal.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            m_reply += socket->readAll();
            if (m_reply.contains('\0'))
                QTimer::singleShot(0, this, [this] { replied(); });
        });
        // A server that closes the connection after answering raises an error here too; with the
        // zero byte already in, that is no failure.
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
            if (!m_reply.contains('\0'))
                fail(QStringLiteral("connection: ") + socket->errorString());
        });
        socket->connectToHost(QStringLiteral("127.0.0.1"), m_port);
    }

    void replied()
    {
        m_socket.reset();
        const QByteArray reply = m_reply.left(m_reply.indexOf('\0'));
        if (!elementText(reply, "ResultCode").isEmpty()) {
            fail(QStringLiteral("refused: ") + elementText(reply, "ResultMessage"));
            return;
        }
        const qint64 now = m_clock.nsecsElapsed() / 1000;
        // m_sent is still 0 when the login's reply comes, so the login adds neither a latency nor
        // ids.
        if (m_sent > 0) {
            latenciesUs.push_back(now - m_sentAt);
            itemIds.append(elementText(reply, "ItemIds"));
            lastReplyAt = now;
        }
        if (m_sent == ordersPerClient) {
            m_finished = true;
            return;
        }
        if (firstOrderAt < 0)
            firstOrderAt = now;
        ++m_sent;
        // Twelve digits, different for every order of the run: client 7's third order is 7 × 1000
        // + 3, "000000007003". A repeated number could be answered from the server's record and
        // not be booked.
        const QString requestId =
            QStringLiteral("%1").arg(qint64(m_index) * 1000 + m_sent, 12, 10, QLatin1Char('0'));
        exchange(orderRequest(requestId, m_waiter, m_table));
    }

    void fail(const QString &why)
    {
        if (m_finished)
            return;
        error = why;
        m_finished = true;
        m_socket.release()->deleteLater();
    }

    int m_index;
    quint16 m_port;
    QString m_table;
    QElapsedTimer &m_clock;
    Waiter m_waiter;
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_reply;
    qint64 m_sentAt = 0;
    int m_sent = 0; ///< orders sent
    // Set after the last reply and after a failure alike, so waiting on finished() ends in both
    // cases; error tells them apart.
    bool m_finished = false;
};

int lineCount(const QString &file)
{
    PosDatabase db;
    return db.open(file, false)
        ? db.value(QStringLiteral("SELECT count(*) FROM product_bill_item")).toInt()
        : -1;
}

/// Tables an order can open a bill on: enabled, not under maintenance, not locked.
QStringList usableTables(const QString &file)
{
    QStringList tables;
    PosDatabase db;
    if (!db.open(file, false))
        return tables;
    for (int id = 1; id <= 64; ++id) {
        const QVariant number = db.value(QStringLiteral("SELECT table_no FROM res_table WHERE id "
                                                        "= ? AND is_disabled = 0 AND "
                                                        "res_maintain_id IS NULL AND "
                                                        "lock_waiter_id = 0"),
                                         {id});
        if (number.isValid())
            tables.append(number.toString());
    }
    return tables;
}

void BM_OrderLoad(benchmark::State &state)
{
    for (auto _ : state) {
        // Every client is 127.0.0.1: the server's shares per device must hold them all.
        const QString slots = QString::number(clientCount + 56);
        SeededPosd posd(
            QStringLiteral("demo"),
            {QStringLiteral("--max-per-peer"), slots, QStringLiteral("--max-connections"), slots});
        if (!posd.error().isEmpty()) {
            state.SkipWithError(qPrintable(posd.error()));
            return;
        }
        const QStringList tables = usableTables(posd.database());
        if (tables.isEmpty()) {
            state.SkipWithError("no usable table in the demo restaurant");
            return;
        }
        const int seededLines = lineCount(posd.database());
        QElapsedTimer clock;
        clock.start();
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < clientCount; ++i) {
            clients.push_back(
                std::make_unique<Client>(i, posd.port(), tables.at(i % tables.size()), clock));
            clients.back()->start();
        }
        const QString wal = posd.database() + QStringLiteral("-wal");
        qint64 walPeak = 0;
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            // A new QFileInfo each time, since one object keeps the size it first read; a missing
            // log counts as 0. A peak between two samples, 20 ms apart, goes unseen.
            walPeak = std::max(walPeak, QFileInfo(wal).size());
            // After 300 s the loop ends with clients unfinished, which the check of each client
            // below reports.
            if (std::all_of(clients.begin(), clients.end(),
                            [](const auto &client) { return client->finished(); })
                || clock.elapsed() > 300'000)
                loop.quit();
        });
        poll.start(20);
        loop.exec();
        const double serverCpu = posd.cpuSeconds();
        QElapsedTimer idle;
        idle.start();
        // The server must still be running here for its log to shrink, and the size is read before
        // stop(), as SQLite normally removes the log when the last connection closes.
        while (QFileInfo(wal).size() > 4 * 1024 * 1024 && idle.elapsed() < 10'000)
            QThread::msleep(50);
        const qint64 walAfter = QFileInfo(wal).size();
        const double walAfterSeconds = idle.elapsed() / 1000.0;
        posd.stop();

        std::vector<qint64> latencies;
        QStringList ids;
        qint64 firstOrder = std::numeric_limits<qint64>::max();
        qint64 lastReply = 0;
        for (const auto &client : clients) {
            if (!client->error.isEmpty() || !client->finished()) {
                state.SkipWithError(
                    qPrintable(QStringLiteral("a client failed: ") + client->error));
                return;
            }
            latencies.insert(latencies.end(), client->latenciesUs.begin(),
                             client->latenciesUs.end());
            // Three ids such as "501,502,503" become three entries. An order without ids still
            // gives one empty entry, so the total comes out too low.
            for (const QString &orderIds : client->itemIds)
                ids += orderIds.split(QLatin1Char(','));
            firstOrder = std::min(firstOrder, client->firstOrderAt);
            lastReply = std::max(lastReply, client->lastReplyAt);
        }

        // Booked exactly once: every answered line is in the store, no line twice, and the
        // store holds no order line the replies did not name.
        const int orders = clientCount * ordersPerClient;
        const QSet<QString> distinct(ids.begin(), ids.end());
        PosDatabase db;
        const bool opened = db.open(posd.database(), false);
        // The ids travel as one JSON array in a single parameter; 60,000 separate ones would
        // exceed SQLite's default limit on parameters.
        const int stored = opened
            ? db.value(
                    QStringLiteral("SELECT count(*) FROM product_bill_item WHERE "
                                   "id IN (SELECT value FROM json_each(?))"),
                    {QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(distinct.values()))
                                           .toJson(QJsonDocument::Compact))})
                  .toInt()
            : -1;
        const int booked = lineCount(posd.database()) - seededLines;
        // Each count catches another case: too few ids named, an id named twice, an id not in the
        // store, or a line no reply named. An order booked twice but answered once gives 60,003
        // booked against 60,000 ids.
        const bool once = ids.size() == orders * linesPerOrder && distinct.size() == ids.size()
            && stored == ids.size() && booked == ids.size();
        if (!once) {
            state.SkipWithError(qPrintable(QStringLiteral("not booked exactly once: %1 ids, %2 "
                                                          "distinct, %3 stored, %4 booked")
                                               .arg(ids.size())
                                               .arg(distinct.size())
                                               .arg(stored)
                                               .arg(booked)));
            return;
        }
        std::sort(latencies.begin(), latencies.end());
        // From the first order of any client to the last reply, in microseconds turned into
        // seconds; start-up, seeding and the wait on the log stay out.
        const double seconds = double(lastReply - firstOrder) / 1e6;
        state.SetIterationTime(seconds);
        state.counters["orders_per_s"] = orders / seconds;
        state.counters["p50_ms"] = latencies.at(latencies.size() / 2) / 1000.0;
        // Of 20,000 sorted latencies this is index 19,800, in microseconds, divided to
        // milliseconds; the median is index 10,000.
        state.counters["p99_ms"] = latencies.at(latencies.size() * 99 / 100) / 1000.0;
        state.counters["max_ms"] = latencies.back() / 1000.0;
        state.counters["booked_once"] = 1;
        state.counters["server_cpu_s"] = serverCpu;
        // Megabytes of 1,000,000 bytes, while the wait above ends at 4 MiB, so a log just within
        // it shows as 4.19.
        state.counters["wal_peak_mb"] = walPeak / 1e6;
        state.counters["wal_after_mb"] = walAfter / 1e6;
        state.counters["wal_after_s"] = walAfterSeconds;
    }
}
} // namespace

// Manual time makes the library use SetIterationTime() in place of the wall time of the loop,
// which includes starting the server; one iteration, since each starts and seeds a server anew.
BENCHMARK(BM_OrderLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
