#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/// A temporary cache folder of dish photos as the photo sync leaves it: for each product code
/// a JPEG photo (800 x 600) in photos/ and a JPEG thumbnail (400 x 300) in thumbs/, named
/// <code>.jpg. The pictures look like food on a plate on a table (soft gradients, round
/// shapes, grain), so their bytes and their decoding cost are those of real photos (some
/// tens of kilobytes each) rather than of flat colour. Every code gets a picture of its own,
/// drawn from a fixed seed. The folder goes with the object.
class PhotoFolder final
{
public:
    static constexpr QSize PHOTO{800, 600};
    static constexpr QSize THUMB{400, 300};

    explicit PhotoFolder(const QStringList &codes);
    PhotoFolder(const PhotoFolder &) = delete;
    PhotoFolder &operator=(const PhotoFolder &) = delete;

    bool isValid() const { return m_valid; }
    /// The folders, each ending in "/", as AppConfig's dishPhotoPath and dishPhotoThumbPath.
    QString photoPath() const { return m_dir.path() + QStringLiteral("/photos/"); }
    QString thumbPath() const { return m_dir.path() + QStringLiteral("/thumbs/"); }
    /// The bytes written, photos and thumbnails.
    qint64 bytes() const { return m_bytes; }

private:
    QTemporaryDir m_dir;
    qint64 m_bytes = 0;
    bool m_valid = false;
};
