// Whether a text fits the room it is shown in: the renderers' painted texts (TextFit), the
// shown widgets the tour walks (ClipCheck), and the toast that wraps a long message.

#include "CatalogueFixture.h"
#include "ClipCheck.h"
#include "frame/Toast.h"
#include "model/ProductModel.h"
#include "render/ProductImageRender.h"
#include "render/TextFit.h"
#include "util/UiFonts.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

namespace {
// At font(16) this line must be wider than 150 pixels but no wider than 400, since the label rows
// below are built on both; a shorter text would turn the cut rows into fitting ones.
const QString billInfo = QStringLiteral("单号 20270102-0005  人数 2  开台 22:05");
const QString price = QStringLiteral("￥128.00/条");
} // namespace

class TestTextFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paintedTextsElideOrAreNoted_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<bool>("noted");
        QTest::newRow("room enough") << int(TextFit::Whole) << 400 << 40 << true << false;
        QTest::newRow("a price cut short") << int(TextFit::Whole) << 40 << 40 << true << true;
        QTest::newRow("a price cut in height") << int(TextFit::Whole) << 400 << 6 << true << true;
        QTest::newRow("a name elides") << int(TextFit::Elide) << 40 << 40 << true << false;
        QTest::newRow("a name too low to elide") << int(TextFit::Elide) << 40 << 6 << true << true;
        QTest::newRow("not recording") << int(TextFit::Whole) << 40 << 40 << false << false;
    }

    // Each row paints the same price twice into a rectangle of the given size and counts what was
    // noted. Whole notes a text that overflows either way. Elide may shorten it to the width, so
    // only a lack of height, 6 pixels against a font(18) line, still gets it noted.
    void paintedTextsElideOrAreNoted()
    {
        QFETCH(int, mode);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, recording);
        QFETCH(bool, noted);
        QWidget owner;
        owner.setObjectName(QStringLiteral("tile"));
        QImage canvas(500, 60, QImage::Format_RGB32);
        QPainter painter(&canvas);
        painter.setFont(UiFonts::font(18));
        // Called only to empty the notes, which all painting shares, so that nothing left by an
        // earlier row or test is counted here.
        TextFit::takeClipped();
        TextFit::setRecording(recording);
        TextFit::draw(painter, QRect(0, 0, width, height), Qt::AlignLeft, price, &owner,
                      TextFit::Mode(mode));
        // The same text again is noted once.
        TextFit::draw(painter, QRect(0, 0, width, height), Qt::AlignLeft, price, &owner,
                      TextFit::Mode(mode));
        // Recording goes off before the first QCOMPARE, because a failed QCOMPARE returns from the
        // test at once and would leave it on for the rows that follow.
        TextFit::setRecording(false);
        const QList<TextFit::Clip> clipped = TextFit::takeClipped();
        QCOMPARE(clipped.size(), noted ? 1 : 0);
        if (noted) {
            QCOMPARE(clipped.first().widget, QStringLiteral("tile"));
            QCOMPARE(clipped.first().text, price);
        }
    }

    void shownLabelsThatDoNotFit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("clipped");
        // Elided with the same font(16) and the same 150 pixels that its row gives the label;
        // change one of them alone and the shortened text may no longer fit.
        const QString elided =
            QFontMetrics(UiFonts::font(16)).elidedText(billInfo, Qt::ElideRight, 150);
        QTest::newRow("one line with room") << billInfo << QSize(400, 40) << false << false;
        QTest::newRow("cut at the side") << billInfo << QSize(150, 40) << false << true;
        QTest::newRow("elided to its room") << elided << QSize(150, 40) << false << false;
        QTest::newRow("cut at the bottom") << billInfo << QSize(400, 8) << false << true;
        // With wrapping on, height decides: in 200 by 60 the broken lines fit, while the next
        // row's 100 by 30 needs more lines and has less height for them.
        QTest::newRow("wrapped in two lines") << billInfo << QSize(200, 60) << true << false;
        QTest::newRow("wrapped but too low") << billInfo << QSize(100, 30) << true << true;
        QTest::newRow("rich text cut")
            << QStringLiteral("<b>%1</b>").arg(billInfo) << QSize(150, 40) << false << true;
        QTest::newRow("blank") << QStringLiteral(" ") << QSize(1, 1) << false << false;
    }

    void shownLabelsThatDoNotFit()
    {
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QFETCH(bool, wrap);
        QFETCH(bool, clipped);
        QWidget window;
        window.resize(500, 200);
        auto *label = new QLabel(text, &window);
        label->setFont(UiFonts::font(16));
        label->setWordWrap(wrap);
        label->setGeometry(QRect(QPoint(10, 10), size));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(ClipCheck::clippedText(label).isEmpty(), !clipped);
        QList<TextFit::Clip> found;
        ClipCheck::grab(&window, found);
        QCOMPARE(found.size(), clipped ? 1 : 0);
        // A label scrolled out of its parent's sight is not looked at.
        label->move(600, 10);
        // At x 600 the label lies wholly outside the 500 wide window. In the clipped rows the list
        // still holds the clip of the first grab, so it can only end up empty if grab replaces its
        // contents instead of adding to them.
        ClipCheck::grab(&window, found);
        QVERIFY(found.isEmpty());
    }

    void aLongToastWrapsWithinANarrowWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("portrait") << 800;
        QTest::newRow("narrow") << 360;
    }

    void aLongToastWrapsWithinANarrowWindow()
    {
        QFETCH(int, width);
        QWidget window;
        window.resize(800, 600);
        // A child, so that it takes any size the screen would not give a window.
        auto *container = new QWidget(&window);
        container->resize(width, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Toast *toast = Toast::getInstance();
        toast->setContainer(container);
        toast->show(
            QStringLiteral("服务器暂时无法接收这张订单：桌台 A01 正在收银台结账，请向收银员确认后"
                           "稍等片刻再重新发送。") // a server's long answer
                .repeated(2));
        const QWidget *panel = toast->panel();
        QVERIFY(panel->x() >= Toast::MARGIN);
        QVERIFY(panel->x() + panel->width() <= width - Toast::MARGIN);
        QCOMPARE(ClipCheck::clippedText(panel), QString());
        // The window grows: the message takes one line again where it fits.
        container->resize(2400, 600);
        // There is no second show, so the panel has to follow the container's resize by itself.
        // One line of its font plus 24 pixels is the height expected; a message still broken in
        // two would be a whole line taller.
        QCOMPARE(panel->height(), QFontMetrics(panel->font()).height() + 4 + 20);
        QCOMPARE(ClipCheck::clippedText(panel), QString());
        // Stopped and detached while the container still exists: the toast is a shared instance,
        // and the container dies with the window when the function returns.
        toast->stop();
        toast->setContainer(nullptr);
    }

    void aTilePriceKeepsItsUnitInEveryWindow_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("squeezeTo"); // 0: the tile as the window makes it
        QTest::newRow("1280, beside the stepper") << 1280 << 398.0 << "瓶" << 0;
        QTest::newRow("1024, a line of its own") << 1024 << 128.0 << "条" << 0;
        QTest::newRow("1024, four figures") << 1024 << 1234.5 << "半只" << 0;
        QTest::newRow("800 upright") << 800 << 398.0 << "瓶" << 0;
        QTest::newRow("squeezed past any layout") << 1024 << 398.0 << "瓶" << 90;
    }

    void aTilePriceKeepsItsUnitInEveryWindow()
    {
        QFETCH(int, screenWidth);
        // Inside this function price is the row's number and hides the price string at the top of
        // the file.
        QFETCH(double, price);
        QFETCH(QString, unit);
        QFETCH(int, squeezeTo);
        CatalogueFixture catalogue;
        catalogue.type(1, QStringLiteral("酒水"));
        ProductModel *dish =
            catalogue.product(1, QStringLiteral("泸州老窖"), 1, [&](ProductModel &p) {
                p.price = price;
                p.unit = unit;
            });
        const double width = ProductImageRender::imageWidthFor(screenWidth);
        ProductImageRender tile;
        tile.setProduct(dish);
        // Only the width is squeezed, to 90 in the last row; the height stays the one that belongs
        // to the full width.
        tile.resize(squeezeTo ? squeezeTo : int(width),
                    int(ProductImageRender::imageHeightFor(width)));
        QImage canvas(tile.size(), QImage::Format_RGB32);
        TextFit::takeClipped();
        TextFit::setRecording(true);
        tile.render(&canvas);
        TextFit::setRecording(false);
        const QList<TextFit::Clip> clipped = TextFit::takeClipped();
        // Squeezed, the tile must note exactly one text, its price; another text cut without
        // eliding would raise the count and fail the row.
        QCOMPARE(clipped.size(), squeezeTo ? 1 : 0);
        if (squeezeTo)
            QCOMPARE(clipped.first().text, tile.priceText());
        // Called for its side effect: the function also sets the static columns, so the 1280
        // layout is put back for the tests that follow.
        ProductImageRender::imageWidthFor(1280);
    }

    void tilesStayReadableInEveryWindow_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("columns");
        QTest::newRow("1920") << 1920 << 3;
        QTest::newRow("1280") << 1280 << 3;
        QTest::newRow("1024") << 1024 << 3;
        QTest::newRow("800 upright") << 800 << 2;
        QTest::newRow("480 phone") << 480 << 1;
    }

    void tilesStayReadableInEveryWindow()
    {
        QFETCH(int, screenWidth);
        QFETCH(int, columns);
        const double width = ProductImageRender::imageWidthFor(screenWidth);
        // The static columns is set by the call above, so it has to be read after that call and
        // before the one with 1280 below.
        QCOMPARE(ProductImageRender::columns, columns);
        // One column is the floor: a 480 screen cannot be given fewer, so there a tile may be
        // narrower than MIN_WIDTH.
        QVERIFY(width >= ProductImageRender::MIN_WIDTH || columns == 1);
        ProductImageRender::imageWidthFor(1280);
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
