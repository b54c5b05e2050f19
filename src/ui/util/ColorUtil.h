#pragma once

#include <QColor>
#include <QImage>
#include <array>

class QWidget;

/// The button and box colour tables of the layouts, and the two colour effects of the widgets:
/// the grey filter of disabled buttons and the tint that paints a picture in one colour.
class ColorUtil final
{
public:
    /// One entry of the button colour table: the normal, pressed and hovered background.
    struct IndexColor
    {
        QRgb color;
        QRgb down_color;
        QRgb over_color;
    };

    static constexpr std::array<IndexColor, 16> colors{{
        {0x89C4F4, 0x64B1F1, 0x89C4F4},
        {0xEE3B50, 0xBE2E3F, 0xEE3B50},
        {0x45B6AF, 0x009893, 0x45B6AF},
        {0x44B6AE, 0x3EA39D, 0x44B6AE},
        {0x27A9E3, 0x2398CD, 0x27A9E3},
        {0xFD5F56, 0xE4554D, 0xFD5F56},
        {0xFFB748, 0xE5A441, 0xFFB748},
        {0xEBBE27, 0xD8A915, 0xEBBE27},
        {0x7E44DD, 0x8E44AD, 0x7E44DD},
        {0x25BB47, 0x35AA47, 0x25BB47},
        {0x353432, 0x262626, 0x353432},
        {0x4290FF, 0x4380FF, 0x4290FF},
        {0x363636, 0x262626, 0x363636},
        {0x2ECC71, 0x2ECC71, 0x2ECC71},
        {0x536881, 0x535880, 0x536881},
        {0x999999, 0x888888, 0x888888},
    }};

    static constexpr std::array<QRgb, 8> boxColors{0x89C4F4, 0x333333, 0x45B4AE, 0x4A8DF8,
                                                   0xE9BD26, 0xF3565D, 0xCC3467, 0xFFFFFF};

    /// The entry of colors for 0 <= index <= 15, entry 0 for any other index.
    static IndexColor getIndexColor(int index);
    /// The entry of boxColors for 0 <= index <= 7, entry 0 for any other index.
    static QRgb getBoxColor(int index);

    /// enabled: removes the grey filter from the widget; otherwise draws the widget (children
    /// included) through the grey colour matrix, opacity untouched.
    static void applyGray(QWidget *widget, bool enabled = false);
    /// Draws the whole widget in one colour, each pixel keeping its opacity. An invalid colour
    /// removes the tint.
    static void applyColor(QWidget *widget, const QColor &color);

    /// The picture through the grey matrix: red, green and blue each become
    /// 0.3086 red + 0.6094 green + 0.082 blue; opacity stays.
    static QImage grayImage(const QImage &image);
    /// The picture with every pixel in the colour, each keeping its opacity.
    static QImage tintImage(const QImage &image, const QColor &color);

private:
    ColorUtil() = delete;
};
