#pragma once

#include <QColor>
#include <QFont>

/// Colours and type of the menu's renderers and bill rows, in one place so tiles, rows and
/// titles read as one family.
namespace RenderStyle {

inline const QColor ink{0x22, 0x22, 0x22};
inline const QColor muted{0x66, 0x66, 0x66};
inline const QColor hairline{0xDD, 0xDD, 0xDD};
inline const QColor price{0xEE, 0x3B, 0x50};
inline const QColor tile{0xFF, 0xFF, 0xFF};
/// The calm stand-in for a photo that has not arrived.
inline const QColor photoWait{0xE9, 0xE6, 0xE0};
/// The frame of a dish that is in the cart: the cart colour of the side panel.
inline const QColor inCart{0x31, 0xB4, 0xAC};
inline const QColor soldOut{0x99, 0x99, 0x99};

/// The application's face ("Microsoft YaHei", with the system's CJK font standing in).
QFont font(int pixelSize, bool bold = false);

} // namespace RenderStyle
