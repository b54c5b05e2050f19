#pragma once

#include "component/LinkButton.h"

/// A LinkButton whose icon is painted in the text colour of its current state, so one white
/// asset serves every colour scheme.
class IconLabel : public LinkButton
{
    Q_OBJECT
public:
    explicit IconLabel(QWidget *parent = nullptr);

protected:
    QImage stateIcon(const QImage &icon) const override;
};
