/*
 * Checks how LinkButton measures itself, places its text and icon and reacts to the pointer, and
 * how IconLabel colours its icon. The layout tests need no window: they set styles and compare
 * measuredSize(), textRect() and iconRect() with sums of margins, gap and icon size. Text sizes
 * depend on the font, so they are measured or avoided and not written down as numbers. The pointer
 * tests show a real window and send mouse events to a button inside it. ImageUtil::dpi is shared
 * by all tests, so the test that changes it sets it back to 160.
 */
#include "component/IconLabel.h"
#include "component/LinkButton.h"
#include "util/ColorUtil.h"
#include "util/DisplayEffect.h"
#include "util/ImageUtil.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// A plain white picture: any other colour found in a painted icon must come from the code that
// draws it.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The five values all differ, so swapping two sides or using a margin as the gap changes the
// result. The tests that pass {} get these same defaults.
struct Margins
{
    double left = 10, right = 14, top = 6, bottom = 8, gap = 5;
};

void applyMargins(LinkButton &button, const Margins &m)
{
    button.setStyle(u"leftMargin"_qs, m.left);
    button.setStyle(u"rightMargin"_qs, m.right);
    button.setStyle(u"topMargin"_qs, m.top);
    button.setStyle(u"bottomMargin"_qs, m.bottom);
    button.setStyle(u"gap"_qs, m.gap);
}
} // namespace

