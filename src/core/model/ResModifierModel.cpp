#include "ResModifierModel.h"

double ResModifierModel::getPrice(int) const
{
    return 0;
}
