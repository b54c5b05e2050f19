// Renders the widgets together as the screens will use them and writes the picture to
// <build>/ui-shots/widgets-<density>.png, so their look (Chinese text, pictures, alignment) can be
// seen.
#include "TestPaths.h"
#include "component/Circle.h"
#include "component/IconButton.h"
#include "component/IconLabel.h"
#include "component/IconToggleButton.h"
#include "component/LinkButton.h"
#include "component/MobileCheckBox.h"
#include "component/MobileNumericStepper.h"
#include "component/MobileTextInput.h"
#include "component/MultBitmapImage.h"
#include "component/ZembraArrowGroup.h"
#include "skins/GreenButton.h"
#include "skins/RedButton.h"
#include "util/ImagePool.h"
#include "util/ImageUtil.h"
#include "util/UiFonts.h"

#include <QDir>
#include <QLabel>
#include <QTest>

// One test run once per density. Each run builds the whole sheet anew, waits for the pictures,
// saves the image and then probes a few of its pixels.
class TestWidgetSheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this by its _data suffix and runs the test of the same name once for each row.
    void rendersTheWidgetsReadably_data()
    {
        QTest::addColumn<QString>("density");
        QTest::newRow("160") << u"160"_qs;
        QTest::newRow("320, twice the pixels") << u"320"_qs;
    }
    void rendersTheWidgetsReadably()
    {
        QFETCH(QString, density);
        // Qt's device pixel ratio carries the density; the pictures come from its folder.
        ImageUtil::dpi = density;
        // Geometry below is in units of density 160, so the layout is the same in both runs: "160"
        // gives 1 and "320" gives 2 pixels per unit.
        const qreal ratio = density.toDouble() / 160;
        // The sheet lives on the stack and owns the widgets created below through their parents,
        // so they all go with it when the run ends.
        QWidget sheet;
        sheet.resize(900, 560);
        // Made first, so it lies beneath the siblings added later.
        auto *background = new MultBitmapImage(u"login_bg"_qs, &sheet);
        background->setFixedSize(sheet.size());

        auto *box = new QWidget(&sheet);
        box->setGeometry(40, 40, 420, 380);
        // Without this the palette's window colour would not be painted and the background picture
        // would show through.
        box->setAutoFillBackground(true);
        QPalette white = box->palette();
        white.setColor(QPalette::Window, Qt::white);
        box->setPalette(white);
        // Top of the next row in the box. The three inputs stand at 20, 76 and 132, the check box
        // at 188, the login button at 244 and the last pair at 304, which ends at 352 of the box's
        // 380.
        int y = 20;
        for (const auto &[label, prompt] :
             {std::pair{u"工号"_qs, u"请输入工号"_qs}, std::pair{u"密码"_qs, u"请输入密码"_qs},
              std::pair{u"桌台"_qs, u"可不填"_qs}}) {
            auto *caption = new QLabel(label, box);
            caption->setFont(UiFonts::font(18));
            caption->setGeometry(20, y, 60, 48);
            auto *input = new MobileTextInput(box);
            input->setPrompt(prompt);
            input->setGeometry(80, y, 320, 48);
            // Only the first field gets a text, so the sheet shows a filled field next to empty
            // ones with their prompts.
            if (label == u"工号")
                input->setText(u"001"_qs);
            y += 56;
        }
        auto *check = new MobileCheckBox(box);
        check->setLabel(u"自动更新菜品图片"_qs);
        // Has to be ticked: the search for teal pixels at the end looks for this mark.
        check->setSelected(true);
        check->setGeometry(20, y, 380, 48);
        y += 56;
        auto *login = new GreenButton(u"登 录"_qs, box);
        login->setGeometry(20, y, 380, 48);
        y += 60;
        auto *cancel = new RedButton(u"清空"_qs, box);
        cancel->setGeometry(20, y, 180, 48);
        auto *disabled = new GreenButton(u"下单"_qs, box);
        disabled->setGeometry(220, y, 180, 48);
        disabled->setEnabled(false);

        auto *settings = new LinkButton(&sheet);
        settings->setLabel(u"设置"_qs);
        settings->setMultUrl(u"settings"_qs);
        settings->setStyle(u"textColor"_qs, 0xFFFFFF);
        settings->setStyle(u"textOverColor"_qs, 0xFFFFFF);
        settings->setStyle(u"backAlpha"_qs, 0.2);
        settings->setStyle(u"backColor"_qs, 0xFFFFFF);
        settings->setStyle(u"radius"_qs, 6);
        settings->move(760, 480);

        auto *header = new QWidget(&sheet);
        header->setGeometry(500, 40, 360, 60);
        header->setAutoFillBackground(true);
        QPalette dark = header->palette();
        dark.setColor(QPalette::Window, QColor(0x353432));
        header->setPalette(dark);
        auto *back = new IconLabel(header);
        back->setLabel(u"返回"_qs);
        back->setMultUrl(u"back"_qs);
        back->setStyle(u"textColor"_qs, 0xFFFFFF);
        back->setStyle(u"textOverColor"_qs, 0xFFFFFF);
        back->setGeometry(0, 6, 110, 48);
        auto *grid = new IconToggleButton(header);
        grid->setUrl(u"grid"_qs);
        // One toggle is selected and its neighbour is not, so both states are in the picture.
        grid->setSelected(true);
        grid->setGeometry(150, 6, 50, 48);
        auto *list = new IconToggleButton(header);
        list->setUrl(u"list"_qs);
        list->setGeometry(206, 6, 50, 48);
        auto *bill = new LinkButton(header);
        bill->setLabel(u"账单"_qs);
        bill->setColorIndex(14);
        bill->setStyle(u"backAlpha"_qs, 1);
        bill->setStyle(u"textColor"_qs, 0xFFFFFF);
        bill->setStyle(u"textOverColor"_qs, 0xFFFFFF);
        bill->setStyle(u"radius"_qs, 4);
        bill->setGeometry(270, 6, 80, 48);

        auto *tile = new QWidget(&sheet);
        tile->setGeometry(500, 120, 360, 130);
        tile->setAutoFillBackground(true);
        QPalette warm = tile->palette();
        warm.setColor(QPalette::Window, QColor(0xF2F2F0));
        tile->setPalette(warm);
        auto *name = new QLabel(u"宫保鸡丁 ￥39.00/份"_qs, tile);
        name->setFont(UiFonts::font(18, true));
        name->setGeometry(12, 8, 330, 30);
        auto *stepper = new MobileNumericStepper(tile);
        stepper->setMinValue(0);
        // A fraction, so that the width a decimal value needs is seen too.
        stepper->setValue(2.5);
        stepper->setGeometry(12, 60, 180, 60);
        auto *soldOut = new MobileNumericStepper(tile);
        soldOut->setMinValue(0);
        soldOut->setGeometry(190, 60, 160, 60);
        // The last check reads the colour of this stepper's plus button, so it must stay disabled.
        soldOut->setEnabled(false);
        auto *badge = new Circle(tile);
        badge->setValue(3);
        badge->setGeometry(325, 8, 26, 26);

        auto *callout = new ZembraArrowGroup(&sheet);
        callout->setGeometry(500, 270, 220, 120);
        auto *choice = new QLabel(u"即起    叫起"_qs, callout);
        choice->setFont(UiFonts::font(18));
        choice->setGeometry(20, 20, 180, 50);

        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // Pictures arrive while the event loop runs, so this keeps it running until nothing is
        // loading and nothing is queued. Rendering earlier could catch widgets without their
        // pictures.
        QTRY_VERIFY(!ImagePool::getInstance()->isLoading()
                    && ImagePool::getInstance()->queue().isEmpty());
        // An empty queue does not prove that a picture was found, so one of each kind of user is
        // asked for its own.
        QVERIFY(!background->picture().isNull());
        QVERIFY(!settings->icon().isNull());
        QVERIFY(!stepper->addButton()->picture().isNull());

        // At ratio 2 the 900 x 560 sheet needs 1800 x 1120 pixels. The device pixel ratio set next
        // lets render() go on in sheet units.
        QImage shot(sheet.size() * ratio, QImage::Format_ARGB32);
        shot.setDevicePixelRatio(ratio);
        sheet.render(&shot);
        const QString folder = TestPaths::binaryDir() + QStringLiteral("/ui-shots");
        QVERIFY(QDir().mkpath(folder));
        // Saved before the colour checks, so a failure there still leaves a picture to look at.
        QVERIFY(shot.save(folder + u"/widgets-"_qs + density + u".png"_qs));
        // The teal of the ticked check box is there, so its picture was drawn.
        const QRect checkArea(check->mapTo(&sheet, QPoint(0, 8)) * ratio, QSize(32, 32) * ratio);
        // pixel() counts real pixels, hence the scaling of the area. The check box is at (60, 228)
        // on the sheet, so the search starts at (60, 236), which at ratio 2 is (120, 472), over 64
        // x 64 pixels.
        bool teal = false;
        for (int x = checkArea.left(); x < checkArea.right() && !teal; ++x)
            for (int yy = checkArea.top(); yy < checkArea.bottom() && !teal; ++yy)
                teal = QColor(shot.pixel(x, yy)) == QColor(0x31B4AC);
        QVERIFY(teal);
        // The sold-out stepper is drawn grey in place, its plus button where it belongs.
        const QPoint plus = soldOut->addButton()->mapTo(&sheet, QPoint(16, 16)) * ratio;
        // Nearly equal red and blue alone would not do: the bare tile, 0xF2F2F0, differs by just 2
        // as well. Its red is 242, though, so the limit of 230 tells a drawn button from an empty
        // place.
        const QColor grey = shot.pixel(plus);
        // (at 0.6 opacity over the warm tile grey, hence the small tolerance)
        QVERIFY2(qAbs(grey.red() - grey.blue()) <= 2 && grey.red() < 230, qPrintable(grey.name()));
    }
};

// Widgets need a full application object, unlike the tests that run without a GUI.
QTEST_MAIN(TestWidgetSheet)
#include "tst_widgetsheet.moc"
