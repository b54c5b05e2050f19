#pragma once

#include "frame/ZembraView.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"

#include <QList>
#include <QPointer>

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
/// with optional components (the menu does not offer those). The page edits the dish's line
/// through the cart (ShopCart::lineFor: its cart line, else its spare line of quantity 0 that
/// the stepper puts into the cart); opening, swiping and leaving change nothing of the line
/// until the waiter chooses something, and the price shown follows the line's.
///
/// The page is pushed with the tapped tile or cart line as its data; data's "product" is the
/// dish to show, and back writes the dish then shown into it.
class ProductDetailView final : public ZembraView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductDetailView)
public:
    explicit ProductDetailView(const ScreenContext &context);
    ~ProductDetailView() override;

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
    /// Hands the dish shown to the opener and pops the page.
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
    void showTaste();
    void showPrice();
    void showStatus();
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

    QPointer<ProductModel> m_product;
    QPointer<ProductModel> m_prevProduct;
    QPointer<ProductModel> m_nextProduct;
    QPointer<ProductBillItemModel> m_billItem;
    /// The dish's selectQuantity and the line's quantity and price.
    QList<QMetaObject::Connection> m_watches;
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
