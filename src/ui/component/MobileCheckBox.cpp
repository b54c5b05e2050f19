#include "MobileCheckBox.h"

#include "cache/PoolPicture.h"
#include "render/TextFit.h"
#include "util/UiFonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int GAP = 8;
/// The icon set's grid the check pictures are drawn on.
constexpr double GRID = 24;
/// The colours the pictures check_on and check_off are rendered in.
const QColor ON_COLOUR(0x31, 0xB4, 0xAC);
const QColor OFF_COLOUR(0x88, 0x88, 0x88);

/// The shape of the check picture on the icon set's grid: a filled rounded square with the
/// tick cut out, or the outline of the square.
QPainterPath checkShape(bool on)
{
    QPainterPath square;
    square.addRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
    QPainterPath cut;
    if (on) {
        cut.addPolygon(QPolygonF{
            {10, 17}, {5, 12}, {6.41, 10.59}, {10, 14.17}, {17.59, 6.58}, {19, 8}, {10, 17}});
    } else {
        cut.addRect(QRectF(5, 5, 14, 14));
    }
    return square.subtracted(cut);
}
} // namespace

MobileCheckBox::MobileCheckBox(QWidget *parent)
    : TapToggle(parent), m_on(new PoolPicture(this, [this] { update(); })),
      m_off(new PoolPicture(this, [this] { update(); }))
{
    m_on->setAsset(ASSET_ON);
    m_off->setAsset(ASSET_OFF);
}

void MobileCheckBox::setLabel(const QString &label)
{
    m_label = label;
    updateGeometry();
    update();
}

void MobileCheckBox::setFontSize(int size)
{
    m_fontSize = size;
    updateGeometry();
    update();
}

void MobileCheckBox::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

QSize MobileCheckBox::sizeHint() const
{
    const QFontMetrics metrics(UiFonts::font(m_fontSize));
    // The 4 spare pixels keep the text off the edge: a label 60 wide gives 32 + 8 + 60 + 4 = 104,
    // an empty one just 32.
    const int text = m_label.isEmpty() ? 0 : GAP + metrics.horizontalAdvance(m_label) + 4;
    return QSize(DRAWN_HEIGHT + text, HIT_HEIGHT);
}

void MobileCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int top = (height() - DRAWN_HEIGHT) / 2;
    const QImage picture = (selected() ? m_on : m_off)->image();
    if (!picture.isNull()) {
        painter.drawImage(QRect(0, top, DRAWN_HEIGHT, DRAWN_HEIGHT), picture);
    } else {
        // The picture can still be waiting behind the start-up's other pictures: the box
        // draws its shape meanwhile, so the first paint already shows the right state.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(0, top);
        painter.scale(DRAWN_HEIGHT / GRID, DRAWN_HEIGHT / GRID);
        painter.fillPath(checkShape(selected()), selected() ? ON_COLOUR : OFF_COLOUR);
        painter.restore();
    }
    painter.setFont(UiFonts::font(m_fontSize));
    painter.setPen(m_textColor);
    TextFit::draw(
        painter, QRect(DRAWN_HEIGHT + GAP, top, width() - DRAWN_HEIGHT - GAP, DRAWN_HEIGHT),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_label, this, TextFit::Whole);
}
