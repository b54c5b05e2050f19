/*
 * Dresses a QLineEdit in the screens' look and filters typing through a validator.
 */
#include "MobileTextInput.h"

#include "util/UiFonts.h"

#include <QRegularExpressionValidator>
#include <QWheelEvent>

MobileTextInput::MobileTextInput(QWidget *parent) : QLineEdit(parent)
{
    setFont(UiFonts::font(18));
    setMinimumHeight(HEIGHT);
    setStyleSheet(
        QStringLiteral("QLineEdit { background: #FFFFFF; color: #222222; border: 1px solid #BBBBBB;"
                       " border-radius: 4px; padding: 0 10px; }"
                       "QLineEdit:focus { border: 1px solid #31B4AC; }"
                       "QLineEdit:disabled { background: #EEEEEE; color: #999999; }"));
    QPalette p = palette();
    p.setColor(QPalette::PlaceholderText, QColor(0x999999));
    setPalette(p);
}

void MobileTextInput::setRestrict(const QString &characterPattern)
{
    if (characterPattern.isEmpty()) {
        setValidator(nullptr);
        return;
    }
    // The group makes the star repeat the whole pattern, even an alternation such as "a|b".
    // "[0-9]" becomes "(?:[0-9])*", which also accepts an empty field.
    const QRegularExpression allowed(QStringLiteral("(?:%1)*").arg(characterPattern));
    setValidator(new QRegularExpressionValidator(allowed, this));
}

void MobileTextInput::setFontSize(int size)
{
    setFont(UiFonts::font(size));
}

QSize MobileTextInput::sizeHint() const
{
    return QSize(QLineEdit::sizeHint().width(), HEIGHT);
}

void MobileTextInput::wheelEvent(QWheelEvent *event)
{
    // An ignored event travels on to the parent, so a scrollable page under the pointer can still
    // move.
    event->ignore();
}
