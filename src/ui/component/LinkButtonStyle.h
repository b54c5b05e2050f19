#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <array>

/// The styles of a LinkButton, in the three groups the button re-reads: background, text and
/// layout. Colours are 24-bit RGB; an opacity left unset counts as 0, so a button shows a fill
/// only once its layout gives it a backAlpha.
struct LinkButtonStyle
{
    enum class Group { Background, Text, Layout, None };

    // background
    QRgb backColor = 0x536881;
    QRgb backOverColor = 0x536881;
    QRgb backDownColor = 0x535880;
    QRgb borderColor = 0x000000;
    double borderAlpha = 0;
    /// Top left, top right, bottom left, bottom right; square corners while unset.
    std::array<double, 4> radius{0, 0, 0, 0};
    bool hasRadius = false;
    double backAlpha = 0;
    // text
    int fontSize = 18;
    QString fontFamily = QStringLiteral("Microsoft YaHei");
    QRgb textColor = 0x333333;
    QRgb textOverColor = 0x333333;
    QRgb textDownColor = 0x000000;
    // layout
    QString textAlign = QStringLiteral("center");
    double leftMargin = 10;
    double rightMargin = 10;
    double topMargin = 6;
    double bottomMargin = 6;
    double gap = 6;

    /// Stores one style by its layout name; the group to re-read, None for an unknown name
    /// (the style "icon" belongs to the layout group).
    Group set(const QString &name, const QVariant &value);
    /// The style by its layout name; an invalid QVariant for an unknown name.
    QVariant get(const QString &name) const;
};
