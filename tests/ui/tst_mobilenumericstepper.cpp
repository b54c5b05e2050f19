/*
 * Drives a MobileNumericStepper inside a shown window and checks its rounding, bounds, taps, holds
 * and auto-hiding from the outside. QTest calls init() before each test function or data row and
 * cleanup() after it, so each run gets a new stepper through m_stepper. The tests look up the two
 * buttons and the label by object name, send mouse or touch events, then read value(), the label
 * text or the recorded signals.
 */
#include "component/IconButton.h"
#include "component/MobileNumericStepper.h"
#include "touch/LongPressRecognizer.h"

#include <QLabel>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
// Long enough for the 500 ms hold, with room for a loaded machine.
constexpr int HOLD_WAIT_MS = 700;

/// The button's holds as its recogniser tells them: a test waits for one however long the
/// machine takes to get there, instead of for a time.
std::unique_ptr<QSignalSpy> holdsOf(QWidget *button)
{
    // findChild() gives null when the button has no recogniser, and the spy is then invalid, so
    // callers check isValid() first. The spy has to exist before the press, or the signal could be
    // missed.
    return std::make_unique<QSignalSpy>(button->findChild<LongPressRecognizer *>(),
                                        &LongPressRecognizer::longPress);
}
} // namespace

class TestMobileNumericStepper : public QObject
{
    Q_OBJECT
private:
    // Owns the stepper as its Qt child. m_stepper is a plain pointer into it, valid from init()
    // until cleanup().
    std::unique_ptr<QWidget> m_window;
    MobileNumericStepper *m_stepper = nullptr;

    // The name is the child's object name, "add" or "remove"; another name would give null.
    IconButton *button(const char *name) { return m_stepper->findChild<IconButton *>(name); }

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_stepper = new MobileNumericStepper(m_window.get());
        m_stepper->setGeometry(10, 10, 200, 60);
        m_window->resize(260, 100);
        m_window->show();
        // A failure here ends init(), and QTest then skips the test function instead of sending
        // events to a window that is not on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void keepsOneDecimalWithinTheBounds_data()
    {
        QTest::addColumn<double>("set");
        QTest::addColumn<double>("minValue");
        QTest::addColumn<QString>("shown");
        // 2.25 is exact in binary, so this is a true half between 2.2 and 2.3.
        QTest::newRow("2.25 rounds up") << 2.25 << 1.0 << u"2.3"_qs;
        QTest::newRow("2.24 rounds down") << 2.24 << 1.0 << u"2.2"_qs;
        QTest::newRow("whole number") << 2.0 << 1.0 << u"2"_qs;
        QTest::newRow("half") << 2.5 << 1.0 << u"2.5"_qs;
        QTest::newRow("below min") << 0.0 << 1.0 << u"1"_qs;
        // setValue() enforces only the lower bound: 0 became 1 in the row above, while 150 stays
        // although taps stop at 99.
        QTest::newRow("above max kept as given") << 150.0 << 1.0 << u"150"_qs;
        QTest::newRow("zero allowed") << 0.0 << 0.0 << u"0"_qs;
        // -0.25 lies midway between -0.3 and -0.2. Halves go towards the larger number, so -0.2 is
        // expected, where std::round on -2.5 would lead to -0.3.
        QTest::newRow("negative half up") << -0.25 << -5.0 << u"-0.2"_qs;
    }
    void keepsOneDecimalWithinTheBounds()
    {
        QFETCH(double, set);
        QFETCH(double, minValue);
        QFETCH(QString, shown);
        // The bound comes before the value because setValue() applies the minimum in force at that
        // moment; set the other way round, -0.25 would already have been raised.
        m_stepper->setMinValue(minValue);
        m_stepper->setValue(set);
        QCOMPARE(m_stepper->findChild<QLabel *>("lbl")->text(), shown);
        // The expected text serves as the expected number too, which ties the label to value():
        // both must carry the rounded figure. QCOMPARE compares doubles with a small tolerance.
        QCOMPARE(m_stepper->value(), shown.toDouble());
    }

