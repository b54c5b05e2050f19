#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class BillItemGroups;
class LinkButton;
class QLabel;
class QScrollArea;
class ShopCart;

/// The cart mode of the side panel: the given cart's lines under one title row per root type
/// (BillItemSmallTitle, then a BillItemSmallRender per line, in cart order), the count of
/// lines and the total, and the order actions, which it only announces.
///
/// The list is rebuilt, its rows going back to the object pool, only when lines are added,
/// removed or the cart is reset; any change of the cart (a quantity, a status) refreshes the
/// count and the total.
class ShopCartBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShopCartBox)
public:
    explicit ShopCartBox(ShopCart *cart, QWidget *parent = nullptr);
    ~ShopCartBox() override;

    /// The widget the rows are stacked on (objectName "canvas").
    QWidget *canvas() const { return m_canvas; }
    /// The rows on the canvas, top to bottom (titles and line rows).
    QList<QWidget *> rows() const { return m_rows; }
    QString countText() const;
    QString totalText() const;

    /// The translation of a key in the side panel's table.
    static QString t(const QString &key, const QVariantList &args = {});

Q_SIGNALS:
    void allNowClicked();
    void allWaitClicked();
    void clearAllClicked();
    void submitClicked();
    /// Relayed from the rows: a row's detail asked for, a question a row asks.
    void detailAsked(QObject *tapped);
    void questionAsked(const QString &question, const std::function<void()> &onYes);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildList();
    void releaseRows();
    void placeRows();
    void updateTotals();

    QPointer<ShopCart> m_cart;
    BillItemGroups *m_groups; ///< child
    QScrollArea *m_scroll; ///< child
    QWidget *m_canvas; ///< child of the scroll area
    QList<QWidget *> m_rows;
    QLabel *m_count; ///< child
    QLabel *m_total; ///< child
    QLabel *m_empty; ///< child
    QList<LinkButton *> m_actions;
};
