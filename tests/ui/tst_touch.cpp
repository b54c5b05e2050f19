/*
 * Feeds made-up mouse and touch events to real widgets and checks what the gesture code makes of
 * them. Swipes go to SwipeRecognizer, which has to tell a long sideways stroke from other
 * movements and give its direction. Drags go to a scroll area after KineticScroll::enable, where
 * the list must move and a button under the pointer must not be clicked. Each test shows its
 * window and waits for it before sending events, and the scroll position is polled, since
 * scrolling can run on after the release.
 */
#include "component/IconButton.h"
#include "component/MobileNumericStepper.h"
#include "touch/KineticScroll.h"
#include "touch/SwipeRecognizer.h"

#include <QLabel>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

class TestTouch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void swipeIsMostlySidewaysAndLongEnough_data()
    {
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("offset"); // 0: no swipe
        QTest::newRow("right") << QPoint(250, 105) << 1;
        QTest::newRow("left") << QPoint(20, 95) << -1;
        QTest::newRow("too short") << QPoint(150, 100) << 0;
        QTest::newRow("diagonal") << QPoint(250, 190) << 0;
        QTest::newRow("vertical") << QPoint(110, 20) << 0;
    }
    // From the press at (120, 100), the right row travels 130 across and 5 down and gives 1; the
    // left row goes 100 back and gives -1. Too short covers only 30, diagonal drops 90 over its
    // 130, and vertical moves 80 up but just 10 sideways, so those three must stay silent.
    void swipeIsMostlySidewaysAndLongEnough()
    {
        QFETCH(QPoint, to);
        QFETCH(int, offset);
        QWidget page;
        page.resize(300, 200);
        auto *child = new QLabel(u"宫保鸡丁"_qs, &page); // the press lands on a child
        child->setGeometry(0, 0, 300, 200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *swipe = new SwipeRecognizer(&page);
        QSignalSpy swiped(swipe, &SwipeRecognizer::swipe);
        QTest::mousePress(child, Qt::LeftButton, {}, QPoint(120, 100));
        // The halfway point, x 185 for the right row, lets the recognizer see movement before the
        // release.
        QTest::mouseMove(child, (QPoint(120, 100) + to) / 2);
        QTest::mouseRelease(child, Qt::LeftButton, {}, to);
        QCOMPARE(swiped.size(), offset == 0 ? 0 : 1);
        if (offset != 0)
            QCOMPARE(swiped.at(0).at(0).toInt(), offset);
    }

    void fingerSwipesToo()
    {
        QWidget page;
        page.resize(300, 200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *swipe = new SwipeRecognizer(&page);
        QSignalSpy swiped(swipe, &SwipeRecognizer::swipe);
        const std::unique_ptr<QPointingDevice> finger(QTest::createTouchDevice());
        QTest::touchEvent(&page, finger.get()).press(0, QPoint(250, 100), &page);
        QTest::touchEvent(&page, finger.get()).move(0, QPoint(150, 100), &page);
        // The finger has gone 210 pixels to the left in all, hence the -1 below.
        QTest::touchEvent(&page, finger.get()).release(0, QPoint(40, 100), &page);
        QCOMPARE(swiped.size(), 1);
        QCOMPARE(swiped.at(0).at(0).toInt(), -1);
    }

    void dragScrollsAList()
    {
        QScrollArea area;
        auto *content = new QWidget;
        content->resize(300, 3000);
        area.setWidget(content);
        area.resize(300, 400);
        KineticScroll::enable(&area);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QWidget *viewport = area.viewport();
        QPoint at(150, 350);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        // Ten steps of 30 pixels, 16 ms apart, carry the pointer from y 350 to 50. The pauses
        // matter because a scroller works out its speed from the time between moves.
        for (int i = 0; i < 10; ++i) {
            at.ry() -= 30;
            QTest::qWait(16);
            QTest::mouseMove(viewport, at);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        QTRY_VERIFY(area.verticalScrollBar()->value() > 100);
    }

    void aPressThatBecomesAScrollIsCancelled_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<double>("pressDelay");
        QTest::newRow("moved at once") << 0 << 0.1;
        // Past the scroller's press delay: the button has been drawn pressed already.
        QTest::newRow("held, then moved") << 300 << 0.1;
        // The menu hands presses on at once, so its tiles' steppers answer without delay.
        QTest::newRow("no press delay") << 0 << 0.0;
    }

    void aPressThatBecomesAScrollIsCancelled()
    {
        QFETCH(int, holdMs);
        QFETCH(double, pressDelay);
        QScrollArea area;
        auto *content = new QWidget;
        content->resize(300, 3000);
        auto *stepper = new MobileNumericStepper(content);
        stepper->setMinValue(0);
        stepper->move(20, 300);
        area.setWidget(content);
        area.resize(300, 400);
        KineticScroll::enable(&area);
        QScroller *scroller = QScroller::scroller(area.viewport());
        QScrollerProperties properties = scroller->scrollerProperties();
        // The properties are a copy, so the new delay takes effect only once they are handed back
        // to the scroller. The metric is in seconds: at 0.1, a hold of 300 ms outlasts it.
        properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, pressDelay);
        scroller->setScrollerProperties(properties);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        IconButton *add = stepper->addButton();
        QSignalSpy clicked(add, &IconButton::clicked);
        QSignalSpy pressedShown(add, &IconButton::pressedChanged);
        // Through the window, as the platform delivers them: the scroller and the button
        // each see what they would.
        QWindow *window = area.windowHandle();
        QPoint at = add->mapTo(&area, add->rect().center());
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::qWait(holdMs);
        for (int i = 0; i < 10; ++i) {
            at.ry() -= 25;
            QTest::qWait(16);
            QTest::mouseMove(window, at);
        }
        // Checked while the mouse is still down: the drag of 250 pixels has to end the button's
        // pressed state by itself, before the release is sent.
        QVERIFY(!add->pressed());
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        QTRY_VERIFY(area.verticalScrollBar()->value() > 100);
        QVERIFY(!add->pressed());
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(stepper->value(), 0.0);
        // If the pointer moved within the delay, the button may not have been shown pressed at
        // all, so an empty spy passes; otherwise the last change must be back to not pressed.
        if (!pressedShown.isEmpty())
            QCOMPARE(pressedShown.last().at(0).toBool(), false);
    }
};

QTEST_MAIN(TestTouch)
#include "tst_touch.moc"