    void observersHearOnlyRealChanges()
    {
        m_stepper->setValue(3);
        // Created after the first setValue(), so the move to 3 is not counted.
        QSignalSpy changed(m_stepper, &MobileNumericStepper::valueChanged);
        m_stepper->setValue(3.04); // still 3
        QCOMPARE(changed.size(), 0);
        m_stepper->setValue(3.05);
        QCOMPARE(changed.size(), 1);
        // The signal carries the rounded 3.1, not the 3.05 that was passed in.
        QCOMPARE(changed.at(0).at(0).toDouble(), 3.1);
    }

    void tapsStepAndAlwaysAnnounce()
    {
        m_stepper->setValue(98);
        // Unlike valueChanged, this signal reports the user's action, so it is expected even when
        // a bound keeps the value where it was.
        QSignalSpy change(m_stepper, &MobileNumericStepper::change);
        QTest::mouseClick(button("add"), Qt::LeftButton);
        QCOMPARE(m_stepper->value(), 99.0);
        QTest::mouseClick(button("add"), Qt::LeftButton); // at max: no change of value
        QCOMPARE(m_stepper->value(), 99.0);
        QCOMPARE(change.size(), 2);
        m_stepper->setValue(1);
        QTest::mouseClick(button("remove"), Qt::LeftButton); // at min
        QCOMPARE(m_stepper->value(), 1.0);
        // Two taps on add and one on remove make 3; the setValue(1) in between adds nothing to the
        // count.
        QCOMPARE(change.size(), 3);
    }

    void aValueAboveTheMaximumIsNeverLowered()
    {
        // A line of 120 typed in the cart's taste picker, shown by a stepper that stops at 99.
        m_stepper->setValue(120);
        QCOMPARE(m_stepper->value(), 120.0);
        QTest::mouseClick(button("add"), Qt::LeftButton);
        QCOMPARE(m_stepper->value(), 120.0);
        QTest::mouseClick(button("remove"), Qt::LeftButton);
        // The step is taken from the real value, 120 - 1 = 119, and not from the maximum of 99.
        QCOMPARE(m_stepper->value(), 119.0);
        m_stepper->setMaxValue(50);
        QCOMPARE(m_stepper->value(), 119.0);
    }

    void autoHideHidesAtTheBounds()
    {
        // With the default minimum of 1, setValue(0) would be raised to 1 and the lower bound
        // would not be tested at zero.
        m_stepper->setMinValue(0);
        m_stepper->setMaxValue(3);
        m_stepper->setAutoHide(true);
        m_stepper->setValue(0);
        QVERIFY(!button("remove")->isVisible());
        QVERIFY(!m_stepper->findChild<QLabel *>("lbl")->isVisible());
        QVERIFY(button("add")->isVisible());
        QTest::mouseClick(button("add"), Qt::LeftButton);
        // The tap moved 0 to 1, which lies strictly between 0 and 3, so both directions are
        // possible again.
        QVERIFY(button("remove")->isVisible());
        m_stepper->setValue(3);
        QVERIFY(!button("add")->isVisible());
        QVERIFY(button("remove")->isVisible());
    }

