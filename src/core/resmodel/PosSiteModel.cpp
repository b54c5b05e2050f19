/*
 * Derives answers from the raw fields of a POS site: option flags, numeric colours and shift
 * lookups. Nothing is cached, so a change of special_codes or pos_shift_id shows at the next call.
 * The shift lookups scan pos_shifts in list order and the first match wins. Only
 * getNextShiftConfig() alters that list; the const lookups leave null entries in place and skip
 * them.
 */
#include "PosSiteModel.h"

#include <algorithm>

namespace {

// "#RRGGBB" as 0xRRGGBB; 0 for a field that is absent, holds only the "#" or whose rest is
// not hexadecimal digits alone. The number parser alone would take "0x12", " FF" or "+FF".
uint colourOf(const QString &field)
{
    // The first character is dropped unchecked: "#FF8000" yields 0xFF8000, while "FF8000" would
    // lose a digit and yield 0xF8000.
    const QStringView digits = QStringView(field).mid(1);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        }))
        return 0;
    bool ok = false;
    // Valid digits can still overflow: a value that needs more than eight of them does not fit a
    // uint, ok turns false and the result is 0.
    const uint colour = digits.toUInt(&ok, 16);
    return ok ? colour : 0;
}

} // namespace

bool PosSiteModel::hideRoundPrint() const
{
    return special_codes.contains(QLatin1String("R"));
}

bool PosSiteModel::onlyDefaultAccountType() const
{
    return special_codes.contains(QLatin1String("S"));
}

bool PosSiteModel::isWestern() const
{
    return special_codes.contains(QLatin1String("X0"));
}

bool PosSiteModel::transferListWithNote() const
{
    return special_codes.contains(QLatin1String("Z1"));
}

bool PosSiteModel::disableDirty() const
{
    return special_codes.contains(QLatin1String("Z4"));
}

bool PosSiteModel::touchUsePrintInterface() const
{
    return special_codes.contains(QLatin1String("P3"));
}

uint PosSiteModel::resColorEmpty() const
{
    return colourOf(res_color_empty);
}

uint PosSiteModel::resColorBooking() const
{
    return colourOf(res_color_booking);
}

uint PosSiteModel::resColorReg() const
{
    return colourOf(res_color_reg);
}

uint PosSiteModel::resColorDish() const
{
    return colourOf(res_color_dish);
}

uint PosSiteModel::resColorDirty() const
{
    return colourOf(res_color_dirty);
}

uint PosSiteModel::resColorMaintain() const
{
    return colourOf(res_color_maintain);
}

PosShiftModel *PosSiteModel::getCurrentShiftConfig() const
{
    for (PosShiftModel *shift : pos_shifts) {
        if (shift && shift->shift_id == pos_shift_id)
            return shift;
    }
    return nullptr;
}

int PosSiteModel::getCurrentFrontShiftId() const
{
    const PosShiftModel *shift = getCurrentShiftConfig();
    // A shift whose own front_shift_id is 0 gives the same answer as no shift.
    return shift ? shift->front_shift_id : 0;
}

PosShiftModel *PosSiteModel::getNextShiftConfig()
{
    // Nulls must go before the sort, because byShiftId dereferences both entries.
    bool rearranged = pos_shifts.removeAll(nullptr) > 0;
    if (pos_shifts.isEmpty()) {
        if (rearranged)
            Q_EMIT pos_shiftsChanged();
        return nullptr;
    }
    const auto byShiftId = [](const PosShiftModel *a, const PosShiftModel *b) {
        return a->shift_id < b->shift_id;
    };
    if (!std::is_sorted(pos_shifts.cbegin(), pos_shifts.cend(), byShiftId)) {
        // A stable sort keeps shifts with equal ids in their order, so the first-match lookups
        // still find the same one.
        std::stable_sort(pos_shifts.begin(), pos_shifts.end(), byShiftId);
        rearranged = true;
    }
    if (rearranged)
        Q_EMIT pos_shiftsChanged();
    for (PosShiftModel *shift : std::as_const(pos_shifts)) {
        // With shifts 1, 2 and 3, current 2 gives 3; current 3 finds nothing higher and falls
        // through to 1.
        if (shift->shift_id > pos_shift_id)
            return shift;
    }
    return pos_shifts.first();
}

int PosSiteModel::getFrontShiftId(int shiftId) const
{
    for (const PosShiftModel *shift : pos_shifts) {
        if (shift && shift->shift_id == shiftId)
            return shift->front_shift_id;
    }
    return 0;
}

int PosSiteModel::getPosShiftId(int frontShiftId) const
{
    for (const PosShiftModel *shift : pos_shifts) {
        if (shift && shift->front_shift_id == frontShiftId)
            return shift->shift_id;
    }
    return 0;
}

QString PosSiteModel::getPosShiftName(int frontShiftId) const
{
    for (const PosShiftModel *shift : pos_shifts) {
        if (shift && shift->front_shift_id == frontShiftId)
            return shift->name;
    }
    return QString::number(frontShiftId);
}
