/*
 * Checks the helpers for colours, text fields, fonts and parent lookup on small images and widgets
 * held in memory. Colour results are read back pixel by pixel, field sizes are compared with the
 * measured text, and the font is asked for the glyph of each character. No widget is shown on
 * screen; the grey filter is seen through render(). The tests keep no shared members, and fields
 * from the factories are owned by the test that asked for them.
 */
#include "util/ColorUtil.h"
#include "util/DisplayEffect.h"
#include "util/TextField.h"
#include "util/UIUtil.h"
#include "util/UiFonts.h"

#include <QFontInfo>
#include <QRawFont>
#include <QTest>

class TestUiUtil : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The two tables differ in length: colours run to index 15, boxes to 7. Index 9 therefore has
    // its own colour but falls back to box entry 0, and 16 and -1 fall back in both.
    void indexOutsideTheTablesGivesEntryZero_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<quint32>("color");
        QTest::addColumn<quint32>("box");
        QTest::newRow("first") << 0 << 0x89C4F4u << 0x89C4F4u;
        QTest::newRow("green") << 9 << 0x25BB47u << 0x89C4F4u;
        QTest::newRow("last box") << 7 << 0xEBBE27u << 0xFFFFFFu;
        QTest::newRow("last colour") << 15 << 0x999999u << 0x89C4F4u;
        QTest::newRow("16") << 16 << 0x89C4F4u << 0x89C4F4u;
        QTest::newRow("-1") << -1 << 0x89C4F4u << 0x89C4F4u;
    }
    void indexOutsideTheTablesGivesEntryZero()
    {
        QFETCH(int, index);
        QFETCH(quint32, color);
        QFETCH(quint32, box);
        QCOMPARE(quint32(ColorUtil::getIndexColor(index).color), color);
        QCOMPARE(quint32(ColorUtil::getBoxColor(index)), box);
    }

    void greyAndTintKeepOpacity()
    {
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(200, 100, 50, 255));
        // A fully transparent red pixel: turning it grey must not make it visible.
        image.setPixel(1, 0, qRgba(255, 0, 0, 0));
        const QImage grey = ColorUtil::grayImage(image).convertToFormat(QImage::Format_ARGB32);
        // 61.72 + 60.94 + 4.1 = 126.76, rounded to 127 for all three channels.
        const int expected = qRound(0.3086 * 200 + 0.6094 * 100 + 0.082 * 50);
        QCOMPARE(grey.pixel(0, 0), qRgba(expected, expected, expected, 255));
        QCOMPARE(qAlpha(grey.pixel(1, 0)), 0);

        QImage half(1, 1, QImage::Format_ARGB32);
        half.setPixel(0, 0, qRgba(10, 200, 30, 128));
        const QImage tinted =
            ColorUtil::tintImage(half, QColor(0xFF0000)).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(qAlpha(tinted.pixel(0, 0)), 128);
        // Alpha 128 comes through unchanged and the old green of 200 is gone. Red may be 254,
        // which leaves one step for rounding in half-transparent pixels.
        QVERIFY(qRed(tinted.pixel(0, 0)) >= 254 && qGreen(tinted.pixel(0, 0)) == 0);
    }

    void greyFilterDrawsAWidgetGrey()
    {
        QWidget widget;
        widget.setAutoFillBackground(true);
        QPalette p = widget.palette();
        p.setColor(QPalette::Window, QColor(0xEE3B50));
        widget.setPalette(p);
        widget.resize(20, 20);
        ColorUtil::applyGray(&widget);
        QImage shot(20, 20, QImage::Format_ARGB32);
        widget.render(&shot);
        const QRgb px = shot.pixel(10, 10);
        // Equal channels are enough to prove grey; the exact shade is not checked here.
        QCOMPARE(qRed(px), qGreen(px));
        QCOMPARE(qGreen(px), qBlue(px));
        // With true as second argument the call takes the effect off again, leaving no graphics
        // effect on the widget.
        ColorUtil::applyGray(&widget, true);
        QVERIFY(!widget.graphicsEffect());
    }

    void autoSizingFieldFitsItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("empty");
        QTest::newRow("empty") << QString() << true;
        // Text of blanks only counts as empty: the field shrinks to 0 by 0 and the measured width
        // is 0.
        QTest::newRow("spaces") << u"   "_qs << true;
        QTest::newRow("chinese") << u"宫保鸡丁"_qs << false;
        QTest::newRow("two lines") << u"热菜\n凉菜"_qs << false;
    }
    void autoSizingFieldFitsItsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, empty);
        std::unique_ptr<TextField> field(UIUtil::getAutoTextField());
        field->setText(text);
        if (empty) {
            QCOMPARE(field->size(), QSize(0, 0));
            QCOMPARE(UIUtil::getTextWidth(text), 0.0);
            return;
        }
        const QSizeF inner = field->textSize();
        // The text size is rounded up and 4 is added: text 71.3 wide gives 72 + 4 = 76.
        // getTextWidth() returns this whole width, with the 4 included.
        QCOMPARE(field->width(), int(std::ceil(inner.width())) + 4);
        QCOMPARE(field->height(), int(std::ceil(inner.height())) + 4);
        QCOMPARE(UIUtil::getTextWidth(text), qreal(field->width()));
        // the shared measuring field gives wider texts a larger width
        QVERIFY(UIUtil::getTextWidth(text + text) > UIUtil::getTextWidth(text));
    }

    void fieldsStartWithASpaceAndTakeInputOnlyWhenSelectable()
    {
        std::unique_ptr<TextField> plain(UIUtil::getSingleTextField());
        QCOMPARE(plain->text(), u" "_qs);
        // A field that is not selectable lets clicks pass through to the widget beneath it.
        QVERIFY(plain->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The last argument makes the field selectable, and it then takes mouse input itself.
        std::unique_ptr<TextField> selectable(
            UIUtil::getSingleTextField(u"Arial"_qs, 16, 0, false, false, true));
        QVERIFY(!selectable->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void chineseTextHasGlyphs()
    {
        // The layouts' font is not on the system; its stand-in must draw every character.
        const QFont font = UiFonts::font(18);
        // Checked first, so a machine without such a font fails with this message and not at the
        // first character.
        QVERIFY2(!UiFonts::cjkFamily().isEmpty(), "no CJK font installed");
        const QRawFont raw = QRawFont::fromFont(font);
        for (const QChar c : u"登陆中桌台号宫保鸡丁估清"_qs) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(QString(c));
            // Glyph 0 is a font's sign for a missing character. QRawFont looks in one font without
            // falling back to others, so that font itself must hold them all.
            QVERIFY2(!glyphs.isEmpty() && glyphs.first() != 0, qPrintable(QString(c)));
        }
    }

    void parentByClass()
    {
        QWidget root;
        auto *middle = new TextField(&root);
        auto *leaf = new QObject(middle);
        QCOMPARE(UIUtil::getParentByClass<TextField>(leaf), middle);
        // The search begins with the object itself, so a field is its own match; it ends with null
        // when the parents run out.
        QCOMPARE(UIUtil::getParentByClass<TextField>(middle), middle);
        QCOMPARE(UIUtil::getParentByClass<TextField>(&root), nullptr);
    }
};

QTEST_MAIN(TestUiUtil)
#include "tst_uiutil.moc"
