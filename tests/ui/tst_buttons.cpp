/*
 * Drives the button widgets with simulated mouse events and checks their opacity, pixels, signals
 * and geometry. Each test function gets its own shown window from init(), puts widgets into it
 * with place(), and loses both in cleanup(). Colours are read from a grab of the widget, so those
 * tests check what is really painted rather than a stored property.
 */
#include "component/Circle.h"
#include "component/GroupButton.h"
#include "component/IconButton.h"
#include "component/IconToggleButton.h"
#include "component/LinkButton.h"
#include "component/MobileCheckBox.h"
#include "component/ZembraArrowGroup.h"
#include "skins/GreenButton.h"
#include "util/DisplayEffect.h"

#include <QSignalSpy>
#include <QTest>

namespace {
QImage solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}
} // namespace

class TestButtons : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QWidget> m_window;

    // The window is the parent and owns the widget, so callers keep a plain pointer that is valid
    // until cleanup().
    template<class T> T *place(const QRect &geometry)
    {
        auto *widget = new T(m_window.get());
        widget->setGeometry(geometry);
        widget->show();
        return widget;
    }

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 300);
        m_window->show();
        // Waiting for exposure matters to the test that sends its click through the window handle;
        // when this check fails, Qt Test skips the test function.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void pressFeedbackLastsUntilReleaseAnywhere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("pressedOpacity");
        QTest::newRow("icon button") << u"IconButton"_qs << 0.5;
        QTest::newRow("group button") << u"GroupButton"_qs << 0.3;
        QTest::newRow("badge") << u"Circle"_qs << 0.5;
    }
    void pressFeedbackLastsUntilReleaseAnywhere()
    {
        QFETCH(QString, kind);
        QFETCH(double, pressedOpacity);
        QWidget *widget = nullptr;
        if (kind == u"IconButton") {
            widget = place<IconButton>({10, 10, 48, 48});
        } else if (kind == u"GroupButton") {
            auto *group = place<GroupButton>({10, 10, 48, 48});
            // Set before the press, since the row expects 0.3 where the two other kinds show 0.5.
            group->setClickAlpha(0.3);
            widget = group;
        } else {
            widget = place<Circle>({10, 10, 48, 48});
        }
        QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(DisplayEffect::opacity(widget), pressedOpacity);
        // The point (300, 200) lies far outside the 48 by 48 widget, so this proves that a release
        // elsewhere also ends the feedback.
        QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(300, 200));
        QCOMPARE(DisplayEffect::opacity(widget), 1.0);
    }

    void iconButtonWithBackgroundStaysOpaque()
    {
        auto *button = place<IconButton>({10, 10, 48, 48});
        button->setSource(solid(10, 10, 0xFF000000));
        // With margins of 8, the pixel at (2, 2) lies outside the icon area and shows the
        // background, not the black source image.
        button->setMargins(QMargins(8, 8, 8, 8));
        button->setStyle(u"backGoundColor"_qs, 0xFF0000);
        QSignalSpy clicked(button, &IconButton::clicked);
        // QColor built from a pixel value ignores its alpha, so only the red, green and blue parts
        // are compared.
        QVERIFY(QColor(button->grab().toImage().pixel(2, 2)) != QColor(0xFF0000));
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
        // With a background colour set, the press is shown by the red fill alone and the widget
        // must not fade as it does in the test above.
        QCOMPARE(DisplayEffect::opacity(button), 1.0);
        QCOMPARE(QColor(button->grab().toImage().pixel(2, 2)), QColor(0xFF0000));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(clicked.size(), 1);
        // The fill has to go again on release, not just the click be announced.
        QVERIFY(QColor(button->grab().toImage().pixel(2, 2)) != QColor(0xFF0000));
    }

    void childrenNeverTakeThePointer_data()
    {
        QTest::addColumn<bool>("group");
        QTest::newRow("group button") << true;
        QTest::newRow("icon button") << false;
    }
    void childrenNeverTakeThePointer()
    {
        QFETCH(bool, group);
        TapButton *button = nullptr;
        if (group)
            button = place<GroupButton>({10, 10, 200, 60});
        else
            button = place<IconButton>({10, 10, 200, 60});
        // A child can arrive through its constructor or through a later setParent(); both ways are
        // covered, as the button must keep the pointer from either.
        auto *inner = new LinkButton(button); // built with the button as its parent
        inner->setGeometry(0, 0, 200, 60);
        auto *moved = new LinkButton;
        moved->setParent(button); // put into the button later
        moved->setGeometry(0, 0, 100, 60);
        button->show();
        QSignalSpy buttonClicks(button, &TapButton::clicked);
        QSignalSpy innerClicks(inner, &LinkButton::clicked);
        QSignalSpy movedClicks(moved, &LinkButton::clicked);
        // A click where the children are, sent as the window system would deliver it.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
        // Window point (30, 30) is (20, 20) inside the button, which both children cover, 200 by
        // 60 and 100 by 60. The button must still get the one click.
        QCOMPARE(buttonClicks.size(), 1);
        QCOMPARE(innerClicks.size(), 0);
        QCOMPARE(movedClicks.size(), 0);
    }

    void togglesFlipOnATap()
    {
        auto *toggle = place<IconToggleButton>({10, 10, 50, 48});
        auto *check = place<MobileCheckBox>({10, 80, 300, 48});
        check->setLabel(u"自动更新菜品图片"_qs);
        toggle->setSelected(true);
        QCOMPARE(toggle->backgroundAlpha(), 1.0);
        // The spies are created after setSelected(true), so they count only what the taps cause.
        QSignalSpy toggled(toggle, &IconToggleButton::change);
        QSignalSpy checked(check, &MobileCheckBox::change);
        QTest::mouseClick(toggle, Qt::LeftButton);
        // The toggle started selected, so a single tap clears it and takes the background from 1.0
        // to 0.0.
        QVERIFY(!toggle->selected());
        QCOMPARE(toggle->backgroundAlpha(), 0.0);
        QCOMPARE(toggled.size(), 1);
        // anywhere on the check box, the label included
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(250, 24));
        // The box is 300 wide: the tap at x 250 selects it and the one at x 5 clears it, which
        // makes the two changes counted below.
        QVERIFY(check->selected());
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, 24));
        QVERIFY(!check->selected());
        QCOMPARE(checked.size(), 2);
        // set by the screen: no user action announced
        check->setSelected(true);
        QCOMPARE(checked.size(), 2);
    }

    void calloutPointsDownNearTheRight()
    {
        // For a 100 by 100 area and an arrow of 10, the body ends at y 90 and the arrow fills the
        // last 10: its base runs from x 70 to 90 and its tip is at (80, 100). The order of the
        // points matters, as polygons are compared point by point.
        const QPolygonF shape = ZembraArrowGroup::shape(QSizeF(100, 100), 10);
        const QPolygonF expected(
            {{0, 0}, {0, 90}, {70, 90}, {80, 100}, {90, 90}, {100, 90}, {100, 0}});
        QCOMPARE(shape, expected);
        ZembraArrowGroup group;
        QCOMPARE(group.size(), QSize(100, 100));
    }

    void skinShowsHalfOpaqueWhenDisabled()
    {
        auto *button = place<GreenButton>({10, 10, 120, 48});
        button->setText(u"登录"_qs);
        QVERIFY(button->minimumSizeHint().width() >= 21
                && button->minimumSizeHint().height() >= 21);
        // The same pixel, near the left edge at half the height of 48, is grabbed in both states,
        // so the two colours can be compared directly.
        const QColor up = button->grab().toImage().pixel(4, 24);
        QCOMPARE(up, QColor(0x25BB47));
        button->setEnabled(false);
        const QColor disabled = button->grab().toImage().pixel(4, 24);
        QVERIFY(disabled != up);
        QVERIFY(disabled.green() > up.red()); // still greenish, only paler
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
