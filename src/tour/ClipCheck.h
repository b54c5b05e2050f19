#pragma once

#include "render/TextFit.h"

#include <QList>
#include <QPixmap>

class QWidget;

/// Finds the texts of a window that do not fit: the shown labels, buttons and text fields
/// whose text is wider or taller than the room inside them (an elided text fits), and, from
/// TextFit, the texts the renderers drew while the window was painted once more.
class ClipCheck final
{
public:
    /// The window's picture, painted with TextFit recording; the texts that did not fit it
    /// (the renderers' and the shown widgets', each widget and text once) go to clipped.
    static QPixmap grab(QWidget *window, QList<TextFit::Clip> &clipped);
    /// The text of a shown label, button or text field that does not fit it; "" when it fits
    /// or the widget shows no text.
    static QString clippedText(const QWidget *widget);

private:
    ClipCheck() = delete;
};
