/*
 * Drives ProductPhotoSync against a scripted server and checks which requests arrive in what
 * order, which files appear and which signals are sent. A test gets fresh folders from init, then
 * queues answers, sets the catalogue and starts the sync. Queued answers must follow the order of
 * the requests, which setMaxInFlight(1) makes predictable: the photos of all products first, then
 * the thumbnails. AppConfig, ServiceControl, ModelLocator and LabelUtil hold state that outlives a
 * test, which is why init sets and cleanup clears part of it.
 */
#include "ScriptedPeer.h"
#include "TempAppFolders.h"
#include "TestSupport.h"
#include "app/AppConfig.h"
#include "app/ModelLocator.h"
#include "model/ProductModel.h"
#include "service/ProductPhotoSync.h"
#include "service/ServiceControl.h"
#include "util/ImagePool.h"
#include "util/LabelUtil.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <optional>

namespace {
using Answer = ScriptedPeer::Answer;

// The defaults describe a product whose pictures are fetched, so a test names just the code unless
// it wants one left out.
struct Product
{
    QString code;
    bool disabled = false;
    bool bookable = true;
};

// Makes the list the current catalogue, with ids counted from 1 in list order. The models are
// children of one owner handed over with them, so deleting that object deletes them all.
void useCatalogue(const QList<Product> &products)
{
    auto *owner = new QObject;
    QHash<int, ProductModel *> byId;
    QList<ProductModel *> list;
    int id = 0;
    for (const Product &product : products) {
        auto *made = new ProductModel(owner);
        made->id = ++id;
        made->code = product.code;
        made->is_disabled = product.disabled;
        made->web_bookable = product.bookable;
        byId.insert(made->id, made);
        list.append(made);
    }
    ModelLocator::i()->setProducts(byId, list, owner);
}

// The picture may be any bytes: the sync writes what it decodes without checking that it is an
// image, which lets tests use texts such as pA as files.
QByteArray photoReply(const QByteArray &picture)
{
    return "<PosResponse><Content>" + picture.toBase64() + "</Content></PosResponse>";
}

QByteArray pngOfWidth(int width)
{
    QImage image(width, 1, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A file that cannot be opened gives a marker instead of an empty array, so a missing file is not
// mistaken for an empty one and shows in the failure message.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

/// The codes and kinds the peer was asked for, as "A" (photo) and "A~" (thumbnail).
QStringList asked(const ScriptedPeer &peer)
{
    QStringList codes;
    for (int i = 0; i < peer.requests().size(); ++i) {
        const QString document = peer.document(i);
        // 13 is the length of the opening tag, so start is the first character of the code, which
        // runs up to the closing tag.
        const qsizetype start = document.indexOf(u"<ProductCode>") + 13;
        const QString code = document.mid(start, document.indexOf(u"</ProductCode>") - start);
        codes << code + (document.contains(u"<thumb>true</thumb>") ? u"~"_qs : QString());
    }
    return codes;
}
} // namespace

class TestProductPhotoSync : public QObject
{
    Q_OBJECT
private:
    // Held in an optional so that init can build new folders for each test and cleanup can destroy
    // them while the test object lives on.
    std::optional<TempAppFolders> m_folders;
    QString m_photos, m_thumbs;

    QString photo(const QString &code) const { return m_photos + code + u".jpg"_qs; }
    QString thumb(const QString &code) const { return m_thumbs + code + u".jpg"_qs; }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so no picture or completion
    // mark of an earlier one makes the sync skip work.
    void init()
    {
        m_folders.emplace();
        QVERIFY(m_folders->isValid());
        m_photos = m_folders->cacheFolder() + u"/orvanta/photos/"_qs;
        m_thumbs = m_folders->cacheFolder() + u"/orvanta/thumbs/"_qs;
        AppConfig::i()->dishPhotoPath = m_photos;
        AppConfig::i()->dishPhotoThumbPath = m_thumbs;
    }

    void cleanup()
    {
        // The label must go, as other tests compare with the untranslated text.
        LabelUtil::tables().remove(u"LoginView"_qs);
        useCatalogue({});
        m_folders.reset();
    }

    void fetchesEveryPhotoBeforeTheThumbnails()
    {
        // The request id is this moment as two digits each of year, month, day, hour, minute and
        // second: 260102030405.
        FixedClock clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        // A translation for the photo text alone; the {0} in it takes the count, such as 1/3. The
        // thumbnail text has no entry and appears as it is.
        LabelUtil::tables()[u"LoginView"_qs][u"图片加载中...{0}"_qs] = u"Photos {0}"_qs;
        ScriptedPeer peer;
        peer.serve();
        for (const char *picture : {"pA", "pB", "pC", "tA", "tB", "tC"})
            peer.enqueue(Answer::reply(photoReply(picture)));
        // Three of the six qualify: the one without a code, the disabled X and the Y that is not
        // bookable are left out and not counted.
        useCatalogue({{u"A"_qs},
                      {QString()},
                      {u"X"_qs, true},
                      {u"B"_qs},
                      {u"Y"_qs, false, false},
                      {u"C"_qs}});
        ProductPhotoSync sync;
        sync.setMaxInFlight(1); // the peer answers in the order requests arrive
        QSignalSpy progress(&sync, &ProductPhotoSync::progress);
        QSignalSpy finished(&sync, &ProductPhotoSync::finished);
        sync.start();
        QCOMPARE(sync.length(), 3);
        QTRY_COMPARE(finished.size(), 1);

        QCOMPARE(asked(peer),
                 QStringList({u"A"_qs, u"B"_qs, u"C"_qs, u"A~"_qs, u"B~"_qs, u"C~"_qs}));
        QCOMPARE(peer.document(0),
                 u"<PosRequest type=\"SyncProductPhoto\">\n"
                 "  <RequestId>260102030405</RequestId>\n"
                 "  <ProductCode>A</ProductCode>\n"
                 "  <thumb>false</thumb>\n"
                 "</PosRequest>"_qs);
        QStringList texts;
        for (const QList<QVariant> &signal : progress)
            texts << signal.at(0).toString();
        QCOMPARE(
            texts,
            QStringList({u"Photos 1/3"_qs, u"Photos 2/3"_qs, u"Photos 3/3"_qs,
                         u"缩略图加载中..."_qs, u"缩略图加载中..."_qs, u"缩略图加载中..."_qs}));
        QCOMPARE(fileBytes(photo(u"B"_qs)), QByteArray("pB"));
        QCOMPARE(fileBytes(thumb(u"C"_qs)), QByteArray("tC"));
        QVERIFY(!sync.isRunning());
    }

    void fetchesNothingOnceASyncHasCompleted()
    {
        ScriptedPeer peer;
        peer.serve();
        useCatalogue({{u"A"_qs}});
        // QFile::open creates no folders, so the one for the mark must be made first.
        QVERIFY(QDir().mkpath(m_folders->cacheFolder() + u"/orvanta"_qs));
        QFile mark(m_folders->cacheFolder() + u"/orvanta/"_qs
                   + QLatin1String(ProductPhotoSync::COMPLETE_MARK));
        QVERIFY(mark.open(QIODevice::WriteOnly));
        mark.close();
        ProductPhotoSync sync;
        QSignalSpy progress(&sync, &ProductPhotoSync::progress);
        QSignalSpy finished(&sync, &ProductPhotoSync::finished);
        sync.start();
        QCOMPARE(finished.size(), 1); // at once, before start returns
        QCOMPARE(progress.size(), 0);
        // Gives a request sent by mistake time to arrive before its absence is checked.
        QTest::qWait(50);
        QVERIFY(peer.requests().isEmpty());
    }

    void aStalledServerEndsTheSyncAndTheNextOneFetchesWhatIsMissing()
    {
        const QString mark = m_folders->cacheFolder() + u"/orvanta/"_qs
            + QLatin1String(ProductPhotoSync::COMPLETE_MARK);
        // The deadline belongs to a shared object, so the old value is kept and put back at the
        // end.
        const int deadline = ServiceControl::i()->replyTimeout();
        ServiceControl::i()->setReplyTimeout(300);
        useCatalogue({{u"A"_qs}, {u"B"_qs}});
        {
            ScriptedPeer peer;
            peer.serve();
            peer.enqueue(Answer::reply(photoReply("pA")));
            // The request for B is taken and left unanswered until the shortened deadline passes;
            // unlike a closed connection, this ends the whole sync.
            peer.enqueue(Answer::hold());
            ProductPhotoSync sync;
            sync.setMaxInFlight(1);
            QSignalSpy finished(&sync, &ProductPhotoSync::finished);
            QSignalSpy gaveUp(&sync, &ProductPhotoSync::gaveUp);
            sync.start();
            QTRY_COMPARE(gaveUp.size(), 1);
            QCOMPARE(finished.size(), 0);
            QVERIFY(!sync.isRunning());
            QCOMPARE(fileBytes(photo(u"A"_qs)), QByteArray("pA")); // what came stays
            // Without the mark the next sync does not take the work as done.
            QVERIFY(!QFile::exists(mark));
        }
        ScriptedPeer peer;
        peer.serve();
        // The photo of A is on disk already; its thumbnail is not, as the first sync stopped
        // before any thumbnail.
        for (const char *picture : {"pB", "tA", "tB"})
            peer.enqueue(Answer::reply(photoReply(picture)));
        ProductPhotoSync sync;
        sync.setMaxInFlight(1);
        QSignalSpy finished(&sync, &ProductPhotoSync::finished);
        sync.start();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(asked(peer), QStringList({u"B"_qs, u"A~"_qs, u"B~"_qs}));
        QVERIFY(QFile::exists(mark));
        ServiceControl::i()->setReplyTimeout(deadline);
    }

    void passesOverProducts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("reply"); // empty: the product must get no request
        // With the file name appended, this code would lead to x.jpg one folder above the photos,
        // the place the test looks at in the end.
        QTest::newRow("code climbing out of the folder") << u"../x"_qs << QByteArray();
        QTest::newRow("code naming a subfolder") << u"a/b"_qs << QByteArray();
        QTest::newRow("absolute code") << u"/tmp/x"_qs << QByteArray();
        QTest::newRow("backslash") << u"a\\b"_qs << QByteArray();
        QTest::newRow("only dots") << u".."_qs << QByteArray();
        QTest::newRow("no Content") << u"N"_qs << QByteArray("<PosResponse/>");
        QTest::newRow("empty Content") << u"N"_qs << QByteArray("<R><Content></Content></R>");
        // A refusal by the server skips the product silently: the test also requires that no toast
        // appears.
        QTest::newRow("failure reply") << u"N"_qs
                                       << QByteArray("<R><ResultCode>1</ResultCode>"
                                                     "<ResultMessage>no</ResultMessage></R>");
        QTest::newRow("reply that is no document") << u"N"_qs << QByteArray("<R><Content>");
    }

    void passesOverProducts()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, reply);
        ToastRecorder toasts;
        ScriptedPeer peer;
        peer.serve();
        const bool requested = !reply.isEmpty();
        // The queue follows the order of requests: this product's photo, G's photo, then the two
        // thumbnails. Where the code must get no request nothing is queued for it, since G would
        // otherwise receive the wrong answer.
        if (requested)
            peer.enqueue(Answer::reply(reply));
        peer.enqueue(Answer::reply(photoReply("pG")));
        if (requested)
            peer.enqueue(Answer::reply(reply));
        peer.enqueue(Answer::reply(photoReply("tG")));
        useCatalogue({{code}, {u"G"_qs}});
        ProductPhotoSync sync;
        sync.setMaxInFlight(1);
        QSignalSpy progress(&sync, &ProductPhotoSync::progress);
        QSignalSpy finished(&sync, &ProductPhotoSync::finished);
        sync.start();
        QTRY_COMPARE(finished.size(), 1);
        // A reply without a picture is not asked for again: the code appears once per kind.
        const QStringList expected = requested
            ? QStringList({code, u"G"_qs, code + u"~"_qs, u"G~"_qs})
            : QStringList({u"G"_qs, u"G~"_qs});
        QCOMPARE(asked(peer), expected);
        QCOMPARE(progress.size(), 4); // the count still advances over the passed-over product
        QCOMPARE(fileBytes(photo(u"G"_qs)), QByteArray("pG"));
        QCOMPARE(fileBytes(thumb(u"G"_qs)), QByteArray("tG"));
        QCOMPARE(QDir(m_photos).entryList(QDir::Files), QStringList({u"G.jpg"_qs}));
        QCOMPARE(QDir(m_thumbs).entryList(QDir::Files), QStringList({u"G.jpg"_qs}));
        QVERIFY(!QFile::exists(m_folders->cacheFolder() + u"/orvanta/x.jpg"_qs));
        QVERIFY(toasts.messages.isEmpty());
    }

    void skipsAPictureThatIsThere()
    {
        ScriptedPeer peer;
        peer.serve();
        // A has no photo answer queued; having its photo does not spare it the thumbnail, as the
        // two are looked for in different folders.
        for (const char *picture : {"pB", "tA", "tB"})
            peer.enqueue(Answer::reply(photoReply(picture)));
        useCatalogue({{u"A"_qs}, {u"B"_qs}});
        QDir().mkpath(m_photos);
        QFile file(photo(u"A"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        ProductPhotoSync sync;
        sync.setMaxInFlight(1);
        QSignalSpy progress(&sync, &ProductPhotoSync::progress);
        QSignalSpy finished(&sync, &ProductPhotoSync::finished);
        sync.start();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(asked(peer), QStringList({u"B"_qs, u"A~"_qs, u"B~"_qs}));
        // The count still advances over the picture that was there.
        QCOMPARE(progress.at(0).at(0).toString(), u"图片加载中...1/2"_qs);
        QCOMPARE(progress.at(1).at(0).toString(), u"图片加载中...2/2"_qs);
        QCOMPARE(fileBytes(photo(u"A"_qs)), QByteArray("old"));
    }

    void retriesAFailedConnectionAFewTimes_data()
    {
        QTest::addColumn<int>("drops"); // connections closed without a reply, in a row
        QTest::addColumn<bool>("fetched");
        QTest::newRow("two drops, then the photo") << 2 << true;
        QTest::newRow("three drops: passed over") << 3 << false;
    }

    void retriesAFailedConnectionAFewTimes()
    {
        QFETCH(int, drops);
        QFETCH(bool, fetched);
        ScriptedPeer peer;
        peer.serve();
        for (int i = 0; i < drops; ++i)
            peer.enqueue(Answer::close());
        if (fetched)
            peer.enqueue(Answer::reply(photoReply("pA")));
        for (const char *picture : {"pB", "tA", "tB"})
            peer.enqueue(Answer::reply(photoReply(picture)));
        useCatalogue({{u"A"_qs}, {u"B"_qs}});
        ProductPhotoSync sync;
        sync.setMaxInFlight(1);
        QSignalSpy finished(&sync, &ProductPhotoSync::finished);
        sync.start();
        QTRY_COMPARE(finished.size(), 1);
        // Both rows come to three requests for A: two drops and a success, or three drops.
        QStringList expected(fetched ? drops + 1 : drops, u"A"_qs);
        expected << u"B"_qs << u"A~"_qs << u"B~"_qs;
        QCOMPARE(asked(peer), expected);
        QCOMPARE(QFile::exists(photo(u"A"_qs)), fetched);
        // Giving up on a photo does not affect the thumbnail of the same product.
        QCOMPARE(fileBytes(thumb(u"A"_qs)), QByteArray("tA"));
    }

    void endsWithAServerThatCannotBeReached_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("nothing listens") << u"absent"_qs;
        QTest::newRow("every reply growing beyond the bound") << u"oversized"_qs;
        // Cut to 16 bits, the port would reach the server that answers with a picture.
        QTest::newRow("port beyond 65535") << u"wrapped"_qs;
    }

    void endsWithAServerThatCannotBeReached()
    {
        QFETCH(QString, server);
        ScriptedPeer peer;
        peer.serve();
        if (server == u"oversized") {
            // Photo and thumbnail are each tried MAX_FAILURES times, and each attempt uses up an
            // answer.
            for (int i = 0; i < 2 * ProductPhotoSync::MAX_FAILURES; ++i)
                peer.enqueue(Answer::raw(QByteArray(200, 'x'))); // and no end
        } else if (server == u"wrapped") {
            for (int i = 0; i < 2 * ProductPhotoSync::MAX_FAILURES; ++i)
                peer.enqueue(Answer::reply("<R><Content>" + QByteArray("jpeg").toBase64()
                                           + "</Content></R>"));
            // Adding 65536 leaves the low 16 bits unchanged: 50000 would become 115536, which cut
            // to 16 bits is 50000 again.
            AppConfig::i()->port = peer.port() + 65536;
        } else {
            AppConfig::i()->port = unusedLocalPort();
        }
        useCatalogue({{u"A"_qs}});
        ProductPhotoSync sync;
        sync.setMaxReplySize(100);
        QSignalSpy progress(&sync, &ProductPhotoSync::progress);
        QSignalSpy finished(&sync, &ProductPhotoSync::finished);
        sync.start();
        // An unreachable server still ends in finished: failed attempts pass the product over,
        // while a reply that stalls leads to gaveUp.
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(progress.size(), 2); // the photo and the thumbnail, each passed over once
        QCOMPARE(peer.requests().size(),
                 server == u"oversized" ? 2 * ProductPhotoSync::MAX_FAILURES : 0);
        QVERIFY(!QFile::exists(photo(u"A"_qs)));
        QVERIFY(!QFile::exists(thumb(u"A"_qs)));
    }

    void tellsTheImagePoolToLoadTheNewPicture()
    {
        // The pool still holds the picture of an earlier file at the same place.
        QDir().mkpath(m_folders->cacheFolder() + u"/earlier"_qs);
        const QString earlier = m_folders->cacheFolder() + u"/earlier/"_qs;
        QFile old(earlier + u"A.jpg"_qs);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(pngOfWidth(4));
        old.close();
        AppConfig::i()->dishPhotoPath = earlier;
        ImagePool *pool = ImagePool::getInstance();
        pool->clear(earlier + u"A.jpg"_qs);
        pool->load(earlier + u"A.jpg"_qs);
        QTRY_COMPARE(pool->getImage(earlier + u"A.jpg"_qs).width(), 4);
        // With the file still there the sync would skip A and fetch no new photo.
        QVERIFY(QFile::remove(earlier + u"A.jpg"_qs));

        ScriptedPeer peer;
        peer.serve();
        peer.enqueue(Answer::reply(photoReply(pngOfWidth(9))));
        peer.enqueue(Answer::reply(photoReply("thumb")));
        useCatalogue({{u"A"_qs}});
        ProductPhotoSync sync;
        QSignalSpy finished(&sync, &ProductPhotoSync::finished);
        sync.start();
        QTRY_COMPARE(finished.size(), 1);
        // A thumbnail nobody has shown is not decoded for nothing.
        QVERIFY(!pool->contains(thumb(u"A"_qs)));
        QVERIFY(!pool->queue().contains(thumb(u"A"_qs)));
        // The new picture may be decoded after finished, so the test waits for the width to go
        // from 4 to 9.
        QTRY_COMPARE(pool->getImage(earlier + u"A.jpg"_qs).width(), 9);
    }

    void mayBeDeletedByItsListener()
    {
        // The login screen that owns the sync goes away when the main menu is pushed.
        ScriptedPeer peer;
        peer.serve();
        peer.enqueue(Answer::reply(photoReply("pA")));
        peer.enqueue(Answer::reply(photoReply("tA")));
        useCatalogue({{u"A"_qs}});
        QPointer<ProductPhotoSync> sync = new ProductPhotoSync;
        // The sync is deleted while it is still sending finished, so it must not touch its own
        // members after that signal. The QPointer turns null by itself, which is what the test
        // waits for.
        connect(sync, &ProductPhotoSync::finished, sync, [&sync] { delete sync; });
        sync->start();
        QTRY_VERIFY(sync.isNull());
        QCOMPARE(fileBytes(thumb(u"A"_qs)), QByteArray("tA"));
    }

    void cancelStopsTheSync()
    {
        ScriptedPeer peer;
        peer.serve();
        useCatalogue({{u"A"_qs}, {u"B"_qs}});
        ProductPhotoSync sync;
        QSignalSpy finished(&sync, &ProductPhotoSync::finished);
        sync.start();
        // Two requests wait at once, so the default limit is at least 2.
        QTRY_COMPARE(peer.requests().size(), 2); // both held
        sync.cancel();
        QVERIFY(!sync.isRunning());
        QCOMPARE(sync.inFlight(), 0);
        // Answers for the cancelled requests come after the cancel; they must write no file and
        // start no further request.
        peer.answer(0, Answer::reply(photoReply("pA")));
        peer.answer(1, Answer::reply(photoReply("pB")));
        QTest::qWait(100);
        QCOMPARE(peer.requests().size(), 2);
        QCOMPARE(finished.size(), 0);
        QVERIFY(QDir(m_photos).entryList(QDir::Files).isEmpty());

        // A sync started anew runs from the start.
        for (const char *picture : {"pA", "pB", "tA", "tB"})
            peer.enqueue(Answer::reply(photoReply(picture)));
        sync.setMaxInFlight(1);
        sync.start();
        QTRY_COMPARE(finished.size(), 1);
        // The first two requests belong to the cancelled run. A and B are asked for again because
        // no file of theirs was written.
        QCOMPARE(asked(peer).mid(2), QStringList({u"A"_qs, u"B"_qs, u"A~"_qs, u"B~"_qs}));
    }

    void keepsAtMostTheLimitInFlight_data()
    {
        QTest::addColumn<int>("limit");
        QTest::newRow("one at a time") << 1;
        QTest::newRow("three") << 3;
        QTest::newRow("more than there are products") << 16;
    }

    void keepsAtMostTheLimitInFlight()
    {
        QFETCH(int, limit);
        constexpr int products = 10;
        ScriptedPeer peer; // holds every request until answered below
        peer.serve();
        QList<Product> catalogue;
        for (int i = 0; i < products; ++i)
            catalogue.append({QString(QChar(u'A' + i))});
        useCatalogue(catalogue);
        ProductPhotoSync sync;
        sync.setMaxInFlight(limit);
        QStringList texts;
        int mostInFlight = 0;
        // Sampled inside the signal, so the text and done are compared as a listener sees them at
        // that moment.
        connect(&sync, &ProductPhotoSync::progress, this, [&](const QString &text) {
            texts << text + u' ' + QString::number(sync.done());
            mostInFlight = qMax(mostInFlight, sync.inFlight());
        });
        QSignalSpy finished(&sync, &ProductPhotoSync::finished);
        sync.start();
        // Each picture is answered once its request arrives: no more than the limit are ever
        // waiting, and the thumbnails wait for every photo.
        for (int answered = 0; answered < 2 * products; ++answered) {
            QTRY_VERIFY(peer.requests().size() > answered);
            // With 4 answered and a limit of 3, at most 7 requests may have arrived.
            QVERIFY(peer.requests().size() <= answered + limit);
            QVERIFY(sync.inFlight() <= limit);
            // Requests in flight together may arrive in a different order, so the code is read
            // from the request instead of being derived from the index.
            const QString code = asked(peer).at(answered);
            QCOMPARE(code.endsWith(u'~'), answered >= products);
            // The answer is the code itself, so that a reply written under another product's name
            // shows: A.jpg must hold A, and A~ as a thumbnail.
            peer.answer(answered, Answer::reply(photoReply(code.toUtf8())));
        }
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(mostInFlight <= limit);
        QCOMPARE(peer.requests().size(), 2 * products);
        for (int i = 0; i < products; ++i) {
            const QString code(QChar(u'A' + i));
            QCOMPARE(fileBytes(photo(code)), code.toUtf8());
            QCOMPARE(fileBytes(thumb(code)), (code + u'~').toUtf8());
        }
        // The text and the count go up one picture at a time to the total, once per kind.
        QStringList expected;
        // The number at the end is done, so the first entry ends in 1/10 1; for thumbnails it
        // starts again at 1 and the text carries no total.
        for (int done = 1; done <= products; ++done)
            expected << u"图片加载中...%1/%2 %1"_qs.arg(done).arg(products);
        for (int done = 1; done <= products; ++done)
            expected << u"缩略图加载中... %1"_qs.arg(done);
        QCOMPARE(texts, expected);
    }

    void aStalledRequestEndsTheSyncWithOthersInFlight()
    {
        const int deadline = ServiceControl::i()->replyTimeout();
        ServiceControl::i()->setReplyTimeout(300);
        ScriptedPeer peer;
        peer.serve();
        useCatalogue({{u"A"_qs}, {u"B"_qs}, {u"C"_qs}});
        ProductPhotoSync sync;
        sync.setMaxInFlight(3);
        QSignalSpy gaveUp(&sync, &ProductPhotoSync::gaveUp);
        QSignalSpy finished(&sync, &ProductPhotoSync::finished);
        sync.start();
        QTRY_COMPARE(peer.requests().size(), 3);
        // Which product comes second is not fixed with three in flight, so its code is kept for
        // the check of the files.
        const QString answered = asked(peer).at(1);
        peer.answer(1, Answer::reply(photoReply("p")));
        // The two requests left unanswered run into the deadline; the first to do so ends the sync
        // and drops the other.
        QTRY_COMPARE(gaveUp.size(), 1);
        ServiceControl::i()->setReplyTimeout(deadline);
        QCOMPARE(sync.inFlight(), 0);
        QVERIFY(!sync.isRunning());
        // What came stays; what comes after the end is not written.
        peer.answer(0, Answer::reply(photoReply("late")));
        peer.answer(2, Answer::reply(photoReply("late")));
        QTest::qWait(100);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(QDir(m_photos).entryList(QDir::Files), QStringList({answered + u".jpg"_qs}));
        // The answered request frees a place, but no photo is left to ask for and no thumbnail may
        // start while photos are waiting.
        QCOMPARE(peer.requests().size(), 3);
        QVERIFY(!QFile::exists(m_folders->cacheFolder() + u"/orvanta/"_qs
                               + QLatin1String(ProductPhotoSync::COMPLETE_MARK)));
    }
};

QTEST_GUILESS_MAIN(TestProductPhotoSync)
#include "tst_productphotosync.moc"
