/*
 * Gathers Chinese text shown in an English interface from two sources, missed label lookups and
 * messages handed in, into one list without duplicates.
 */
#include "LanguageCheck.h"

#include "app/AppConfig.h"
#include "app/ModelLocator.h"
#include "model/ProductModel.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <utility>

namespace {
bool english()
{
    return AppConfig::i()->locale == QLatin1String("en");
}

bool hasChinese(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han);
}
} // namespace

LanguageCheck::LanguageCheck(bool on) : m_on(on)
{
    if (!m_on)
        return;
    m_before = LabelUtil::setMissObserver([this](const QString &table, const QString &key) {
        if (english() && hasChinese(key))
            add(table, key);
    });
}

LanguageCheck::~LanguageCheck()
{
    // The installed observer holds this object's address, so the earlier one goes back before the
    // object is gone.
    if (m_on)
        LabelUtil::setMissObserver(std::move(m_before));
}

void LanguageCheck::shown(const QString &where, const QString &message)
{
    if (!m_on || !english())
        return;
    // Names are cut from a copy; the list keeps the message whole.
    QString rest = message;
    for (const ProductModel *product : ModelLocator::i()->productsList()) {
        for (const QString &name : {product->name, product->unit}) {
            if (!name.isEmpty())
                rest.remove(name);
        }
    }
    if (hasChinese(rest))
        add(where, message);
}

QJsonArray LanguageCheck::take()
{
    // Empties the list too, so a text met again later is reported again.
    return std::exchange(m_found, {});
}

void LanguageCheck::add(const QString &table, const QString &key)
{
    const QJsonObject found{{QStringLiteral("table"), table}, {QStringLiteral("key"), key}};
    if (!m_found.contains(found))
        m_found.append(found);
}
