/*
 * Maps layout style names to typed fields, in both directions. set() converts and stores the
 * value, then returns the group it belongs to, from which the button decides whether to measure
 * again or only repaint. Names are compared exactly, and a new style needs a branch in both set()
 * and get().
 */
#include "LinkButtonStyle.h"

#include <QVariantList>

namespace {
QRgb toRgb(const QVariant &value)
{
    // Integers are kept out of the colour conversion and read as 0xRRGGBB numbers below. Other
    // convertible values go through QColor, so the text "#6A6A6A" gives 0x6A6A6A. The mask drops
    // the alpha byte in both cases, since opacity has its own styles.
    if (value.canConvert<QColor>() && value.typeId() != QMetaType::Int
        && value.typeId() != QMetaType::UInt && value.typeId() != QMetaType::LongLong)
        return value.value<QColor>().rgb() & 0xFFFFFF;
    return value.toUInt() & 0xFFFFFF;
}
} // namespace

LinkButtonStyle::Group LinkButtonStyle::set(const QString &name, const QVariant &value)
{
    using G = Group;
    // In these branches the comma operator stores the value first and then returns the group.
    if (name == u"backColor")
        return backColor = toRgb(value), G::Background;
    if (name == u"backOverColor")
        return backOverColor = toRgb(value), G::Background;
    if (name == u"backDownColor")
        return backDownColor = toRgb(value), G::Background;
    if (name == u"borderColor")
        return borderColor = toRgb(value), G::Background;
    if (name == u"borderAlpha")
        return borderAlpha = value.toDouble(), G::Background;
    if (name == u"backAlpha")
        return backAlpha = value.toDouble(), G::Background;
    if (name == u"radius") {
        const QVariantList list = value.toList();
        // Four entries set the corners one by one, in the order the button's paintEvent() reads
        // them; a single number such as 4 is used for all four.
        if (list.size() == 4) {
            for (size_t i = 0; i < 4; ++i)
                radius[i] = list.at(qsizetype(i)).toDouble();
        } else {
            radius.fill(value.toDouble());
        }
        // An invalid QVariant takes the rounding away, and the button then paints a plain
        // rectangle.
        hasRadius = value.isValid();
        return G::Background;
    }
    if (name == u"fontSize")
        return fontSize = value.toInt(), G::Text;
    if (name == u"fontFamily")
        return fontFamily = value.toString(), G::Text;
    // Text colours report Text like the font styles, so setting one also makes the button measure
    // again, with the same result.
    if (name == u"textColor")
        return textColor = toRgb(value), G::Text;
    if (name == u"textOverColor")
        return textOverColor = toRgb(value), G::Text;
    if (name == u"textDownColor")
        return textDownColor = toRgb(value), G::Text;
    if (name == u"textAlign")
        return textAlign = value.toString(), G::Layout;
    if (name == u"leftMargin")
        return leftMargin = value.toDouble(), G::Layout;
    if (name == u"rightMargin")
        return rightMargin = value.toDouble(), G::Layout;
    if (name == u"topMargin")
        return topMargin = value.toDouble(), G::Layout;
    if (name == u"bottomMargin")
        return bottomMargin = value.toDouble(), G::Layout;
    if (name == u"gap")
        return gap = value.toDouble(), G::Layout;
    // The image is not stored here, as the button keeps it itself; Layout makes it measure again
    // with the new icon.
    if (name == u"icon")
        return G::Layout;
    // An unknown name changes nothing and raises no error.
    return G::None;
}

QVariant LinkButtonStyle::get(const QString &name) const
{
    if (name == u"backColor")
        return backColor;
    if (name == u"backOverColor")
        return backOverColor;
    if (name == u"backDownColor")
        return backDownColor;
    if (name == u"borderColor")
        return borderColor;
    if (name == u"borderAlpha")
        return borderAlpha;
    if (name == u"backAlpha")
        return backAlpha;
    // Comes back as a list of four even when one number was set, and set() accepts that list
    // again.
    if (name == u"radius")
        return QVariantList{radius[0], radius[1], radius[2], radius[3]};
    if (name == u"fontSize")
        return fontSize;
    if (name == u"fontFamily")
        return fontFamily;
    if (name == u"textColor")
        return textColor;
    if (name == u"textOverColor")
        return textOverColor;
    if (name == u"textDownColor")
        return textDownColor;
    if (name == u"textAlign")
        return textAlign;
    if (name == u"leftMargin")
        return leftMargin;
    if (name == u"rightMargin")
        return rightMargin;
    if (name == u"topMargin")
        return topMargin;
    if (name == u"bottomMargin")
        return bottomMargin;
    if (name == u"gap")
        return gap;
    // Reached for unknown names and also for "icon", whose image is not held here.
    return QVariant();
}
