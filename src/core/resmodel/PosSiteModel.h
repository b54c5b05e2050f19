#pragma once

#include "model/BaseModel.h"
#include "resmodel/PosShiftModel.h"

#include <QDateTime>
#include <QList>
#include <QString>

/// The POS site (outlet) of the logged-in client. Its shifts are children of the site (made by
/// conversion). The res_color_* fields hold "#RRGGBB"; special_codes holds option codes that
/// the flags test by substring. Owned by its parent (the session state keeps the one site).
class PosSiteModel : public BaseModel
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY hotel_idChanged)
    Q_PROPERTY(QString name MEMBER name NOTIFY nameChanged)
    Q_PROPERTY(int take_table_id MEMBER take_table_id NOTIFY take_table_idChanged)
    Q_PROPERTY(QString res_color_empty MEMBER res_color_empty NOTIFY res_color_emptyChanged)
    Q_PROPERTY(QString res_color_booking MEMBER res_color_booking NOTIFY res_color_bookingChanged)
    Q_PROPERTY(QString res_color_reg MEMBER res_color_reg NOTIFY res_color_regChanged)
    Q_PROPERTY(QString res_color_dish MEMBER res_color_dish NOTIFY res_color_dishChanged)
    Q_PROPERTY(QString res_color_dirty MEMBER res_color_dirty NOTIFY res_color_dirtyChanged)
    Q_PROPERTY(
        QString res_color_maintain MEMBER res_color_maintain NOTIFY res_color_maintainChanged)
    Q_PROPERTY(QString special_codes MEMBER special_codes NOTIFY special_codesChanged)
    Q_PROPERTY(QList<PosShiftModel *> pos_shifts MEMBER pos_shifts NOTIFY pos_shiftsChanged)
    Q_PROPERTY(QDateTime pos_date MEMBER pos_date NOTIFY pos_dateChanged)
    Q_PROPERTY(int pos_shift_id MEMBER pos_shift_id NOTIFY pos_shift_idChanged)
    Q_PROPERTY(bool no_single_discount MEMBER no_single_discount NOTIFY no_single_discountChanged)
    Q_PROPERTY(int take_biz_source_id MEMBER take_biz_source_id NOTIFY take_biz_source_idChanged)
    Q_PROPERTY(
        int take_guest_market_id MEMBER take_guest_market_id NOTIFY take_guest_market_idChanged)
    Q_PROPERTY(int round_rule MEMBER round_rule NOTIFY round_ruleChanged)
    Q_PROPERTY(int account_type_id MEMBER account_type_id NOTIFY account_type_idChanged)
    Q_PROPERTY(
        int tips_account_type_id MEMBER tips_account_type_id NOTIFY tips_account_type_idChanged)
    Q_PROPERTY(bool hideRoundPrint READ hideRoundPrint)
    Q_PROPERTY(bool onlyDefaultAccountType READ onlyDefaultAccountType)
    Q_PROPERTY(bool isWestern READ isWestern)
    Q_PROPERTY(bool transferListWithNote READ transferListWithNote)
    Q_PROPERTY(bool disableDirty READ disableDirty)
    Q_PROPERTY(bool touchUsePrintInterface READ touchUsePrintInterface)
    Q_PROPERTY(uint resColorEmpty READ resColorEmpty)
    Q_PROPERTY(uint resColorBooking READ resColorBooking)
    Q_PROPERTY(uint resColorReg READ resColorReg)
    Q_PROPERTY(uint resColorDish READ resColorDish)
    Q_PROPERTY(uint resColorDirty READ resColorDirty)
    Q_PROPERTY(uint resColorMaintain READ resColorMaintain)
public:
    Q_INVOKABLE explicit PosSiteModel(QObject *parent = nullptr) : BaseModel(parent) { }

    /// Values of round_rule.
    static constexpr int R_FLOOR = 0;
    static constexpr int R_CEIL = 1;
    static constexpr int R_ROUND = 2;

    int id = 0;
    QString hotel_id;
    QString name;
    int take_table_id = 0;
    QString res_color_empty;
    QString res_color_booking;
    QString res_color_reg;
    QString res_color_dish;
    QString res_color_dirty;
    QString res_color_maintain;
    QString special_codes;
    QList<PosShiftModel *> pos_shifts;
    QDateTime pos_date;
    int pos_shift_id = 0;
    bool no_single_discount = false;
    int take_biz_source_id = 0;
    int take_guest_market_id = 0;
    int round_rule = 0;
    int account_type_id = 0;
    int tips_account_type_id = 0;

    /// The option flags: special_codes contains the code ("R", "S", "X0", "Z1", "Z4", "P3")
    /// anywhere, codes not being split.
    bool hideRoundPrint() const;
    bool onlyDefaultAccountType() const;
    bool isWestern() const;
    bool transferListWithNote() const;
    bool disableDirty() const;
    /// The print requests ask for print-host documents rather than print lines.
    bool touchUsePrintInterface() const;

    /// The status colours as 0xRRGGBB: the field after its first character read as hexadecimal;
    /// 0 when the field is absent, too short or not hexadecimal.
    uint resColorEmpty() const;
    uint resColorBooking() const;
    uint resColorReg() const;
    uint resColorDish() const;
    uint resColorDirty() const;
    uint resColorMaintain() const;

    /// The shift whose shift_id is pos_shift_id, or nullptr.
    PosShiftModel *getCurrentShiftConfig() const;
    /// front_shift_id of the current shift; 0 when there is none.
    int getCurrentFrontShiftId() const;
    /// The shift after the current one by shift_id, wrapping round to the lowest; nullptr when
    /// there are no shifts. Sorts pos_shifts by shift_id (announced when the order changes).
    PosShiftModel *getNextShiftConfig();
    /// front_shift_id of the first shift with that shift_id; 0 when none.
    int getFrontShiftId(int shiftId) const;
    /// shift_id of the first shift with that front_shift_id; 0 when none.
    int getPosShiftId(int frontShiftId) const;
    /// The name of the first shift with that front_shift_id; the id in decimal when none.
    QString getPosShiftName(int frontShiftId) const;

Q_SIGNALS:
    void idChanged();
    void hotel_idChanged();
    void nameChanged();
    void take_table_idChanged();
    void res_color_emptyChanged();
    void res_color_bookingChanged();
    void res_color_regChanged();
    void res_color_dishChanged();
    void res_color_dirtyChanged();
    void res_color_maintainChanged();
    void special_codesChanged();
    void pos_shiftsChanged();
    void pos_dateChanged();
    void pos_shift_idChanged();
    void no_single_discountChanged();
    void take_biz_source_idChanged();
    void take_guest_market_idChanged();
    void round_ruleChanged();
    void account_type_idChanged();
    void tips_account_type_idChanged();
};
