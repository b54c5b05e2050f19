#pragma once

#include <QFont>
#include <QString>

/// The fonts of the tablet. The layouts name "Microsoft YaHei" (and "Arial" for plain fields),
/// which a Debian system does not have; the system's CJK font stands in for both, so Chinese
/// text never shows as boxes. Sizes are layout units, which are Qt's device-independent pixels.
class UiFonts final
{
public:
    /// The family the layouts ask for.
    static inline const QString LAYOUT_FAMILY = QStringLiteral("Microsoft YaHei");

    /// Makes the stand-ins known to font matching and sets the application's default font.
    /// Needs a QGuiApplication; later calls do nothing.
    static void install();
    /// The installed CJK family ("WenQuanYi Micro Hei" or "Noto Sans CJK SC"), or empty text
    /// when the system has neither.
    static QString cjkFamily();
    /// A font of the family (its stand-in when the system lacks it) at a pixel size, with the
    /// CJK family as the fallback for glyphs the family lacks.
    static QFont font(int pixelSize, bool bold = false, const QString &family = LAYOUT_FAMILY);

private:
    UiFonts() = delete;
};
