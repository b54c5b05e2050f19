/*
 * Checks that seeding draws the dish photos and that a photo request is answered with the bytes of
 * the right file. The store and its photo folder are made once, before the tests, and shared by
 * them. Each request row starts a server of its own with that folder in its config, sends raw XML
 * and compares the decoded reply with the file on disk, so the rows rely on the files the seeding
 * has drawn.
 */
#include "PosdTestServer.h"

#include <QTest>

using namespace PosdTest;

class TestPhotoHandlers : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_demo;
    QString m_photos;

    // As the tablet sends it: no encoding attribute.
    static QByteArray photoRequest(const QString &code, const QString &thumb)
    {
        // One arg() call fills both markers, so a % inside the code is not taken for a marker. The
        // code is escaped; the thumb value is not and has to be plain text.
        return QStringLiteral("<PosRequest type=\"SyncProductPhoto\">\n  <RequestId>1</RequestId>\n"
                              "  <ProductCode>%1</ProductCode>\n  <thumb>%2</thumb>\n</PosRequest>")
            .arg(code.toHtmlEscaped(), thumb)
            .toUtf8();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_photos = m_dir.path() + QStringLiteral("/photos");
        m_demo = seededDemo(m_dir.path(), m_photos);
        // A failure here makes Qt Test skip the test functions, which need the store.
        QVERIFY(!m_demo.isEmpty());
    }

    void seedingDrawsAPhotoAndAThumbnailForMostDishes()
    {
        const QStringList photos = QDir(m_photos).entryList({QStringLiteral("*.jpg")});
        const QStringList thumbs =
            QDir(m_photos + QStringLiteral("/thumbs")).entryList({QStringLiteral("*.jpg")});
        QCOMPARE(photos.size(), 91); // 100 dishes less the timed one and eight without a photo
        // entryList() sorts by name, so equal lists mean that each photo has a thumbnail of the
        // same file name.
        QCOMPARE(thumbs, photos);
        QCOMPARE(QImage(m_photos + QStringLiteral("/2101.jpg")).size(), QSize(480, 360));
        QCOMPARE(QImage(m_photos + QStringLiteral("/thumbs/2101.jpg")).size(), QSize(160, 120));
        QVERIFY(!photos.contains(QStringLiteral("8002.jpg")));
    }

    void aPhotoComesAsTheFilesBytes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("thumb");
        QTest::addColumn<QString>("file"); // empty: no picture in the reply
        QTest::newRow("photo") << "2101"
                               << "false"
                               << "2101.jpg";
        QTest::newRow("thumbnail") << "2101"
                                   << "true"
                                   << "thumbs/2101.jpg";
        QTest::newRow("dish without a photo") << "8002"
                                              << "false"
                                              << "";
        QTest::newRow("unknown dish") << "9999"
                                      << "false"
                                      << "";
        QTest::newRow("path out of the folder") << "../demo"
                                                << "false"
                                                << "";
        QTest::newRow("dots only") << ".."
                                   << "true"
                                   << "";
    }

    void aPhotoComesAsTheFilesBytes()
    {
        QFETCH(QString, code);
        QFETCH(QString, thumb);
        QFETCH(QString, file);
        Server server(m_demo, [this](PosdConfig &config) { config.photoFolder = m_photos; });
        QVERIFY(server.start());
        const RawReply reply = RawRequest::call(server.port(), photoRequest(code, thumb));
        QVERIFY2(reply.parseError.isEmpty(), qPrintable(reply.parseError));
        // A refusal has no file to compare with: Content must be empty and the reply must say it
        // failed.
        if (file.isEmpty()) {
            QVERIFY(reply.text(QStringLiteral("Content")).isEmpty());
            QVERIFY(reply.failed());
            return;
        }
        QFile expected(m_photos + QLatin1Char('/') + file);
        QVERIFY(expected.open(QIODevice::ReadOnly));
        // The picture travels as base64 text; comparing with the whole file shows that its bytes
        // arrive unchanged.
        QCOMPARE(QByteArray::fromBase64(reply.text(QStringLiteral("Content")).toLatin1()),
                 expected.readAll());
    }
};

QTEST_GUILESS_MAIN(TestPhotoHandlers)
#include "tst_photohandlers.moc"
