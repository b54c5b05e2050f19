#pragma once

#include <QList>
#include <QString>

class ModelLocator;
class ProductBillItemModel;
class ResTableModel;

/// The checks of the order submit form before the cart is sent, and the spreading of the
/// whole-order note over the cart's lines, without any widget.
class OrderSubmitCheck final
{
public:
    /// The tests before the submit form may open, made by every screen that opens it: the
    /// session's cart must hold a line (else emptyCartText, which differs by screen), a table
    /// must be bound ("请先选择桌台号"), and no line may hold 0 ("购物车中有数量为0的菜品": a
    /// line of 0 makes the server refuse the whole order). The first that fails gives its text
    /// (untranslated, for the screen's own translation); "" when all pass.
    static QString beforeForm(const ModelLocator *session, const QString &emptyCartText);

    /// The tests of the form's confirm against the session, in order; the first that fails gives
    /// nullptr and its toast text (untranslated, for the caller's own translation) in *error:
    /// an empty password "点单必须服务员来操作，请输入服务员密码确认身份"; a password other than
    /// the logged-in waiter's (compared exactly, no trimming; no waiter logged in fails too)
    /// "服务员密码不正确"; an empty table number "请输入当前点单所属的桌台号"; a number that is
    /// neither a table_no nor a pda_table_no of the catalogue "桌台号不正确". Otherwise the table
    /// found (a catalogue record), whose table_no is the number to send even when its
    /// pda_table_no was typed.
    static ResTableModel *check(const ModelLocator *session, const QString &password,
                                const QString &tableNo, QString *error);

    /// Gives every line whose own note is empty the whole-order note, and rebuilds its package
    /// components so that they carry it too; a line with a note of its own keeps it. An empty
    /// note changes nothing.
    static void spreadNote(const QList<ProductBillItemModel *> &lines, const QString &allNote);

private:
    OrderSubmitCheck() = delete;
};
