#include "KineticScroll.h"

#include <QAbstractScrollArea>
#include <QScroller>
#include <QScrollerProperties>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANTA_LEAK_CHECKS
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANTA_LEAK_CHECKS
#endif
#endif
#ifdef ORVANTA_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

void KineticScroll::enable(QAbstractScrollArea *area)
{
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    enable(area->viewport());
}

void KineticScroll::enable(QWidget *viewport)
{
    // The left-button gesture also serves touch: Qt turns an unhandled touch into mouse events.
    {
#ifdef ORVANTA_LEAK_CHECKS
        // Qt 6.4 never frees the gesture recogniser of a scroller whose gesture was not used
        // before the scroller went away; that is not ours to fix, and not a leak to report.
        __lsan::ScopedDisabler qtKeepsTheRecogniser;
#endif
        QScroller::grabGesture(viewport, QScroller::LeftMouseButtonGesture);
    }
    QScroller *scroller = QScroller::scroller(viewport);
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::DragStartDistance, 0.004);
    properties.setScrollMetric(QScrollerProperties::DecelerationFactor, 0.2);
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.3);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.1);
    properties.setScrollMetric(QScrollerProperties::OvershootDragDistanceFactor, 0.1);
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.1);
    // Sideways swipes belong to the pages, not to a vertical list.
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);
}

void KineticScroll::disable(QWidget *viewport)
{
    QScroller::ungrabGesture(viewport);
}
