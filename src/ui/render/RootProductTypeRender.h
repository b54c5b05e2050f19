#pragma once

#include "model/ProductTypeModel.h"

#include <QPointer>
#include <QWidget>

/// A row of the menu's root type list: the type's name, and for the selected row a white
/// background with a red bar at the left and a shade at the right edge, so the row reads as
/// joined to the product area beside it.
class RootProductTypeRender final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ROW_HEIGHT = 56;
    static constexpr int LEFT_INSET = 20;
    static inline const QColor SELECTED_TEXT{0xFF, 0x5E, 0x64};

    Q_INVOKABLE explicit RootProductTypeRender(QWidget *parent = nullptr);

    ProductTypeModel *data() const { return m_type; }
    void setData(ProductTypeModel *type);
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    /// The label: the type's name.
    QString label() const;

    /// The selected row's background in rect; an unselected row draws none. Shared with any
    /// list that paints the rows itself.
    static void paintBackground(QPainter &painter, const QRect &rect, bool selected);

    QSize sizeHint() const override { return {125, ROW_HEIGHT}; }

Q_SIGNALS:
    /// The row was tapped.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<ProductTypeModel> m_type;
    bool m_selected = false;
};
