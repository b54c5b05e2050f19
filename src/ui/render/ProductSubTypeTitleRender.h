#pragma once

#include "render/IEfficientRender.h"

/// The title bar of a sub type on the menu canvas: its name between two horizontal lines.
class ProductSubTypeTitleRender final : public IEfficientRender
{
    Q_OBJECT
public:
    static inline double titleWidth = 1055;
    static constexpr double titleHeight = 24;

    Q_INVOKABLE explicit ProductSubTypeTitleRender(QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    void setData(const QVariant &data) override { setTitle(data.toString()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
};
