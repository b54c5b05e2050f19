#pragma once

#include "skins/SkinButton.h"

/// The green button skin, for accepting actions.
class GreenButton : public SkinButton
{
    Q_OBJECT
public:
    explicit GreenButton(const QString &text = QString(), QWidget *parent = nullptr);
    explicit GreenButton(QWidget *parent) : GreenButton(QString(), parent) { }
    QColor fill(SkinState state) const override;
};