class TestLinkButton : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // At density 160 one picture pixel counts as one unit, so a 40 x 60 picture adds 40 and 60 to
    // the sums below.
    void initTestCase() { ImageUtil::dpi = u"160"_qs; }

    void measuresTextIconGapAndMargins_data()
    {
        QTest::addColumn<QString>("placement");
        QTest::addColumn<bool>("withIcon");
        QTest::newRow("text only") << u"right"_qs << false;
        QTest::newRow("label right") << u"right"_qs << true;
        QTest::newRow("label left") << u"left"_qs << true;
        QTest::newRow("label top") << u"top"_qs << true;
        QTest::newRow("label bottom") << u"bottom"_qs << true;
    }
    // Measures a button without an icon first and takes its margins off to learn the size of the
    // text. The expected size of the second button is then built from that text size, the icon,
    // the gap and the margins.
    void measuresTextIconGapAndMargins()
    {
        QFETCH(QString, placement);
        QFETCH(bool, withIcon);
        const Margins m;
        LinkButton plain;
        plain.setLabel(u"确定 OK"_qs);
        applyMargins(plain, m);
        const double textW = plain.measuredSize().width() - m.left - m.right;
        const double textH = plain.measuredSize().height() - m.top - m.bottom;
        // Guards the method itself: with a text size of about zero the sums below would prove
        // little.
        QVERIFY(textW > 20 && textH > 10);

        LinkButton button;
        button.setLabel(u"确定 OK"_qs);
        applyMargins(button, m);
        button.setLabelPlacement(placement);
        if (withIcon)
            button.setStyle(u"icon"_qs, picture(40, 60));
        // Without an icon this is the whole result: the text plus 24 in width and 14 in height.
        // The gap is left out, since there is nothing to separate.
        QSizeF expected(m.left + m.right + textW, textH + m.top + m.bottom);
        // Stacked, the height becomes 60 + 5 + text + 14, and the width stays that of the text
        // with its margins. Side by side, the width grows by 5 + 40 and the height follows the
        // taller of text and icon.
        if (withIcon && (placement == u"top" || placement == u"bottom"))
            expected.rheight() = 60 + m.gap + textH + m.top + m.bottom;
        else if (withIcon)
            expected =
                QSizeF(m.left + m.right + textW + m.gap + 40, qMax(textH, 60.0) + m.top + m.bottom);
        QCOMPARE(button.measuredSize(), expected);
    }

    // Two ways to the same icon size: a density of 320 halves the 40 x 60 picture, and so does a
    // fixed height of 30 at density 160.
    void iconFollowsDensityAndFixedHeight()
    {
        LinkButton button;
        // With an empty label just the icon and the margins are left in the sum.
        button.setLabel(QString());
        applyMargins(button, {});
        button.setStyle(u"icon"_qs, picture(40, 60));
        ImageUtil::dpi = u"320"_qs; // a picture of the 320 folder is drawn at half its pixels
        button.setStyle(u"gap"_qs, 0);
        // 40 x 60 pixels are drawn as 20 x 30, which gives 44 by 44 with the margins.
        QCOMPARE(button.measuredSize(), QSizeF(10 + 14 + 20, 30 + 6 + 8));
        // Back to 160 before the second half; otherwise the density would halve the picture as
        // well, and later tests would start from the wrong value.
        ImageUtil::dpi = u"160"_qs;
        button.setFixedHeight(30); // smaller than the icon: the icon shrinks, keeping its shape
        // The fixed height limits the icon and not the measured button: 60 shrinks to 30, the
        // width follows from 40 to 20, and the margins still come on top, 44 in all.
        QCOMPARE(button.measuredSize(), QSizeF(10 + 14 + 20, 30 + 6 + 8));
    }

    // The placement names the side of the label, so "left" means text first and "top" means text
    // above the icon.
    void placesTextAndIcon_data()
    {
        QTest::addColumn<QString>("placement");
        QTest::addColumn<QString>("align");
        QTest::addColumn<bool>("withIcon");
        QTest::newRow("text centred") << u"right"_qs << u"center"_qs << false;
        QTest::newRow("text left") << u"right"_qs << u"left"_qs << false;
        QTest::newRow("text right") << u"right"_qs << u"right"_qs << false;
        QTest::newRow("icon then text, centred") << u"right"_qs << u"center"_qs << true;
        QTest::newRow("text then icon, centred") << u"left"_qs << u"center"_qs << true;
        QTest::newRow("icon then text, left") << u"right"_qs << u"left"_qs << true;
        QTest::newRow("text then icon, left") << u"left"_qs << u"left"_qs << true;
        QTest::newRow("icon then text, right") << u"right"_qs << u"right"_qs << true;
        QTest::newRow("text then icon, right") << u"left"_qs << u"right"_qs << true;
        QTest::newRow("text above icon") << u"top"_qs << u"center"_qs << true;
        QTest::newRow("icon above text") << u"bottom"_qs << u"center"_qs << true;
    }
    // Compares edges, gaps and centre lines instead of full rectangles, because the width of the
    // text depends on the font.
    void placesTextAndIcon()
    {
        QFETCH(QString, placement);
        QFETCH(QString, align);
        QFETCH(bool, withIcon);
        const Margins m;
        LinkButton button;
        button.setLabel(u"下单"_qs);
        applyMargins(button, m);
        button.setLabelPlacement(placement);
        button.setStyle(u"textAlign"_qs, align);
        if (withIcon)
            button.setStyle(u"icon"_qs, picture(30, 20));
        // The round size puts the centre at 150 and 50 and the right margin line at 300 - 14 =
        // 286.
        button.resize(300, 100);
        const QRectF text = button.textRect();
        const QRectF icon = button.iconRect();
        QCOMPARE(icon.isEmpty(), !withIcon);

        const bool vertical = placement == u"top" || placement == u"bottom";
        // Centred means the middle of the whole button. The middle between the unequal margins
        // would be 10 + 276 / 2 = 148, and the test expects 150.
        if (!withIcon || vertical) {
            // a lone text and a vertical block keep to their own centre line or margins
            if (align == u"left" && !vertical)
                QCOMPARE(text.left(), m.left);
            else if (align == u"right" && !vertical)
                QCOMPARE(text.right(), 300 - m.right);
            else
                QCOMPARE(text.center().x(), 150.0);
        }
        // The checks below compare two rectangles, so a button without an icon ends here.
        if (!withIcon) {
            QCOMPARE(text.center().y(), 50.0);
            return;
        }
        if (vertical) {
            const QRectF upper = placement == u"top" ? text : icon;
            const QRectF lower = placement == u"top" ? icon : text;
            // The difference is signed, so it proves the order as well as the distance: swapped
            // parts would give a negative number.
            QCOMPARE(lower.top() - upper.bottom(), m.gap);
            QCOMPARE((upper.top() + lower.bottom()) / 2, 50.0);
            QCOMPARE(icon.center().x(), 150.0);
            return;
        }
        const QRectF first = placement == u"left" ? text : icon;
        const QRectF second = placement == u"left" ? icon : text;
        QCOMPARE(second.left() - first.right(), m.gap);
        QCOMPARE(text.center().y(), 50.0);
        QCOMPARE(icon.center().y(), 50.0);
        // Text and icon move as one block. Aligned left, its first part starts at 10; aligned
        // right, its second part ends at 286; centred, the middle of the block is at 150.
        if (align == u"left")
            QCOMPARE(first.left(), m.left);
        else if (align == u"right")
            QCOMPARE(second.right(), 300 - m.right);
        else
            QCOMPARE((first.left() + second.right()) / 2, 150.0);
    }

    // Walks one button through press, release inside, and release outside, and checks state,
    // colours and the number of clicks along the way.
    void coloursFollowThePointer()
    {
        QWidget window;
        // The window is the parent and deletes the button, so the test needs no delete.
        auto *button = new LinkButton(&window);
        button->setLabel(u"登录"_qs);
        button->setColorIndex(9);
        button->setStyle(u"textColor"_qs, 0x111111);
        button->setStyle(u"textOverColor"_qs, 0x222222);
        button->setStyle(u"textDownColor"_qs, 0x333333);
        button->setGeometry(10, 10, 120, 48);
        window.resize(300, 200);
        window.show();
        // The window has to be on screen before the mouse events are sent and the colours are
        // read.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicked(button, &LinkButton::clicked);
        // The expected background colours are looked up by the same index the button was given, so
        // a changed palette does not break the test.
        const auto entry = ColorUtil::getIndexColor(9);

        QCOMPARE(button->currentBackColor(), QColor::fromRgb(entry.color));
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(button->state(), LinkButton::State::Down);
        QCOMPARE(button->currentBackColor(), QColor::fromRgb(entry.down_color));
        QCOMPARE(button->currentTextColor(), QColor(0x333333));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 20));
        // The pointer is still on the button after the release, so the state goes to Over and not
        // back to Normal.
        QCOMPARE(button->state(), LinkButton::State::Over);
        QCOMPARE(button->currentTextColor(), QColor(0x222222));
        QCOMPARE(clicked.size(), 1);

        // pressed, then released away from the button: normal colours and no tap
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
        // Points are relative to the button, which is 120 x 48, so (200, 150) is well outside. The
        // count stays at the one click from before.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 150));
        QCOMPARE(button->state(), LinkButton::State::Normal);
        QCOMPARE(button->currentTextColor(), QColor(0x111111));
        QCOMPARE(clicked.size(), 1);
    }

    // A disabled button swallows the tap and is drawn grey at 0.6 opacity; enabling it has to undo
    // all of that.
    void disabledIgnoresTapsAndShowsGrey()
    {
        QWidget window;
        auto *button = new LinkButton(&window);
        button->setGeometry(0, 0, 120, 48);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicked(button, &LinkButton::clicked);
        button->setEnabled(false);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicked.size(), 0);
        QCOMPARE(DisplayEffect::opacity(button), 0.6);
        QVERIFY(DisplayEffect::isGray(button));
        button->setEnabled(true);
        QCOMPARE(DisplayEffect::opacity(button), 1.0);
        QVERIFY(!DisplayEffect::isGray(button));
        // The effect object itself must be gone, not just set to neutral values.
        QVERIFY(!button->graphicsEffect());
        // The same click that did nothing before now counts, so the missing click came from the
        // disabled state and not from a wrong position.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicked.size(), 1);
    }

    // The icon is white, so a red or blue pixel at its centre shows that it was painted in the
    // current text colour.
    void iconLabelPaintsItsIconInTheTextColour()
    {
        QWidget window;
        auto *label = new IconLabel(&window);
        label->setLabel(QString());
        label->setStyle(u"icon"_qs, picture(20, 20));
        label->setStyle(u"textColor"_qs, 0xFF0000);
        label->setStyle(u"textOverColor"_qs, 0xFF0000); // the pointer may rest on it
        label->setStyle(u"textDownColor"_qs, 0x0000FF);
        label->setGeometry(0, 0, 60, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The middle of the icon is used because pixels at its edge could be blended with the
        // background.
        const QPoint centre = label->iconRect().center().toPoint();
        QCOMPARE(QColor(label->grab().toImage().pixel(centre)), QColor(0xFF0000));
        QTest::mousePress(label, Qt::LeftButton, {}, centre);
        QCOMPARE(QColor(label->grab().toImage().pixel(centre)), QColor(0x0000FF));
        // Ends the press, so the mouse button is not left down when the window goes.
        QTest::mouseRelease(label, Qt::LeftButton, {}, centre);
    }
};

QTEST_MAIN(TestLinkButton)
#include "tst_linkbutton.moc"
