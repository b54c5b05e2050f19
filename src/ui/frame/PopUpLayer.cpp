#include "PopUpLayer.h"

#include "util/UIUtil.h"

#include <QEvent>
#include <QPainter>

PopUpLayer::PopUpLayer(QWidget *container, QWidget *popUp, QWidget *owner, bool modal)
    : QWidget(container), m_popUp(popUp), m_owner(owner), m_modal(modal)
{
    setObjectName(QStringLiteral("PopUpLayer"));
    // A layer that is not modal lets taps through to the page; only its pop-up takes them.
    setAttribute(Qt::WA_TransparentForMouseEvents, !modal);
    setFocusPolicy(modal ? Qt::StrongFocus : Qt::NoFocus);
    setGeometry(container->rect());
    container->installEventFilter(this);
}

void PopUpLayer::centerPopUp()
{
    if (!m_popUp || !parentWidget())
        return;
    QRect area = rect();
    if (m_owner && m_owner != parentWidget() && m_owner->isVisible())
        area = QRect(m_owner->mapTo(parentWidget(), QPoint(0, 0)), m_owner->size());
    QRect placed(QPoint(0, 0), m_popUp->size());
    placed.moveCenter(area.center());
    // The pop-up lives in this layer (modal) or beside it in the window (not modal); both
    // cover the window exactly, so one position serves.
    m_popUp->move(placed.topLeft());
}

void PopUpLayer::paintEvent(QPaintEvent *)
{
    if (!m_modal)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 128));
}

bool PopUpLayer::event(QEvent *event)
{
    if (m_modal && UIUtil::isUserInput(event->type())) {
        // Eaten here: nothing beneath a modal pop-up may react.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool PopUpLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        centerPopUp();
    }
    return QWidget::eventFilter(watched, event);
}
