#pragma once

// Raw-protocol helpers for the tests of registers, bill items, settlement and discounts:
// requests as the tablet writes them and the state the server then shows. Header-only, like
// PosdTestServer.h.

#include "PosdTestServer.h"

#include <QStringList>
#include <cmath>

namespace PosdTest {
using Elements = QList<std::pair<QString, QString>>;

/// RequestId and Waiter first, as the tablet writes every request of these families.
inline Elements withWaiter(const QString &waiter, const Elements &rest,
                           const QString &requestId = QStringLiteral("1"))
{
    Elements elements = {{QStringLiteral("RequestId"), requestId},
                         {QStringLiteral("Waiter"), waiter}};
    elements.append(rest);
    return elements;
}

/// The register as RegisterDetail gives it (invalid when refused).
inline QVariant registerOf(Server &server, const QString &registerId)
{
    return server
        .call(QStringLiteral("RegisterDetail"),
              {{QStringLiteral("RequestId"), QStringLiteral("1")},
               {QStringLiteral("RegisterId"), registerId}})
        .payload(QStringLiteral("ResRegister"));
}

inline QVariantList linesOf(const QVariant &registerObject)
{
    return Amf::toList(member(registerObject, QStringLiteral("product_bill_items")));
}

inline QVariant lineOf(const QVariant &registerObject, const QString &id)
{
    for (const QVariant &line : linesOf(registerObject)) {
        if (member(line, QStringLiteral("id")).toString() == id)
            return line;
    }
    return {};
}

/// The table as TableStatus gives it.
inline QVariant tableOf(Server &server, const QString &tableNo)
{
    return server.call(QStringLiteral("TableStatus"), {{QStringLiteral("TableNo"), tableNo}})
        .payload(QStringLiteral("Table"));
}

/// The open registers of the table, "" when none.
inline QString registersOnTable(Server &server, const QString &tableNo)
{
    return member(tableOf(server, tableNo), QStringLiteral("res_register_id")).toString();
}

/// The tablet's register total: every unreversed line, quantity × price.
inline double totalPrice(const QVariant &registerObject)
{
    double sum = 0;
    for (const QVariant &line : linesOf(registerObject)) {
        if (!member(line, QStringLiteral("is_reversed")).toBool())
            sum += member(line, QStringLiteral("quantity")).toDouble()
                * member(line, QStringLiteral("price")).toDouble();
    }
    return std::floor(sum * 100 + 0.5 + 1e-7) / 100;
}

inline QVariant storeValue(Server &server, const QString &sql,
                           std::initializer_list<QVariant> params = {})
{
    return server.server().database().value(sql, params);
}

/// Opens a register on the table; gives its id (empty when refused).
inline QString openRegister(Server &server, const QString &tableNo,
                            const QString &waiter = QStringLiteral("001"),
                            const QString &guests = QStringLiteral("4"))
{
    const RawReply reply = server.call(QStringLiteral("Register"),
                                       withWaiter(waiter,
                                                  {{QStringLiteral("TableNo"), tableNo},
                                                   {QStringLiteral("GuestQuantity"), guests},
                                                   {QStringLiteral("Note"), QString()},
                                                   {QStringLiteral("CardNo"), QString()},
                                                   {QStringLiteral("CardTypeId"), QString()}}));
    if (reply.failed())
        qWarning("Register %s: %s", qPrintable(tableNo), qPrintable(reply.resultMessage()));
    return reply.text(QStringLiteral("RegisterId"));
}

/// Orders the items on the table; gives the ids of the order's lines.
inline QStringList order(Server &server, const QString &tableNo, const QStringList &items,
                         const QString &waiter = QStringLiteral("001"))
{
    Elements elements = withWaiter(waiter,
                                   {{QStringLiteral("TableNo"), tableNo},
                                    {QStringLiteral("OpenTable"), QStringLiteral("true")},
                                    {QStringLiteral("GuestQuantity"), QStringLiteral("2")}},
                                   QString());
    for (const QString &item : items)
        elements.append({item, QString()});
    const RawReply reply = server.call(QStringLiteral("PurchaseProducts"), elements);
    if (reply.failed())
        qWarning("PurchaseProducts %s: %s", qPrintable(tableNo), qPrintable(reply.resultMessage()));
    return reply.text(QStringLiteral("ItemIds")).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

/// A BalanceAccount element of a split settlement.
inline QString balanceAccount(double money, int paymentMethod, const QString &extra = {})
{
    return QStringLiteral("<BalanceAccount><Money>%1</Money><PaymentMethodId>%2</PaymentMethodId>"
                          "%3<Note><![CDATA[]]></Note></BalanceAccount>")
        .arg(money)
        .arg(paymentMethod)
        .arg(extra);
}

/// A single settlement ("Balance") of the register, as a check-out record of the tablet sends it.
inline RawReply balance(Server &server, const QString &registerId, double money,
                        int paymentMethod = 1, const QString &waiter = QStringLiteral("001"),
                        const QString &requestId = QStringLiteral("240305200001"),
                        const Elements &extra = {})
{
    Elements elements = {{QStringLiteral("RequestId"), requestId},
                         {QStringLiteral("Waiter"), waiter},
                         {QStringLiteral("RegisterId"), registerId},
                         {QStringLiteral("Money"), QString::number(money)},
                         {QStringLiteral("PaymentMethodId"), QString::number(paymentMethod)},
                         {QStringLiteral("Note"), QString()}};
    elements.append(extra);
    return server.call(QStringLiteral("Balance"), elements);
}
} // namespace PosdTest
