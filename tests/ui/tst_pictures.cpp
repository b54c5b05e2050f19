#include "app/AppPaths.h"
#include "app/Singleton.h"
#include "component/IconLabel.h"
#include "component/LinkButton.h"
#include "component/MobileCheckBox.h"
#include "component/MultBitmapImage.h"
#include "component/ZembraBitmapImage.h"
#include "frame/TapGroup.h"
#include "util/ImagePool.h"
#include "util/ImageUtil.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Gives back the path, or a null string when saving fails, so callers can check the result with
// isEmpty(). The folder is made first because QImage::save() does not create it.
QString writePicture(const QString &path, const QSize &size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(path).path());
    return image.save(path) ? path : QString();
}
} // namespace

class TestPictures : public QObject
{
    Q_OBJECT
private:
    // Serves as the application folder, where assets are found by name and density; m_cache holds
    // the photos, which are addressed by full path. Both folders are deleted with this object.
    QTemporaryDir m_app;
    QTemporaryDir m_cache;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_app.isValid() && m_cache.isValid());
        AppPaths::setAppFolder(m_app.path());
        for (const QString &density : {u"160"_qs, u"320"_qs}) {
            const int edge = density.toInt() / 4; // 40 pixels at 160, 80 at 320
            // The picture is half as high as it is wide: 40x20 pixels at 160 and 80x40 at 320. At
            // 320 two pixels make one unit, so both measure 40x20 units.
            QVERIFY(!writePicture(m_app.filePath(u"vendor/assets/_"_qs + density + u"/star.png"_qs),
                                  QSize(edge, edge / 2), 0xFF00FF00)
                         .isEmpty());
        }
    }
    void init()
    {
        // Runs before each data row as well. With the pool kept, "star" would be handed out at
        // once from an earlier row and the check that the picture is still missing would fail.
        Singleton::destory<ImagePool>();
        ImageUtil::dpi = u"160"_qs;
    }
    void cleanupTestCase()
    {
        Singleton::destory<ImagePool>();
        AppPaths::setAppFolder(QString());
    }

    void assetWidgetsWaitForTheirPicture_data()
    {
        QTest::addColumn<QString>("density");
        QTest::addColumn<QSize>("units");
        QTest::newRow("160") << u"160"_qs << QSize(40, 20);
        QTest::newRow("320 at half its pixels") << u"320"_qs << QSize(40, 20);
    }
    void assetWidgetsWaitForTheirPicture()
    {
        QFETCH(QString, density);
        QFETCH(QSize, units);
        ImageUtil::dpi = density;
        MultBitmapImage image(u"star"_qs);
        LinkButton button;
        button.setLabel(QString());
        // With no label and no gap, the measured size comes down to the picture and the margins,
        // which is the sum checked further down.
        button.setStyle(u"gap"_qs, 0);
        button.setMultUrl(u"star"_qs);
        QVERIFY(image.picture().isNull()); // the pool decodes on the next pass of the loop
        QTRY_VERIFY(!image.picture().isNull());
        QCOMPARE(image.size(), units);
        LinkButton sized;
        sized.setGeometry(0, 0, 200, 60); // the owner's size wins over the measured one
        sized.setMultUrl(u"star"_qs);
        QTRY_VERIFY(!button.icon().isNull());
        // A free button grows to take the late icon; a sized one keeps its size.
        QCOMPARE(button.size(), button.sizeHint());
        QTRY_VERIFY(!sized.icon().isNull());
        QCOMPARE(sized.size(), QSize(200, 60));
        const LinkButtonStyle &s = button.style();
        // For the 40x20 unit picture this is 40 plus the side margins by 20 plus the top and
        // bottom ones, whichever density was loaded.
        QCOMPARE(button.measuredSize(),
                 QSizeF(s.leftMargin + s.rightMargin + units.width(),
                        units.height() + s.topMargin + s.bottomMargin));
        // Once decoded, a picture is handed out at once and shared.
        MultBitmapImage again(u"star"_qs);
        // Equal cache keys mean that both widgets share one set of pixels instead of two decoded
        // copies.
        QCOMPARE(again.picture().cacheKey(), image.picture().cacheKey());
    }

    void missingAssetLeavesTheButtonWithoutIcon()
    {
        LinkButton button;
        button.setLabel(u"确定"_qs);
        // Taken before an asset is named, as the size the button must still have after the failed
        // load.
        const QSizeF textOnly = button.measuredSize();
        button.setMultUrl(u"no_such_picture"_qs);
        // Waits for the pool to finish rather than for the icon: the icon is null from the start,
        // so a check made at once would prove nothing.
        QTRY_VERIFY(!ImagePool::getInstance()->isLoading());
        QVERIFY(button.icon().isNull());
        QCOMPARE(button.measuredSize(), textOnly);
    }

    void photoShowsOnlyItsOwnPicture()
    {
        // The two photos differ in size and colour, so 30x20 or 60x40 tells which one the widget
        // holds.
        const QString first =
            writePicture(m_cache.filePath(u"photos/A1.png"_qs), {30, 20}, 0xFFFF0000);
        const QString second =
            writePicture(m_cache.filePath(u"photos/B2.png"_qs), {60, 40}, 0xFF0000FF);
        QWidget window;
        auto *photo = new ZembraBitmapImage(&window);
        photo->setGeometry(0, 0, 90, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        photo->setUrl(first);
        QVERIFY(photo->bitmapData().isNull());
        QTRY_COMPARE(photo->bitmapData().size(), QSize(30, 20));
        QCOMPARE(photo->sizeHint(), QSize(30, 20));
        // stretched to the widget
        QCOMPARE(QColor(photo->grab().toImage().pixel(85, 55)), QColor(0xFF0000));

        // A new location shows nothing until its picture is there, never the previous one;
        // a notice for another picture is passed over.
        photo->setUrl(second);
        QVERIFY(photo->bitmapData().isNull());
        ImagePool::getInstance()->load(m_cache.filePath(u"photos/none.png"_qs));
        QTRY_COMPARE(photo->bitmapData().size(), QSize(60, 40));

        // Off the screen the widget lets go of the picture; back on, it takes it again.
        photo->hide();
        QVERIFY(photo->bitmapData().isNull());
        // The pool keeps its copy while the widget is hidden, which is why the size after show()
        // can be compared without waiting.
        QVERIFY(ImagePool::getInstance()->contains(second));
        photo->show();
        QCOMPARE(photo->bitmapData().size(), QSize(60, 40));
    }

    void photoAfterClearIsReadAgain()
    {
        const QString path =
            writePicture(m_cache.filePath(u"photos/C3.png"_qs), {10, 10}, 0xFF000000);
        ZembraBitmapImage photo;
        photo.setUrl(path);
        QTRY_VERIFY(!photo.bitmapData().isNull());
        // Same path but another size: 10x10 would reveal the old picture, 12x12 the new one.
        writePicture(path, {12, 12}, 0xFFFFFFFF); // the photo sync wrote a new photo
        // Drops the pool's copy of this path. Without it the next request would be served the old
        // photo, since the pool goes by the path.
        ImagePool::getInstance()->clear(path);
        photo.setUrl(path);
        // Setting an unchanged path must start a new load and let go of the old picture, not be
        // passed over as no change.
        QVERIFY(photo.bitmapData().isNull());
        QTRY_COMPARE(photo.bitmapData().size(), QSize(12, 12));
    }

    void everyDensityFolderHoldsTheWidgetsPictures()
    {
        // The real application folder, as the build renders it.
        AppPaths::setAppFolder(QString());
        // A failing check returns from the function early, so the test folder is put back by a
        // guard that runs on every way out.
        const auto restore = qScopeGuard([this] { AppPaths::setAppFolder(m_app.path()); });
        const QStringList assets = {MobileCheckBox::ASSET_ON, MobileCheckBox::ASSET_OFF,
                                    u"stepper_add"_qs,        u"stepper_remove"_qs,
                                    u"login_bg"_qs,           u"back"_qs,
                                    u"settings"_qs,           u"settings_dark"_qs};
        for (const QString &density : {u"160"_qs, u"240"_qs, u"320"_qs, u"400"_qs}) {
            ImageUtil::dpi = density;
            for (const QString &asset : assets) {
                // The density set above takes part in choosing the file, so it has to be assigned
                // before this call.
                const QString file = AppPaths::resolve(ImageUtil::reallypath(asset));
                QImage image(file);
                // Passes the path as the message, so a failure names the asset and density that
                // could not be read.
                QVERIFY2(!image.isNull(), qPrintable(file));
                // The width in pixels grows with the density: 32 at 160, 48 at 240, 64 at 320 and
                // 80 at 400.
                if (asset == u"check_on") // 32 units
                    QCOMPARE(image.width(), 32 * density.toInt() / 160);
            }
        }
    }

    void checkBoxShowsItsStateFromTheFirstPaint_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("ticked") << true;
        QTest::newRow("cleared") << false;
    }
    void checkBoxShowsItsStateFromTheFirstPaint()
    {
        QFETCH(bool, selected);
        AppPaths::setAppFolder(QString());
        const auto restore = qScopeGuard([this] { AppPaths::setAppFolder(m_app.path()); });
        // As at start-up: every picture of the folder is waiting, the check box's among them.
        ImageUtil::init(160, false);
        MobileCheckBox box;
        box.setSelected(selected);
        box.resize(MobileCheckBox::DRAWN_HEIGHT, MobileCheckBox::HIT_HEIGHT);
        const int top = (MobileCheckBox::HIT_HEIGHT - MobileCheckBox::DRAWN_HEIGHT) / 2;
        // Inside the square, away from the tick: teal when ticked, the background when not;
        // on the square's left edge: teal or grey.
        auto looks = [&] {
            const QImage drawn = box.grab().toImage();
            return QList<QColor>{drawn.pixelColor(20, top + 22), drawn.pixelColor(5, top + 16)};
        };
        auto near = [](const QColor &a, QRgb b) {
            const QColor c = QColor::fromRgb(b);
            return qAbs(a.red() - c.red()) + qAbs(a.green() - c.green()) + qAbs(a.blue() - c.blue())
                < 40;
        };
        const QRgb edge = selected ? 0x31B4AC : 0x888888;
        const QList<QColor> first = looks();
        QVERIFY(ImagePool::getInstance()->isLoading()
                || !ImagePool::getInstance()->queue().isEmpty());
        QVERIFY(!ImagePool::getInstance()->contains(ImageUtil::reallypath(
            selected ? MobileCheckBox::ASSET_ON : MobileCheckBox::ASSET_OFF)));
        QCOMPARE(near(first.at(0), 0x31B4AC), selected);
        QVERIFY(near(first.at(1), edge));
        // The picture, once there, looks the same at those points.
        QTRY_VERIFY(!ImagePool::getInstance()->isLoading());
        const QList<QColor> later = looks();
        QCOMPARE(near(later.at(0), 0x31B4AC), selected);
        QVERIFY(near(later.at(1), edge));
    }

    void tapGroupDrawsItsIconPicture()
    {
        // The back and settings controls need no icon font: their icon is the white asset.
        AppPaths::setAppFolder(QString());
        const auto restore = qScopeGuard([this] { AppPaths::setAppFolder(m_app.path()); });
        QWidget bar; // a dark bar, as the screens' headers are
        bar.setAutoFillBackground(true);
        bar.setPalette(QPalette(Qt::black));
        auto *group = new TapGroup(u"back"_qs, u"返回"_qs, &bar);
        group->resize(group->sizeHint());
        bar.resize(group->size());
        const IconLabel *content = group->content();
        QTRY_VERIFY(!content->icon().isNull());
        QCOMPARE(content->icon(), QImage(AppPaths::resolve(ImageUtil::reallypath(u"back"_qs))));
        QCOMPARE(content->label(), u"返回"_qs);
        // White where the arrow's shaft crosses the picture's middle, the dark fill at its corner.
        const QImage drawn = bar.grab().toImage();
        const QRect icon =
            content->iconRect().toRect().translated(content->mapTo(&bar, QPoint(0, 0)));
        QVERIFY(QColor(drawn.pixel(icon.center())).lightness() > 200);
        QVERIFY(QColor(drawn.pixel(icon.topLeft())).lightness() < 80);
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
