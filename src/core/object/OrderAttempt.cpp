/*
 * Decides which request id an order goes out with. fingerprint digests the order's fields into a
 * SHA-256 hex text; requestIdFor compares that with the stored one and returns the stored id on a
 * match, a fresh id otherwise. booked clears both, so it has to be called once an order is booked,
 * or an identical next order would get the old id.
 */
#include "OrderAttempt.h"

#include "app/Clock.h"
#include "manager/StaticManager.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {
// Fields are written with separators that no text of a line holds, so that two different
// orders never write the same bytes.
void add(QCryptographicHash &hash, const QString &text)
{
    hash.addData(text.toUtf8());
    hash.addData(QByteArrayView("\x1f"));
}

void add(QCryptographicHash &hash, double value)
{
    // 17 significant digits tell any two different finite doubles apart, so even a tiny price
    // change alters the fingerprint.
    add(hash, QString::number(value, 'g', 17));
}

void addItem(QCryptographicHash &hash, const ProductBillItemModel *line, int flag)
{
    const ProductModel *product = StaticManager::getProduct(line->product_id);
    add(hash, line->name);
    add(hash, QString::number(line->product_id));
    // A product missing from the catalogue adds an empty code; its separator is still written, so
    // the later fields keep their places.
    add(hash, product ? product->code : QString());
    add(hash, line->quantity);
    add(hash, line->price);
    add(hash, line->orig_price);
    add(hash, line->taste_demand);
    add(hash, line->method);
    add(hash, QString::number(line->send_status));
    add(hash, QString::number(flag));
    add(hash, line->note);
}
} // namespace

QString OrderAttempt::fingerprint(const QString &waiterCode, const QString &tableNo, bool openTable,
                                  double guestQuantity, const QList<ProductBillItemModel *> &lines)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    add(hash, waiterCode);
    add(hash, tableNo);
    add(hash, QString::number(openTable ? 1 : 0));
    add(hash, guestQuantity);
    for (const ProductBillItemModel *line : lines) {
        if (!line)
            continue;
        // The markers differ for lines and components, so a line with one component does not hash
        // like two separate lines.
        hash.addData(QByteArrayView("\x1e"));
        addItem(hash, line, line->flag);
        for (const ProductBillItemModel *component : line->child_items) {
            hash.addData(QByteArrayView("\x1d"));
            // A component is hashed with the flag of its line, not its own.
            addItem(hash, component, line->flag);
        }
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString OrderAttempt::freshRequestId()
{
    // The random number is padded with zeros: a draw of 42 becomes 000042, which keeps the id at
    // 12 digits.
    return Clock::now().date().toString(QStringLiteral("yyMMdd"))
        + QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1'000'000), 6, 10,
                                   QLatin1Char('0'));
}

QString OrderAttempt::requestIdFor(const QString &fingerprint)
{
    // An empty stored id means nothing was tried yet or the last order was booked; either way a
    // fresh id is needed.
    if (m_requestId.isEmpty() || fingerprint != m_fingerprint) {
        QString fresh = freshRequestId();
        // A new order never reuses the id of the one before, even by chance.
        while (fresh == m_requestId)
            fresh = freshRequestId();
        m_requestId = fresh;
        m_fingerprint = fingerprint;
    }
    return m_requestId;
}

void OrderAttempt::booked()
{
    m_fingerprint.clear();
    m_requestId.clear();
}
