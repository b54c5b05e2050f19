/*
 * Builds the controls of a form: each factory creates a Qt widget under the given parent, gives it
 * an object name where it takes one, and sets its style sheet and size. The widget belongs to that
 * parent, so a caller that passes nullptr owns the result itself. The factories share no changing
 * state and can be called in any order; placing the controls and connecting their signals is left
 * to the caller.
 */
#include "FormStyle.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Check boxes and choices draw their mark 32 high but take taps on the whole 48-high row.
const QString markStyle =
    QStringLiteral("%1 { color: #333333; font-size: 18px; min-height: 48px; spacing: 12px; }"
                   "%1::indicator { width: 28px; height: 28px; }");
} // namespace

QLineEdit *FormStyle::input(QWidget *parent, const QString &name, const QString &placeholder)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setFixedHeight(FIELD_HEIGHT);
    // Focus widens the border from 1 to 2 pixels. The fixed height keeps the field's outer size,
    // so the form does not shift when the focus moves.
    field->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid #CCCCCC; border-radius: 6px; padding: 0 12px;"
                       " font-size: 20px; color: #222222; background: #FAFAFA; }"
                       "QLineEdit:focus { border: 2px solid #309FDB; background: white; }"));
    return field;
}

QCheckBox *FormStyle::checkBox(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    // The single arg call fills both %1 places, so the caption rule and the indicator rule name
    // the same control type.
    box->setStyleSheet(markStyle.arg(QStringLiteral("QCheckBox")));
    // As wide as its mark and caption: a tap anywhere on it toggles it.
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

QRadioButton *FormStyle::radio(QWidget *parent, const QString &name, const QString &caption)
{
    auto *choice = new QRadioButton(caption, parent);
    choice->setObjectName(name);
    choice->setStyleSheet(markStyle.arg(QStringLiteral("QRadioButton")));
    choice->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return choice;
}

QPushButton *FormStyle::button(QWidget *parent, const QString &name, const QString &caption,
                               const QColor &colour)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFixedHeight(FIELD_HEIGHT);
    button->setMinimumWidth(96);
    button->setCursor(Qt::PointingHandCursor);
    // darker(130) divides the colour's brightness by 1.3, so a strongest channel of 187 drops to
    // about 143 while pressed. name() writes #rrggbb, which loses an alpha value.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                         " border-radius: 6px; font-size: 20px; padding: 0 20px; }"
                                         "QPushButton:pressed { background: %2; }")
                              .arg(colour.name(), colour.darker(130).name()));
    return button;
}

QLabel *FormStyle::caption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("QLabel { color: #555555; font-size: 18px; }"));
    // As tall as a field, so the vertically centred text lines up with the input beside it.
    label->setMinimumHeight(FIELD_HEIGHT);
    return label;
}

QWidget *FormStyle::box(QWidget *parent, const QString &name)
{
    auto *box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the white rounded look off the child controls, which a rule without
    // selector would reach too. The name must therefore be usable as a style sheet id.
    box->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 8px; }").arg(name));
    return box;
}
