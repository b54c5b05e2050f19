#include "ClipCheck.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QWidget>

namespace {
// A pixel of slack: text measured in fractions is laid out on whole pixels.
constexpr int SLACK = 1;

QRect labelRoom(const QLabel *label)
{
    const int margin = label->margin();
    QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    // An indent of -1 means half the width of "x" where the label has a frame.
    const int indent = label->indent() >= 0 ? label->indent()
        : label->frameWidth() > 0           ? label->fontMetrics().horizontalAdvance(u'x') / 2
                                            : 0;
    if (label->alignment() & Qt::AlignLeft)
        room.setLeft(room.left() + indent);
    else if (label->alignment() & Qt::AlignRight)
        room.setRight(room.right() - indent);
    return room;
}

bool labelFits(const QLabel *label)
{
    const QString text = label->text();
    if (text.isEmpty() || text.trimmed().isEmpty())
        return true;
    const QRect room = labelRoom(label);
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        if (label->wordWrap())
            document.setTextWidth(room.width());
        const QSizeF size(label->wordWrap() ? room.width() : document.idealWidth(),
                          document.size().height());
        return size.width() <= room.width() + SLACK && size.height() <= room.height() + SLACK;
    }
    const QFontMetrics metrics = label->fontMetrics();
    const int flags = Qt::TextExpandTabs | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = metrics.boundingRect(
        QRect(0, 0, label->wordWrap() ? room.width() : 100000, 100000), flags, text);
    // One line needs its ascent and descent; the leading under the last line may be cut.
    const int height = needed.height() - metrics.leading();
    return needed.width() <= room.width() + SLACK && height <= room.height() + SLACK;
}

bool lineEditFits(const QLineEdit *field)
{
    const QString text = field->text().isEmpty() ? field->placeholderText() : field->displayText();
    if (text.isEmpty())
        return true;
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? 1 : 0;
    const QRect room = field->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                           .marginsRemoved(field->textMargins());
    const QFontMetrics metrics = field->fontMetrics();
    // A field scrolls what the waiter types, so only the height counts for its text; a hint
    // shown in an empty field has to fit whole.
    if (metrics.ascent() + metrics.descent() > room.height() + SLACK)
        return false;
    return !field->text().isEmpty() || metrics.horizontalAdvance(text) <= room.width() + SLACK;
}

bool buttonFits(const QAbstractButton *button)
{
    if (button->text().isEmpty())
        return true;
    const QSize hint = button->sizeHint();
    return button->width() + SLACK >= hint.width() && button->height() + SLACK >= hint.height();
}

bool shownOnScreen(const QWidget *widget, const QWidget *window)
{
    return widget->isVisibleTo(window) && !widget->visibleRegion().isEmpty();
}
} // namespace

QString ClipCheck::clippedText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return labelFits(label) ? QString() : label->text();
    if (const auto *field = qobject_cast<const QLineEdit *>(widget))
        return lineEditFits(field)
            ? QString()
            : (field->text().isEmpty() ? field->placeholderText() : field->displayText());
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return buttonFits(button) ? QString() : button->text();
    return QString();
}

QPixmap ClipCheck::grab(QWidget *window, QList<TextFit::Clip> &found)
{
    TextFit::takeClipped();
    TextFit::setRecording(true);
    // A grab paints every shown widget once, so each renderer measures its texts again.
    const QPixmap picture = window->grab();
    // The Qt widgets' own texts join the list the renderers made, each clip once.
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        if (shownOnScreen(widget, window))
            TextFit::report(widget, clippedText(widget));
    }
    TextFit::setRecording(false);
    found = TextFit::takeClipped();
    return picture;
}
