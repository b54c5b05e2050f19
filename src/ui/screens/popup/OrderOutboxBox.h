#pragma once

#include "frame/ScreenContext.h"

#include <QWidget>

class QVBoxLayout;
struct OutboxEntry;
class ZembraView;

/// The orders that the outbox still holds, over the main menu: for each, its table, the time
/// it was taken, its lines, its total, its state and the last error. A pending order can be
/// sent now ("立即重试"); a refused order, or one whose outcome is unknown, can be put back into
/// the cart (a new order, sent under a new RequestId) or deleted; an order that may have been
/// booked asks the waiter to check the bill first. The list follows the outbox as it changes.
///
/// Opened by open() over a page, with whose context it works; goes when it is closed or the
/// page goes.
/// Controls by objectName: outboxList, outboxClose, and per entry row "entry<id>" with its
/// buttons retry<id>, putBack<id>, remove<id>.
class OrderOutboxBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderOutboxBox)
public:
    static constexpr int WIDTH = 600;

    static OrderOutboxBox *open(ZembraView *owner);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    explicit OrderOutboxBox(ZembraView *owner);
    void rebuild();
    QWidget *makeRow(const OutboxEntry &entry);
    void putBack(qint64 id);
    void close();

    const ScreenContext m_context;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
};
