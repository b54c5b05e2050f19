#pragma once

#include "model/BaseModel.h"
#include "model/ProductBillItemModel.h"
#include "util/PosVariables.h"

#include <QDateTime>
#include <QList>
#include <QString>

class ResTableModel;

/// A register: the open bill of a table, with its guests, opening and closing moments and its
/// bill lines, as the server sends it (converted with CloneUtil::convertObject). It computes
/// totals, the unsettled and discounted lines, ranks of lines and order batches, the links
/// between package lines and their components, and the print objects of a table-bill receipt.
///
/// A line is settled when its product_bill_id is present.
///
/// Ownership: the lines in product_bill_items are children of the register and go with it;
/// the lists the operations return are plain lists of those same lines. The register itself
/// belongs to whoever converted it (the list a request hands to its caller).
class ResRegisterModel : public BaseModel
{
    Q_OBJECT
    Q_PROPERTY(QString id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY hotel_idChanged)
    Q_PROPERTY(int pos_site_id MEMBER pos_site_id NOTIFY pos_site_idChanged)
    Q_PROPERTY(int res_table_id MEMBER res_table_id NOTIFY res_table_idChanged)
    Q_PROPERTY(QDateTime check_in_date MEMBER check_in_date NOTIFY check_in_dateChanged)
    Q_PROPERTY(QDateTime check_in_time MEMBER check_in_time NOTIFY check_in_timeChanged)
    Q_PROPERTY(QDateTime check_out_date MEMBER check_out_date NOTIFY check_out_dateChanged)
    Q_PROPERTY(QDateTime check_out_time MEMBER check_out_time NOTIFY check_out_timeChanged)
    Q_PROPERTY(int shift_id MEMBER shift_id NOTIFY shift_idChanged)
    Q_PROPERTY(QString operator_id MEMBER operator_id NOTIFY operator_idChanged)
    Q_PROPERTY(int res_waiter_id MEMBER res_waiter_id NOTIFY res_waiter_idChanged)
    Q_PROPERTY(QString room_order_id MEMBER room_order_id NOTIFY room_order_idChanged)
    Q_PROPERTY(QString res_order_id MEMBER res_order_id NOTIFY res_order_idChanged)
    Q_PROPERTY(
        QString main_res_register_id MEMBER main_res_register_id NOTIFY main_res_register_idChanged)
    Q_PROPERTY(QString owner_name MEMBER owner_name NOTIFY owner_nameChanged)
    Q_PROPERTY(QString register_no MEMBER register_no NOTIFY register_noChanged)
    Q_PROPERTY(QString control_codes MEMBER control_codes NOTIFY control_codesChanged)
    Q_PROPERTY(QString hotel_sales_id MEMBER hotel_sales_id NOTIFY hotel_sales_idChanged)
    Q_PROPERTY(bool is_checkout MEMBER is_checkout NOTIFY is_checkoutChanged)
    Q_PROPERTY(
        QString checkout_operator_id MEMBER checkout_operator_id NOTIFY checkout_operator_idChanged)
    Q_PROPERTY(int checkout_shift_id MEMBER checkout_shift_id NOTIFY checkout_shift_idChanged)
    Q_PROPERTY(bool is_balanced MEMBER is_balanced NOTIFY is_balancedChanged)
    Q_PROPERTY(int guest_quantity MEMBER guest_quantity NOTIFY guest_quantityChanged)
    Q_PROPERTY(QString guest_names MEMBER guest_names NOTIFY guest_namesChanged)
    Q_PROPERTY(QString card_no MEMBER card_no NOTIFY card_noChanged)
    Q_PROPERTY(QString card_type_id MEMBER card_type_id NOTIFY card_type_idChanged)
    Q_PROPERTY(QString rate_code MEMBER rate_code NOTIFY rate_codeChanged)
    Q_PROPERTY(bool is_deleted MEMBER is_deleted NOTIFY is_deletedChanged)
    Q_PROPERTY(QString note MEMBER note NOTIFY noteChanged)
    Q_PROPERTY(QDateTime created_at MEMBER created_at NOTIFY created_atChanged)
    Q_PROPERTY(double total_consume MEMBER total_consume NOTIFY total_consumeChanged)
    Q_PROPERTY(double receipt_money MEMBER receipt_money NOTIFY receipt_moneyChanged)
    Q_PROPERTY(double total_fee MEMBER total_fee NOTIFY total_feeChanged)
    /// Assigning a list converts every element into a ProductBillItemModel (a child of the
    /// register, lists inside not wrapped) and stores the new list; an absent value leaves the
    /// lines as they are.
    Q_PROPERTY(QList<ProductBillItemModel *> product_bill_items MEMBER product_bill_items NOTIFY
                   product_bill_itemsChanged RESET keepProduct_bill_items)

