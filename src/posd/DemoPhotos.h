#pragma once

#include <QImage>
#include <QString>

/// Pictures for the demo menu: a plate on a coloured ground, the colour taken from the dish's
/// code so every dish keeps its own. The dish's name is written on the plate when a
/// QGuiApplication exists (text needs the font database); without one the plate stays plain.
class DemoPhotos final
{
public:
    static QImage render(const QString &code, const QString &name, const QSize &size);
    /// Writes <folder>/<code>.jpg (480×360) and <folder>/thumbs/<code>.jpg (160×120) unless
    /// they exist. False with an error text when a file cannot be written.
    static bool write(const QString &folder, const QString &code, const QString &name,
                      QString *error);

private:
    DemoPhotos() = delete;
};
