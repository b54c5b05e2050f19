/*
 * Builds form controls with their shared look already set, leaving callers to place and connect
 * them. Each maker passes the given parent to the new control, which by Qt's rule then deletes it,
 * and the named ones can be found by objectName. button() adds only size limits to what
 * colourButton() makes, while paintCard() creates nothing and paints straight onto an existing
 * widget.
 */
#include "FormStyle.h"

#include "component/LinkButton.h"
#include "component/MobileCheckBox.h"
#include "component/MobileTextInput.h"
#include "util/UiFonts.h"

#include <QLabel>
#include <QPainter>

MobileTextInput *FormStyle::input(QWidget *parent, const QString &name, const QString &prompt)
{
    auto *field = new MobileTextInput(parent);
    field->setObjectName(name);
    field->setPrompt(prompt);
    field->setFontSize(18);
    return field;
}

MobileCheckBox *FormStyle::checkBox(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new MobileCheckBox(parent);
    box->setObjectName(name);
    box->setLabel(caption);
    // As wide as its mark and caption: a tap anywhere on it flips it.
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

LinkButton *FormStyle::button(QWidget *parent, const QString &name, const QString &caption,
                              int colorIndex)
{
    LinkButton *button = colourButton(parent, name, caption, colorIndex, 24);
    button->setFixedHeight(FIELD_HEIGHT);
    button->setMinimumWidth(96);
    return button;
}

LinkButton *FormStyle::colourButton(QWidget *parent, const QString &name, const QString &caption,
                                    int colorIndex, int sideMargin)
{
    auto *button = new LinkButton(parent);
    button->setObjectName(name);
    button->setLabel(caption);
    button->setColorIndex(colorIndex);
    button->setStyle(QStringLiteral("backAlpha"), 1.0);
    button->setStyle(QStringLiteral("radius"), 6.0);
    button->setStyle(QStringLiteral("fontSize"), 18);
    // The three text colours are the same white, so the caption does not change between these
    // states.
    button->setStyle(QStringLiteral("textColor"), 0xFFFFFF);
    button->setStyle(QStringLiteral("textOverColor"), 0xFFFFFF);
    button->setStyle(QStringLiteral("textDownColor"), 0xFFFFFF);
    button->setStyle(QStringLiteral("leftMargin"), sideMargin);
    button->setStyle(QStringLiteral("rightMargin"), sideMargin);
    return button;
}

QLabel *FormStyle::caption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setFont(UiFonts::font(18));
    label->setStyleSheet(QStringLiteral("QLabel { color: #555555; }"));
    // As high as a field, so a caption and its field fill the same row height and the label's
    // default vertical centring lines them up.
    label->setMinimumHeight(FIELD_HEIGHT);
    return label;
}

QWidget *FormStyle::box(QWidget *parent, const QString &name)
{
    auto *box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    // The name goes into the selector, so children do not inherit the white rounded background. It
    // must therefore be usable as a style sheet id, and renaming the box later would lose the
    // look.
    box->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 8px; }").arg(name));
    return box;
}

void FormStyle::paintCard(QWidget *widget)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the fill has no outline; the radius equals the one box() uses.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(widget->rect(), 8, 8);
}
