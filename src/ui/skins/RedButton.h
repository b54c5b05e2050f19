#pragma once

#include "skins/SkinButton.h"

/// The red button skin, for destructive actions.
class RedButton : public SkinButton
{
    Q_OBJECT
public:
    explicit RedButton(const QString &text = QString(), QWidget *parent = nullptr);
    explicit RedButton(QWidget *parent) : RedButton(QString(), parent) { }
    QColor fill(SkinState state) const override;
};
