/*
 * Builds the layouts' fields and sprites, measures text and sorts events. The TextField factories
 * all end in makeField() and differ in the options they fix, chiefly auto-sizing. getTextWidth()
 * uses the same measuring code as the auto-sizing fields, so its result matches theirs for the
 * default font.
 */
#include "UIUtil.h"

#include "util/BaseInputTextField.h"
#include "util/BitmapSprite.h"
#include "util/ImageUtil.h"
#include "util/TextField.h"
#include "util/UiFonts.h"

namespace {
TextField *makeField(const TextField::Options &options, const QString &font, int size, QRgb color,
                     bool bold)
{
    auto *field = new TextField(options);
    field->setFieldFont(UiFonts::font(size, bold, font));
    field->setTextColor(QColor::fromRgb(color));
    // A single space counts as blank, so an auto-sizing field starts at 0 × 0 and grows with its
    // first text.
    field->setText(QStringLiteral(" "));
    return field;
}
} // namespace

TextField *UIUtil::getSingleTextField(const QString &font, int size, QRgb color, bool bold,
                                      bool wordWrap, bool selectable, bool multiline)
{
    // The braces fill Options in declaration order: autoSize, wordWrap, selectable, multiline. All
    // four are bool, so reordering the struct would swap their meaning here without a compile
    // error.
    return makeField({true, wordWrap, selectable, multiline}, font, size, color, bold);
}

TextField *UIUtil::getTextField(const QString &font, int size, QRgb color, bool bold, bool wordWrap,
                                bool selectable, bool multiline)
{
    // With autoSize false the field never resizes itself, whatever text it is given.
    return makeField({false, wordWrap, selectable, multiline}, font, size, color, bold);
}

TextField *UIUtil::getSkinTextField(const QString &font, int size, QRgb color, bool bold,
                                    bool wordWrap, bool selectable, bool multiline)
{
    return getTextField(font, size, color, bold, wordWrap, selectable, multiline);
}

TextField *UIUtil::getSkinSingleTextField(const QString &font, int size, QRgb color, bool bold)
{
    return makeField({true, false, false, false}, font, size, color, bold);
}

TextField *UIUtil::getAutoTextField(const QString &font, int size, QRgb color, bool bold,
                                    bool wordWrap, bool selectable, bool multiline)
{
    return makeField({true, wordWrap, selectable, multiline}, font, size, color, bold);
}

BaseInputTextField *UIUtil::getBaseInputTextField()
{
    return new BaseInputTextField;
}

BitmapSprite *UIUtil::getBitmapSprite(const QImage &image, bool centre)
{
    return new BitmapSprite(image, centre);
}

qreal UIUtil::getTextWidth(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    // Measured as the getAutoTextField defaults lay it out, without keeping a widget that
    // would outlive the application object.
    return TextField::autoSize(UiFonts::font(DEFAULT_SIZE, false, DEFAULT_FONT), text, true)
        .width();
}

qreal UIUtil::pictureScale()
{
    // A dpi that does not parse as a number converts to 0, and the scale is then 1 instead of a
    // division by zero. With 320 the result is 160 / 320 = 0.5.
    const double density = ImageUtil::dpi.toDouble();
    return density > 0 ? 160.0 / density : 1.0;
}

bool UIUtil::isUserInput(QEvent::Type type)
{
    // Types not listed, such as paint, timer or TouchCancel events, give false, so a layer that
    // blocks input by this result still lets them through.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}
