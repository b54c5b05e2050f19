#pragma once

#include "object/BillItemGroups.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class ArrayCollection;
class ProductBillItemModel;
class ResRegisterModel;

/// The bill of a table as the table bill screen shows it, without any widget: the first
/// register of the last table detail reply, the lines of it that are shown, their total and
/// their groups by root type.
///
/// Shown are the register's lines in order except those of a timed product (is_clock),
/// reversed lines (is_reversed, the reversal lines too) and package components (the lines
/// with a parent_item_id: their package line stands for them). Each shown line gets the
/// table's number as its table_no, which the reversal request names the table by.
///
/// Ownership: the bill owns the reply's registers and their lines until the next reply that
/// holds a register replaces them; the pointers it hands out are valid until then.
class TableBill final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableBill)
public:
    explicit TableBill(QObject *parent = nullptr);
    ~TableBill() override;

    /// Takes a table detail reply (ResRegisterModel members) for the table. A null or empty
    /// list changes nothing and gives false (the table has no open bill); otherwise the bill
    /// shows the first register and announces changed.
    bool setRegisters(std::unique_ptr<ArrayCollection> registers, const QString &tableNo);

    /// The register shown; nullptr before the first reply with one.
    ResRegisterModel *billRegister() const { return m_register; }
    const QList<ProductBillItemModel *> &billItems() const { return m_billItems; }
    const QList<BillItemGroup> &groups() const { return m_groups; }
    /// The sum of quantity × price over the shown lines, rounded to cents.
    double total() const { return m_total; }
    /// The total as money with currency sign.
    QString totalDesc() const;

    /// Whether the bill shows the line (false for nullptr).
    static bool isShown(const ProductBillItemModel *line);
    /// The lines of the register that the bill shows, in order.
    static QList<ProductBillItemModel *> shownLines(const ResRegisterModel *reg);
    /// normalMoney of the sum of quantity × price over the lines.
    static double totalOf(const QList<ProductBillItemModel *> &lines);

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<ArrayCollection> m_registers;
    ResRegisterModel *m_register = nullptr;
    QList<ProductBillItemModel *> m_billItems;
    QList<BillItemGroup> m_groups;
    double m_total = 0;
};