    // Derived, ready-to-show values.
    Q_PROPERTY(QString checkInDateDesc READ checkInDateDesc NOTIFY check_in_dateChanged)
    Q_PROPERTY(QString checkInTimeDesc READ checkInTimeDesc NOTIFY check_in_timeChanged)
    Q_PROPERTY(QString checkInTimeShortDesc READ checkInTimeShortDesc NOTIFY check_in_timeChanged)
    Q_PROPERTY(QString checkOutDateDesc READ checkOutDateDesc NOTIFY check_out_dateChanged)
    Q_PROPERTY(QString checkOutTimeDesc READ checkOutTimeDesc NOTIFY check_out_timeChanged)
    Q_PROPERTY(QString checkTimeSpan READ checkTimeSpan)
    Q_PROPERTY(QString createdAtDesc READ createdAtDesc NOTIFY created_atChanged)
    Q_PROPERTY(QString totalConsumeDesc READ totalConsumeDesc NOTIFY total_consumeChanged)
    Q_PROPERTY(QString receiptMoneyDesc READ receiptMoneyDesc NOTIFY receipt_moneyChanged)
    Q_PROPERTY(QString tableNo READ tableNo NOTIFY res_table_idChanged)

public:
    /// The width to which the money texts of the print objects are padded on the left.
    static constexpr int PRINT_MONEY_WIDTH = 8;

    Q_INVOKABLE explicit ResRegisterModel(QObject *parent = nullptr);

    QString id;
    QString hotel_id;
    int pos_site_id = 0;
    int res_table_id = 0;
    QDateTime check_in_date;
    QDateTime check_in_time;
    QDateTime check_out_date;
    QDateTime check_out_time;
    int shift_id = 0;
    QString operator_id;
    int res_waiter_id = 0;
    QString room_order_id;
    QString res_order_id;
    QString main_res_register_id;
    QString owner_name;
    QString register_no;
    QString control_codes;
    QString hotel_sales_id;
    bool is_checkout = false;
    QString checkout_operator_id;
    int checkout_shift_id = 0;
    bool is_balanced = false;
    int guest_quantity = 0;
    QString guest_names;
    QString card_no;
    QString card_type_id;
    QString rate_code;
    bool is_deleted = false;
    QString note;
    QDateTime created_at;
    double total_consume = 0;
    double receipt_money = 0;
    double total_fee = 0;
    /// The register's lines, in the server's order (children of the register).
    QList<ProductBillItemModel *> product_bill_items;

    /// check_in_date as "YYYY-MM-DD", check_in_time as "YYYY-MM-DD JJ:NN" and "JJ:NN", and so
    /// on; empty text for an absent date.
    QString checkInDateDesc() const;
    QString checkInTimeDesc() const;
    QString checkInTimeShortDesc() const;
    QString checkOutDateDesc() const;
    QString checkOutTimeDesc() const;
    /// The time from check-in to check-out in words; up to now while the register is open.
    QString checkTimeSpan() const;
    QString createdAtDesc() const;
    QString totalConsumeDesc() const;
    QString receiptMoneyDesc() const;
    /// The number of the table res_table_id; empty text when the catalogue lacks the table.
    QString tableNo() const;
    /// The catalogue's table res_table_id (owned by the catalogue); nullptr when it lacks it.
    ResTableModel *getTable() const;
    /// tableNo + " [ " + guests + the translated "人," + check-in "JJ:NN" + " ] ".
    QString getRegisterShortDesc() const;

