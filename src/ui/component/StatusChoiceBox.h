#pragma once

#include "component/ZembraArrowGroup.h"

#include <QList>
#include <QString>

class LinkButton;

/// The small box of send-status choices that opens above the status row of the product detail
/// page: one button per choice, the current one highlighted, and the pointer towards the row.
class StatusChoiceBox final : public ZembraArrowGroup
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusChoiceBox)
public:
    static constexpr int BOX_WIDTH = 200;

    /// One button per name, in order, named after the given object names.
    StatusChoiceBox(const QStringList &names, const QStringList &objectNames,
                    QWidget *parent = nullptr);

    void setCurrent(int index);
    int current() const { return m_current; }

Q_SIGNALS:
    void chosen(int index);

private:
    QList<LinkButton *> m_buttons;
    int m_current = 0;
};
