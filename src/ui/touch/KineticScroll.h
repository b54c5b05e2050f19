#pragma once

class QAbstractScrollArea;
class QWidget;

/// Kinetic scrolling for the lists: a drag with a finger or the mouse scrolls the area and a
/// flick keeps it gliding, with a short overshoot at the ends. Taps on the content still reach
/// it: a press becomes a drag only once it has moved.
class KineticScroll final
{
public:
    static void enable(QAbstractScrollArea *area);
    /// For a widget that scrolls by itself (its viewport is the widget).
    static void enable(QWidget *viewport);
    static void disable(QWidget *viewport);

private:
    KineticScroll() = delete;
};