    /// normalMoney of the sum of quantity × price over the lines that are not reversed
    /// (settled lines included, no rounding per line).
    double getTotalPrice() const;
    /// normalMoney of the sum of quantity × (price − orig_price) over the lines that are not
    /// reversed: negative for a discount.
    double getTotalDiscount() const;
    /// The lines neither settled nor reversed, in order.
    QList<ProductBillItemModel *> getUnbalancedBillItems() const;
    /// The unsettled, unreversed lines whose orig_price differs from price, in order.
    QList<ProductBillItemModel *> getDiscountedBillItems() const;
    /// The lines whose seq_no equals the sequence, in order.
    QList<ProductBillItemModel *> getSeqBillItems(const QString &sequence) const;
    /// The 1-based position of the sequence among the distinct seq_no values of the lines in
    /// ascending text order (case-sensitive); the number of distinct values + 1 when no line
    /// has it; 1 for a register without lines. The lines keep their order.
    int getSeqNoRank(const QString &sequence) const;
    /// The 1-based position of the line with that id among all lines ordered by id (text
    /// order); 0 when no line has it or the register has no lines. The lines keep their order.
    int getItemRank(const QString &lineId) const;
    /// The lines whose parent_item_id equals the package line's id, in order.
    QList<ProductBillItemModel *> getPackageChildren(const QString &packageLineId) const;
    /// The register's line whose id is the line's parent_item_id; nullptr when the line is
    /// null, has no parent_item_id, or its package line is not in the register.
    ProductBillItemModel *getParentItem(const ProductBillItemModel *line) const;
    /// Sets id to a fresh key with the prefix "F".
    void generateKey();

    /// The register's variables of a table-bill receipt: pos_name, table_no, waiter, bill_time,
    /// guest_count, guest_name, bill_no, total_price, total_discount (money padded to
    /// PRINT_MONEY_WIDTH) and room_no. Site and waiter names are empty when absent.
    PosVariables getRegisterPrintObject() const;
    /// One entry per unsettled, unreversed line in the register's order (item_rank,
    /// product_name, product_status, quantity, unit, price, orig_price, total_price,
    /// total_orig_price, item_discount), each followed by one entry per modifier of the line
    /// with a surcharge for its product (product_name " - name [surcharge]"). Passes straight
    /// to the items block of PosTemplate::processPosTemplate.
    QList<PosVariables> getItemsPrintObject() const;

Q_SIGNALS:
    void idChanged();
    void hotel_idChanged();
    void pos_site_idChanged();
    void res_table_idChanged();
    void check_in_dateChanged();
    void check_in_timeChanged();
    void check_out_dateChanged();
    void check_out_timeChanged();
    void shift_idChanged();
    void operator_idChanged();
    void res_waiter_idChanged();
    void room_order_idChanged();
    void res_order_idChanged();
    void main_res_register_idChanged();
    void owner_nameChanged();
    void register_noChanged();
    void control_codesChanged();
    void hotel_sales_idChanged();
    void is_checkoutChanged();
    void checkout_operator_idChanged();
    void checkout_shift_idChanged();
    void is_balancedChanged();
    void guest_quantityChanged();
    void guest_namesChanged();
    void card_noChanged();
    void card_type_idChanged();
    void rate_codeChanged();
    void is_deletedChanged();
    void noteChanged();
    void created_atChanged();
    void total_consumeChanged();
    void receipt_moneyChanged();
    void total_feeChanged();
    void product_bill_itemsChanged();

private:
    // An absent value from the server must not drop the lines already converted.
    void keepProduct_bill_items() { }
};
