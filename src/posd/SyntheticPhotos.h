#pragma once

#include <QImage>
#include <QString>

/// Photos for a large generated menu: a small pool of distinct pictures, drawn once into a
/// folder of their own, to which every dish's files link. A menu of thousands of dishes then
/// costs a few megabytes on disk and seconds to seed, while each file the server sends has the
/// size and the bytes of a real photo (grain, gradients and shapes, so JPEG finds little to
/// squeeze).
class SyntheticPhotos final
{
public:
    /// Distinct pictures in the pool; dishes take them in turn.
    static constexpr int POOL_SIZE = 48;
    static constexpr QSize PHOTO_SIZE{800, 600};
    static constexpr QSize THUMB_SIZE{400, 300};
    /// The pool's folder inside the photo folder. Its name starts with a dot, so it is never
    /// the file name of a dish code (codes are numbers here).
    static constexpr const char *POOL_FOLDER = ".synthetic";

    /// The picture of that pool index at that size; the same every time.
    static QImage render(int index, const QSize &size);

    /// Makes <folder>/<code>.jpg and <folder>/thumbs/<code>.jpg refer to pool picture
    /// index % POOL_SIZE (a relative link, or a copy where links cannot be made), drawing the
    /// pool picture first when it is not there yet. Files already there stay. False with an
    /// error text when a file cannot be written.
    static bool write(const QString &folder, const QString &code, int index, QString *error);

private:
    SyntheticPhotos() = delete;
};
