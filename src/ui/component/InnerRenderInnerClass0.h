#pragma once

#include "model/ResModifierModel.h"

#include <QPointer>
#include <QWidget>

class ResModifierModel;

/// One choice of the taste picker: the modifier's name and, when it costs extra for the dish,
/// the charge in brackets; orange when chosen, white otherwise. A modifier without a name is
/// not shown and cannot be tapped. The group it lies in decides what a tap does.
class InnerRenderInnerClass0 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InnerRenderInnerClass0)
public:
    static constexpr int CELL_HEIGHT = 50;
    static constexpr int MIN_WIDTH = 120;
    static inline const QColor CHOSEN{0xED, 0x81, 0x3E};

    explicit InnerRenderInnerClass0(QWidget *parent = nullptr);

    /// The modifier and its charge text for the line's dish ("" for no charge).
    void setEntry(ResModifierModel *modifier, const QString &chargeText);
    ResModifierModel *modifier() const { return m_modifier; }
    QString chargeText() const { return m_charge; }
    bool chosen() const { return m_chosen; }
    void setChosen(bool chosen);

    QSize sizeHint() const override { return {MIN_WIDTH, CELL_HEIGHT}; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<ResModifierModel> m_modifier;
    QString m_name;
    QString m_charge;
    bool m_chosen = false;
    bool m_pressed = false;
};
