// A window drawn at twice the pixels of its layout units, as QT_SCALE_FACTOR=2 makes it: the
// density, the picture folder and a picture drawn pixel for pixel, not enlarged.

#include "app/AppConfig.h"
#include "app/AppPaths.h"
#include "app/Startup.h"
#include "component/MultBitmapImage.h"
#include "util/ImagePool.h"
#include "util/ImageUtil.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {
/// A checkerboard of single pixels: any enlargement or smoothing changes some of them.
QImage checkerboard(int edge)
{
    QImage image(edge, edge, QImage::Format_ARGB32);
    for (int y = 0; y < edge; ++y) {
        for (int x = 0; x < edge; ++x)
            image.setPixel(x, y, (x + y) % 2 ? 0xFF000000 : 0xFFFFFFFF);
    }
    return image;
}
} // namespace

class TestPixelDensity : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_app;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_app.isValid());
        AppPaths::setAppFolder(m_app.path());
        // 16 units at either density; the 160 one is plain grey.
        QImage grey(16, 16, QImage::Format_ARGB32);
        grey.fill(0xFF808080);
        for (const auto &[folder, picture] :
             {std::pair{u"_160"_qs, grey}, std::pair{u"_320"_qs, checkerboard(32)}}) {
            QVERIFY(QDir().mkpath(m_app.filePath(u"vendor/assets/"_qs + folder)));
            QVERIFY(picture.save(m_app.filePath(u"vendor/assets/"_qs + folder + u"/dots.png"_qs)));
        }
    }
    void cleanupTestCase()
    {
        Singleton::destory<ImagePool>();
        AppPaths::setAppFolder(QString());
    }

    void densityFollowsThePixelRatio()
    {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        QCOMPARE(AppConfig::deviceDensity(), 320.0);
        Startup::applyDensity();
        QCOMPARE(ImageUtil::dpi, u"320"_qs);
        QCOMPARE(AppConfig::i()->dpiScale(), 2.0);
    }

    void pictureIsDrawnPixelForPixel()
    {
        Startup::applyDensity();
        QWidget window;
        auto *image = new MultBitmapImage(u"dots"_qs, &window);
        window.resize(40, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!image->picture().isNull());
        QCOMPARE(image->size(), QSize(16, 16));
        QImage drawn = image->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(drawn.size(), QSize(32, 32));
        drawn.setDevicePixelRatio(1);
        QCOMPARE(drawn, checkerboard(32));
    }
};

int main(int argc, char **argv)
{
    // Before the application exists: Qt reads the factor once.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestPixelDensity test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pixeldensity.moc"
