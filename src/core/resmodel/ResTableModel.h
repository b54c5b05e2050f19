#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class ResTableAreaModel;
class ResTableTypeModel;

/// A table with its live state. res_register_id lists the open registers (bills) of the table,
/// separated by ","; an absent value means none. Owned by whoever holds the table list.
class ResTableModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY hotel_idChanged)
    Q_PROPERTY(int pos_site_id MEMBER pos_site_id NOTIFY pos_site_idChanged)
    Q_PROPERTY(QString style_code MEMBER style_code NOTIFY style_codeChanged)
    Q_PROPERTY(QString updated_at MEMBER updated_at NOTIFY updated_atChanged)
    Q_PROPERTY(int res_table_type_id MEMBER res_table_type_id NOTIFY res_table_type_idChanged)
    Q_PROPERTY(int lock_waiter_id MEMBER lock_waiter_id NOTIFY lock_waiter_idChanged)
    Q_PROPERTY(int res_table_area_id MEMBER res_table_area_id NOTIFY res_table_area_idChanged)
    Q_PROPERTY(QString table_no MEMBER table_no NOTIFY table_noChanged)
    Q_PROPERTY(QString vod_table_no MEMBER vod_table_no NOTIFY vod_table_noChanged)
    Q_PROPERTY(QString pda_table_no MEMBER pda_table_no NOTIFY pda_table_noChanged)
    Q_PROPERTY(QString res_register_id MEMBER res_register_id NOTIFY res_register_idChanged)
    Q_PROPERTY(int reg_count MEMBER reg_count NOTIFY reg_countChanged)
    Q_PROPERTY(QString allocation_id MEMBER allocation_id NOTIFY allocation_idChanged)
    Q_PROPERTY(QString res_maintain_id MEMBER res_maintain_id NOTIFY res_maintain_idChanged)
    Q_PROPERTY(bool is_dirty MEMBER is_dirty NOTIFY is_dirtyChanged)
    Q_PROPERTY(double x MEMBER x NOTIFY xChanged)
    Q_PROPERTY(double y MEMBER y NOTIFY yChanged)
    Q_PROPERTY(bool is_disabled MEMBER is_disabled NOTIFY is_disabledChanged)
    Q_PROPERTY(QString first_register_id READ first_register_id)
    Q_PROPERTY(QStringList res_register_id_list READ res_register_id_list)
    Q_PROPERTY(QString disableDesc READ disableDesc)
    Q_PROPERTY(bool isVacancy READ isVacancy)
public:
    Q_INVOKABLE explicit ResTableModel(QObject *parent = nullptr) : QObject(parent) { }

    int id = 0;
    QString hotel_id;
    int pos_site_id = 0;
    QString style_code;
    QString updated_at;
    int res_table_type_id = 0;
    int lock_waiter_id = 0;
    int res_table_area_id = 0;
    QString table_no;
    QString vod_table_no;
    QString pda_table_no;
    QString res_register_id;
    int reg_count = 0;
    QString allocation_id;
    QString res_maintain_id;
    bool is_dirty = false;
    double x = 0;
    double y = 0;
    bool is_disabled = false;

    /// The part of res_register_id before the first ","; a null QString when it is absent.
    QString first_register_id() const;
    /// res_register_id split at every ","; empty when it is absent.
    QStringList res_register_id_list() const;
    /// The translated "禁用" for a disabled table, else the translated "有效".
    QString disableDesc() const;
    /// Not disabled, and no register, allocation or maintenance on the table (absent or empty
    /// text counting as none).
    bool isVacancy() const;

    /// The table's type and area in the catalogue, or nullptr.
    ResTableTypeModel *getTableType() const;
    /// The type's name; empty text when there is no such type.
    QString getTableTypeName() const;
    ResTableAreaModel *getTableArea() const;

    /// The translation of text in the table "ResTableModel".
    QString t(const QString &text, const QVariantList &args = {}) const;
    /// "ResTableModel".
    QString className() const;

Q_SIGNALS:
    void idChanged();
    void hotel_idChanged();
    void pos_site_idChanged();
    void style_codeChanged();
    void updated_atChanged();
    void res_table_type_idChanged();
    void lock_waiter_idChanged();
    void res_table_area_idChanged();
    void table_noChanged();
    void vod_table_noChanged();
    void pda_table_noChanged();
    void res_register_idChanged();
    void reg_countChanged();
    void allocation_idChanged();
    void res_maintain_idChanged();
    void is_dirtyChanged();
    void xChanged();
    void yChanged();
    void is_disabledChanged();
};
