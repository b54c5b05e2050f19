#pragma once

#include "ZembraView.h"
#include "render/ProductRender.h"

#include <QPointer>
#include <QStringList>

class MobileNumericStepper;
class ProductBillItemModel;
class ProductModel;
class ProductPhotoStrip;
class QLabel;
class StatusChoiceBox;
class GroupButton;
class TapGroup;
class TasteBox;

/// One dish large: its photo between its neighbours' photos, its name, price and package
/// contents, its send status ("即起"/"叫起"), tastes and methods, and the quantity stepper. A
/// swipe moves to the previous or next dish of the same product type, passing over packages
/// with optional components (the menu does not offer those). Every change goes straight into
/// the dish's line: its cart line once the dish is in the cart, else a fresh line of quantity
/// 0 that the stepper adds to the cart.
///
/// The page is pushed with the tapped tile or cart line as its data; data's "product" is the
/// dish to show, and back writes the dish then shown into it.
class ProductDetailView final : public ZembraView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductDetailView)
public:
    ProductDetailView();
    ~ProductDetailView() override;

    /// The sold-out dishes; the main menu stores them on each activation.
    static const QStringList &soldOutIds() { return s_soldOut.ids(); }
    static void setSoldOutIds(const QStringList &ids) { s_soldOut.setIds(ids); }

    /// Shows the dish (nothing for nullptr) with its line, see the class comment.
    void setProduct(ProductModel *product);
    ProductModel *product() const { return m_product; }
    ProductModel *prevProduct() const { return m_prevProduct; }
    ProductModel *nextProduct() const { return m_nextProduct; }
    ProductBillItemModel *billItem() const { return m_billItem; }
    /// The chosen send status: TRANSFER_INSTANT or TRANSFER_WAIT.
    int status() const;

    /// A swipe with the signed horizontal offset: positive shows the previous dish.
    void swipe(int offsetX);
    /// Hands the dish shown to the opener, refreshes its menu tile and pops the page.
    void back();

    TasteBox *tasteBox() const { return m_tasteBox; }
    ProductPhotoStrip *photoStrip() const { return m_strip; }

protected:
    void init() override;
    void createChildren() override;
    void onCreationComplete() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct StatusEntry
    {
        QString name;
        int value;
    };

    void initBillItem();
    void setTaste();
    void showInCart();
    void stepperChanged();
    void chooseStatus(int index);
    void toggleStatusBox();
    void toggleTasteBox();
    void hideTasteBox();
    void placeChildren();
    void pressed(QWidget *target);
    quint64 m_lastPress = ~quint64(0); ///< the time of the last press handled
    static ProductModel *validSibling(ProductModel *from, bool previous);

    static inline SoldOutList s_soldOut;

    QPointer<ProductModel> m_product;
    QPointer<ProductModel> m_prevProduct;
    QPointer<ProductModel> m_nextProduct;
    QPointer<ProductBillItemModel> m_billItem;
    /// The fresh line of the dish shown, while the cart has not taken it (a child of the page).
    QPointer<ProductBillItemModel> m_freshLine;
    QMetaObject::Connection m_productWatch;
    QList<StatusEntry> m_statusArray;
    int m_status = 0;

    TapGroup *m_back = nullptr;
    QLabel *m_title = nullptr;
    ProductPhotoStrip *m_strip = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_soldOutMark = nullptr;
    QLabel *m_inCartMark = nullptr;
    QLabel *m_price = nullptr;
    QLabel *m_packageBox = nullptr;
    QWidget *m_bottom = nullptr;
    GroupButton *m_statusRow = nullptr;
    QLabel *m_statusText = nullptr;
    GroupButton *m_tasteRow = nullptr;
    QLabel *m_tasteText = nullptr;
    MobileNumericStepper *m_stepper = nullptr;
    StatusChoiceBox *m_statusBox = nullptr;
    TasteBox *m_tasteBox = nullptr;
};
