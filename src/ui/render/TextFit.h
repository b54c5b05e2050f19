#pragma once

#include <QList>
#include <QString>
#include <Qt>

class QFontMetrics;
class QPainter;
class QRect;
class QWidget;

/// The one place that decides whether a painted text fits the room it is given. The renderers
/// draw their texts through it: a text that may shorten is elided with "…", one that may not
/// (a price, a count) is drawn as it is and, while a recording is on, noted as clipped with
/// the widget that drew it. The tour records while it takes its pictures.
class TextFit final
{
public:
    struct Clip
    {
        QString widget;
        QString text;
    };
    enum Mode { Elide, Whole };

    /// Draws the text in the rectangle with the alignment flags; see the class comment.
    static void draw(QPainter &painter, const QRect &rect, int flags, const QString &text,
                     const QWidget *owner, Mode mode = Elide);
    /// The text, elided with "…" at the right when wider than width.
    static QString elided(const QFontMetrics &metrics, const QString &text, int width);
    /// Whether the text fits the width and the height in that font.
    static bool fits(const QFontMetrics &metrics, const QString &text, int width, int height);
    /// Notes a text that did not fit, when recording.
    static void report(const QWidget *owner, const QString &text);

    static void setRecording(bool on);
    static bool isRecording();
    /// The clipped texts noted since the last call, each widget and text once.
    static QList<Clip> takeClipped();
    /// The name a clipped text is listed under: the objectName, else the class name.
    static QString widgetName(const QWidget *widget);

private:
    TextFit() = delete;
};
