/*
 * Checks how a screen density selects an asset folder, which files of that folder are announced
 * for preloading, and how a picture name becomes an address. ImageUtil keeps the chosen density
 * and the preload hook as shared state, so init has to run before dpi or reallypath is read.
 * PreloadRecorder takes over the hook for one scope to collect the announced addresses.
 */
#include "TempAppFolders.h"
#include "util/ImageUtil.h"

#include <QDir>
#include <QTest>

namespace {
/// Records what ImageUtil::init hands to the image pool while it lives.
class PreloadRecorder final
{
public:
    PreloadRecorder()
    {
        // The hook captures this object, which is why copying is disabled. The earlier hook is
        // kept and put back on destruction, so nested recorders must end in reverse order.
        m_previous =
            ImageUtil::setPreloadHook([this](const QString &address) { addresses << address; });
    }
    ~PreloadRecorder() { ImageUtil::setPreloadHook(std::move(m_previous)); }
    PreloadRecorder(const PreloadRecorder &) = delete;
    PreloadRecorder &operator=(const PreloadRecorder &) = delete;

    QStringList addresses;

private:
    ImageUtil::PreloadHook m_previous;
};
} // namespace

class TestImageUtil : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Up to 160 gives 160, above it and below 320 gives 240, from 320 to 400 gives 320, and
    // anything higher gives 400.
    void chooseDpi_data()
    {
        QTest::addColumn<double>("density");
        QTest::addColumn<QString>("expected");
        QTest::newRow("below the reference") << 120.0 << "160";
        QTest::newRow("the reference") << 160.0 << "160";
        QTest::newRow("just above the reference") << 160.5 << "240";
        QTest::newRow("between") << 200.0 << "240";
        QTest::newRow("just below 320") << 319.9 << "240";
        QTest::newRow("320") << 320.0 << "320";
        QTest::newRow("400") << 400.0 << "320";
        QTest::newRow("just above 400") << 401.0 << "400";
        QTest::newRow("high") << 480.0 << "400";
    }

    void chooseDpi()
    {
        QFETCH(double, density);
        QFETCH(QString, expected);
        QCOMPARE(ImageUtil::chooseDpi(density), expected);
    }

    void initPreloadsTheFilesOfTheChosenFolder()
    {
        TempAppFolders folders;
        // The hidden file, the subfolder and the picture in _320 must not be announced when
        // density 200 selects _240.
        for (const char *name : {"a.png", "c.jpg", ".hidden"})
            QVERIFY(
                !folders
                     .writeAppFile(QStringLiteral("vendor/assets/_240/") + QLatin1String(name), "x")
                     .isEmpty());
        QVERIFY(QDir().mkpath(folders.appPath(QStringLiteral("vendor/assets/_240/b_folder"))));
        QVERIFY(!folders.writeAppFile(QStringLiteral("vendor/assets/_320/z.png"), "x").isEmpty());

        {
            PreloadRecorder pool;
            ImageUtil::init(200, false);
            QCOMPARE(ImageUtil::dpi, QStringLiteral("240"));
            QCOMPARE(pool.addresses,
                     (QStringList{QStringLiteral("app:/vendor/assets/_240/a.png"),
                                  QStringLiteral("app:/vendor/assets/_240/c.jpg")}));
        }
        {
            PreloadRecorder pool;
            // With the second argument left out, the PNG is skipped and the JPEG is still
            // announced.
            ImageUtil::init(200);
            QCOMPARE(pool.addresses, QStringList{QStringLiteral("app:/vendor/assets/_240/c.jpg")});
        }
        {
            PreloadRecorder pool;
            // No _400 folder was created: dpi is set all the same and nothing is announced.
            ImageUtil::init(480, false);
            QCOMPARE(ImageUtil::dpi, QStringLiteral("400"));
            QVERIFY(pool.addresses.isEmpty());
        }
    }

    void reallypathNamesThePictureOfTheChosenDensity()
    {
        TempAppFolders folders;
        ImageUtil::init(320);
        // Neither picture is created by this test. The suffix is .png unless another is passed.
        QCOMPARE(ImageUtil::reallypath(QStringLiteral("btn_back")),
                 QStringLiteral("app:/vendor/assets/_320/btn_back.png"));
        QCOMPARE(ImageUtil::reallypath(QStringLiteral("logo"), QStringLiteral(".jpg")),
                 QStringLiteral("app:/vendor/assets/_320/logo.jpg"));
    }
};

QTEST_GUILESS_MAIN(TestImageUtil)
#include "tst_imageutil.moc"
