#pragma once

#include "model/BaseModel.h"

#include <QString>

/// A table area (dining room or floor). plan_image names the floor plan on the image server,
/// whose base address is the setting ResConsts::C_IMAGE_SERVER_URL. Owned by its parent (the
/// list that holds the catalogue's areas).
class ResTableAreaModel : public BaseModel
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY hotel_idChanged)
    Q_PROPERTY(int pos_site_id MEMBER pos_site_id NOTIFY pos_site_idChanged)
    Q_PROPERTY(QString name MEMBER name NOTIFY nameChanged)
    Q_PROPERTY(
        int res_revenue_group_id MEMBER res_revenue_group_id NOTIFY res_revenue_group_idChanged)
    Q_PROPERTY(QString plan_image MEMBER plan_image NOTIFY plan_imageChanged)
public:
    Q_INVOKABLE explicit ResTableAreaModel(QObject *parent = nullptr) : BaseModel(parent) { }

    int id = 0;
    QString hotel_id;
    int pos_site_id = 0;
    QString name;
    int res_revenue_group_id = 0;
    QString plan_image;

    /// base + "/" + hotel_id + "/plan/table_area/" + plan_image, with "@<width>w" appended for a
    /// width above 0 (the server then scales the image). A null QString when plan_image is absent
    /// or empty, or when no image server is set.
    QString getPlanImageUrl(int width = 0) const;

Q_SIGNALS:
    void idChanged();
    void hotel_idChanged();
    void pos_site_idChanged();
    void nameChanged();
    void res_revenue_group_idChanged();
    void plan_imageChanged();
};
