/*
 * Sends key clicks to an exposed input with a character pattern set and compares the text that
 * stays; a second check holds a bare input to a least height of 48.
 */
#include "component/MobileTextInput.h"

#include <QTest>

class TestMobileTextInput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void restrictKeepsOnlyAllowedCharacters_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << u"[0-9]"_qs << u"98a72"_qs << u"9872"_qs;
        QTest::newRow("address") << u"[0-9.]"_qs << u"1.1.x1.1"_qs << u"1.1.1.1"_qs;
        // A null pattern sets no limit: the letters, the blank and the dash all stay.
        QTest::newRow("anything") << QString() << u"A1 b-2"_qs << u"A1 b-2"_qs;
    }
    void restrictKeepsOnlyAllowedCharacters()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        MobileTextInput input;
        input.setRestrict(pattern);
        input.show();
        QVERIFY(QTest::qWaitForWindowExposed(&input));
        QTest::keyClicks(&input, typed);
        QCOMPARE(input.text(), kept);
    }

    void isAFingerHigh()
    {
        MobileTextInput input;
        QVERIFY(input.sizeHint().height() >= 48);
        // The minimum is checked besides the hint, because a layout may squeeze a widget below its
        // hint but not below its minimum.
        QVERIFY(input.minimumHeight() >= 48);
    }
};

QTEST_MAIN(TestMobileTextInput)
#include "tst_mobiletextinput.moc"
