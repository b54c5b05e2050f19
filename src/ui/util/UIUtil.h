#pragma once

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QString>

class BaseInputTextField;
class BitmapSprite;
class QObject;
class TextField;

/// Factories of the layouts' text fields, text measurement and a few display-tree helpers.
/// Every field made here has no parent: the caller gives it one (and so owns it).
class UIUtil final
{
public:
    static inline const QString DEFAULT_FONT = QStringLiteral("Arial");
    static constexpr int DEFAULT_SIZE = 16;
    static constexpr QRgb DEFAULT_COLOR = 0x000000;

    /// Auto-sizing, one line unless multiline; pointer input only when selectable.
    static TextField *getSingleTextField(const QString &font = DEFAULT_FONT,
                                         int size = DEFAULT_SIZE, QRgb color = DEFAULT_COLOR,
                                         bool bold = false, bool wordWrap = false,
                                         bool selectable = false, bool multiline = false);
    /// A plain field of the size the caller gives it.
    static TextField *getTextField(const QString &font = DEFAULT_FONT, int size = DEFAULT_SIZE,
                                   QRgb color = DEFAULT_COLOR, bool bold = false,
                                   bool wordWrap = true, bool selectable = false,
                                   bool multiline = true);
    static TextField *getSkinTextField(const QString &font = DEFAULT_FONT, int size = DEFAULT_SIZE,
                                       QRgb color = DEFAULT_COLOR, bool bold = false,
                                       bool wordWrap = true, bool selectable = false,
                                       bool multiline = true);
    /// Auto-sizing, no wrap, not selectable, one line.
    static TextField *getSkinSingleTextField(const QString &font = DEFAULT_FONT,
                                             int size = DEFAULT_SIZE, QRgb color = DEFAULT_COLOR,
                                             bool bold = false);
    /// Auto-sizing and, by default, multi-line (lines break only where the text breaks them).
    static TextField *getAutoTextField(const QString &font = DEFAULT_FONT, int size = DEFAULT_SIZE,
                                       QRgb color = DEFAULT_COLOR, bool bold = false,
                                       bool wordWrap = true, bool selectable = false,
                                       bool multiline = true);
    /// An editable, wrapping, multi-line input field in "Arial" 16 black, empty.
    static BaseInputTextField *getBaseInputTextField();

    /// A pointer-reactive container with a hand cursor showing the picture; with centre its
    /// origin (see BitmapSprite::moveOrigin) is the picture's centre.
    static BitmapSprite *getBitmapSprite(const QImage &image, bool centre = false);

    /// 0 for no text or blank text; otherwise the width of an auto-sizing field (the
    /// getAutoTextField defaults) holding the text, gutter included.
    static qreal getTextWidth(const QString &text);

    /// The object if it is a T, else its nearest ancestor that is, else nullptr.
    template<class T> static T *getParentByClass(QObject *object)
    {
        for (QObject *o = object; o; o = o->parent()) {
            if (T *found = qobject_cast<T *>(o))
                return found;
        }
        return nullptr;
    }

    /// The scale that turns a picture of the chosen density folder into layout units:
    /// 160 / the folder's density. Qt's device-independent pixels already carry the device's
    /// density, so a picture of the 320 folder is drawn at half its pixel size.
    static qreal pictureScale();

    /// True for the user's input: pointer, touch, wheel, keys and shortcuts. What holds the
    /// user off (a modal layer, a toast fading in) eats exactly these.
    static bool isUserInput(QEvent::Type type);

private:
    UIUtil() = delete;
};