    // A hold moves ten steps at once and stops at the bound: 2.0 + 10 x 0.5 = 7.0, while 98.5 + 10
    // x 0.1 = 99.5 is cut to 99 and 1.5 - 1.0 = 0.5 is raised to 1.
    void longPressJumpsTenSmallSteps_data()
    {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("expected");
        QTest::newRow("plus 0.1 from 1") << QByteArray("add") << 0.1 << 1.0 << 2.0;
        QTest::newRow("plus 0.1 near max") << QByteArray("add") << 0.1 << 98.5 << 99.0;
        QTest::newRow("plus 0.5") << QByteArray("add") << 0.5 << 2.0 << 7.0;
        QTest::newRow("minus 0.1") << QByteArray("remove") << 0.1 << 5.0 << 4.0;
        QTest::newRow("minus 0.1 near min") << QByteArray("remove") << 0.1 << 1.5 << 1.0;
        // The recogniser still reports this hold, but the value stays 5 and no change is
        // announced.
        QTest::newRow("step 1 does nothing") << QByteArray("add") << 1.0 << 5.0 << 5.0;
    }
    void longPressJumpsTenSmallSteps()
    {
        QFETCH(QByteArray, control);
        QFETCH(double, step);
        QFETCH(double, start);
        QFETCH(double, expected);
        m_stepper->setStep(step);
        m_stepper->setValue(start);
        QSignalSpy change(m_stepper, &MobileNumericStepper::change);
        IconButton *target = button(control.constData());
        const auto held = holdsOf(target);
        QVERIFY(held->isValid());
        QTest::mousePress(target, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(held->size(), 1, 30'000);
        // Checked while the button is still down: the jump belongs to the recognition of the hold,
        // not to the release.
        QCOMPARE(m_stepper->value(), expected);
        // The release that ends the hold is not a tap as well.
        QTest::mouseRelease(target, Qt::LeftButton);
        QCOMPARE(m_stepper->value(), expected);
        // The whole jump counts as one change, not ten. As the release has already happened, the
        // count also shows that it added no tap.
        QCOMPARE(change.size(), step <= 0.5 ? 1 : 0);
    }

    void shortPressOrMovedFingerIsNoLongPress()
    {
        m_stepper->setStep(0.1);
        m_stepper->setValue(1);
        IconButton *add = button("add");
        // Released before the event loop turns, so before any hold can be recognised.
        QTest::mousePress(add, Qt::LeftButton, {}, QPoint(24, 24));
        QTest::mouseRelease(add, Qt::LeftButton, {}, QPoint(24, 24));
        QCOMPARE(m_stepper->value(), 1.1); // a tap
        QTest::mousePress(add, Qt::LeftButton, {}, QPoint(24, 24));
        // Moves 22 pixels down, from y 24 to 46. That is still inside a button at least 48 high,
        // so it is the movement that cancels the hold, not leaving the button.
        QTest::mouseMove(add, QPoint(24, 46)); // beyond the tolerance
        QTest::qWait(HOLD_WAIT_MS);
        QCOMPARE(m_stepper->value(), 1.1);
        QTest::mouseRelease(add, Qt::LeftButton, {}, QPoint(24, 46));
    }

    void fingerHoldWorksLikeTheMouse()
    {
        m_stepper->setStep(0.1);
        m_stepper->setValue(1);
        const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
        QPointingDevice *finger = device.get();
        // The touches are sent to the window, so the point is mapped from the button into window
        // coordinates.
        const QPoint onAdd = button("add")->mapTo(m_window.get(), QPoint(24, 24));
        const auto held = holdsOf(button("add"));
        QVERIFY(held->isValid());
        // The touch sequence is a temporary that sends its events when it is destroyed at the end
        // of the statement, so the press is delivered before the wait begins.
        QTest::touchEvent(m_window.get(), finger).press(0, onAdd, m_window.get());
        QTRY_COMPARE_WITH_TIMEOUT(held->size(), 1, 30'000);
        QTest::touchEvent(m_window.get(), finger).release(0, onAdd, m_window.get());
        QCOMPARE(m_stepper->value(), 2.0);
        // and a quick touch right after it is a tap (Qt makes it a double click)
        QTest::touchEvent(m_window.get(), finger).press(0, onAdd, m_window.get());
        QTest::touchEvent(m_window.get(), finger).release(0, onAdd, m_window.get());
        QCOMPARE(m_stepper->value(), 2.1);
    }

    void targetsAreLargeEnoughForAFinger()
    {
        QVERIFY(button("add")->width() >= 48 && button("add")->height() >= 48);
        QVERIFY(button("remove")->width() >= 48 && button("remove")->height() >= 48);
        // QRect::right() is left + width - 1, the last pixel inside the label, hence the extra 1.
        // A label ending at pixel 89 and a button at x 100 leave 100 - 89 - 1 = 10 free pixels.
        const int gap =
            button("add")->x() - m_stepper->findChild<QLabel *>("lbl")->geometry().right() - 1;
        QCOMPARE(gap, MobileNumericStepper::GAP);
    }
};

QTEST_MAIN(TestMobileNumericStepper)
#include "tst_mobilenumericstepper.moc"
