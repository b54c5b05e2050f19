#include "PosSiteModel.h"

bool PosSiteModel::hideRoundPrint() const
{
    return false;
}

bool PosSiteModel::onlyDefaultAccountType() const
{
    return false;
}

bool PosSiteModel::isWestern() const
{
    return false;
}

bool PosSiteModel::transferListWithNote() const
{
    return false;
}

bool PosSiteModel::disableDirty() const
{
    return false;
}

bool PosSiteModel::touchUsePrintInterface() const
{
    return false;
}

uint PosSiteModel::resColorEmpty() const
{
    return 0;
}

uint PosSiteModel::resColorBooking() const
{
    return 0;
}

uint PosSiteModel::resColorReg() const
{
    return 0;
}

uint PosSiteModel::resColorDish() const
{
    return 0;
}

uint PosSiteModel::resColorDirty() const
{
    return 0;
}

uint PosSiteModel::resColorMaintain() const
{
    return 0;
}

PosShiftModel *PosSiteModel::getCurrentShiftConfig() const
{
    return nullptr;
}

int PosSiteModel::getCurrentFrontShiftId() const
{
    return 0;
}

PosShiftModel *PosSiteModel::getNextShiftConfig()
{
    return nullptr;
}

int PosSiteModel::getFrontShiftId(int) const
{
    return 0;
}

int PosSiteModel::getPosShiftId(int) const
{
    return 0;
}

QString PosSiteModel::getPosShiftName(int frontShiftId) const
{
    return QString::number(frontShiftId);
}
