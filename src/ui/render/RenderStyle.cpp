#include "RenderStyle.h"

#include <QStringList>

QFont RenderStyle::font(int pixelSize, bool bold)
{
    QFont made;
    made.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    made.setPixelSize(pixelSize);
    made.setBold(bold);
    return made;
}
