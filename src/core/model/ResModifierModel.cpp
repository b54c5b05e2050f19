/*
 * Finds a modifier's surcharge by scanning the product's modifier prices for this modifier's own
 * code; the first match wins.
 */
#include "ResModifierModel.h"

#include "app/ModelLocator.h"
#include "model/ResModifierPriceModel.h"

double ResModifierModel::getPrice(int productId) const
{
    const QList<ResModifierPriceModel *> prices =
        ModelLocator::i()->resModifierPrices().value(productId);
    for (const ResModifierPriceModel *price : prices) {
        if (price && price->modifier_code == code)
            return price->rate_bias;
    }
    return 0;
}
