/*
 * Paints a dish as a flat row: the name above the price on the left, the stepper at the right,
 * centred in height. The product data and the tap handling come from ProductRender; this class
 * adds the layout and the area that opens the detail. nameArea serves both opensDetailAt and
 * paintEvent, so the place drawn and the place tapped move together.
 */
#include "ProductTextRender.h"

#include "model/ProductModel.h"
#include "render/RenderStyle.h"
#include "render/TextFit.h"
#include "util/LabelUtil.h"

#include <QPainter>
#include <cmath>

ProductTextRender::ProductTextRender(QWidget *parent) : ProductRender(parent)
{
    stepper()->setLabelFont(16);
    resize(static_cast<int>(std::floor(textWidth)), static_cast<int>(textHeight));
    placeStepper();
}

namespace {
/// Where the name is drawn: the part of the row a tap on the name opens.
QRect nameArea(const QWidget *row)
{
    // The 190 on the right are kept for the stepper: a row 522 wide gives the name 318, from 14 up
    // to 332. paintEvent takes off the same 190 for textRight, so change both together.
    return QRect(14, 6, row->width() - 14 - 190, 38);
}
} // namespace

void ProductTextRender::resizeEvent(QResizeEvent *)
{
    placeStepper();
}

void ProductTextRender::placeStepper()
{
    const QSize step = stepper()->sizeHint();
    stepper()->setGeometry(width() - step.width() - 10, (height() - step.height()) / 2,
                           step.width(), step.height());
}

bool ProductTextRender::opensDetailAt(const QPoint &point) const
{
    return nameArea(this).contains(point);
}

void ProductTextRender::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), RenderStyle::tile);
    const bool inCart = product() && product()->beSelected;
    if (inCart)
        painter.fillRect(0, 0, 4, height(), RenderStyle::inCart);
    painter.fillRect(0, height() - 1, width(), 1, RenderStyle::hairline);

    const int textRight = width() - 190;
    QFont nameFont = RenderStyle::font(16, true);
    nameFont.setStrikeOut(isSoldOut());
    painter.setFont(nameFont);
    painter.setPen(isSoldOut() ? RenderStyle::soldOut : Qt::black);
    // Drawn 4 pixels in from the top and bottom of the tap area, so there is a little more to hit
    // than the text shows.
    const QRect nameRect = nameArea(this).adjusted(0, 4, 0, -4);
    TextFit::draw(painter, nameRect, Qt::AlignLeft | Qt::AlignVCenter, nameText(), this);

    painter.setFont(RenderStyle::font(16, true));
    painter.setPen(isSoldOut() ? RenderStyle::soldOut : RenderStyle::price);
    TextFit::draw(painter, QRect(14, 42, textRight - 14, 28), Qt::AlignLeft | Qt::AlignVCenter,
                  priceText(), this, TextFit::Whole);
    if (isSoldOut()) {
        painter.setFont(RenderStyle::font(14, true));
        painter.setPen(RenderStyle::price);
        TextFit::draw(
            painter, QRect(14, 42, textRight - 14, 28), Qt::AlignRight | Qt::AlignVCenter,
            LabelUtil::viewLabel(QStringLiteral("ProductTextRender"), QStringLiteral("估清")), this,
            TextFit::Whole);
    }
}
