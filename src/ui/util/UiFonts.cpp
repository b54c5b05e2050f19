/*
 * Picks the first installed CJK family from a fixed list and builds fonts around it. font() runs
 * install() first, so a caller need not do so.
 */
#include "UiFonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace {
bool &installed()
{
    static bool done = false;
    return done;
}
} // namespace

QString UiFonts::cjkFamily()
{
    // Looked up on the first call and then kept, even when empty; fonts installed later go
    // unnoticed.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const QString &candidate :
             {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
              QStringLiteral("Noto Sans SC"), QStringLiteral("WenQuanYi Zen Hei")}) {
            if (families.contains(candidate))
                return candidate;
        }
        return QString();
    }();
    return family;
}

void UiFonts::install()
{
    if (installed() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // Set before the work below, because font() at the end calls install() again and would
    // otherwise recurse without end.
    installed() = true;
    const QString cjk = cjkFamily();
    if (cjk.isEmpty())
        return;
    for (const QString &asked : {LAYOUT_FAMILY, QStringLiteral("Arial")}) {
        if (!QFontDatabase::families().contains(asked))
            QFont::insertSubstitution(asked, cjk);
    }
    QGuiApplication::setFont(font(18));
}

QFont UiFonts::font(int pixelSize, bool bold, const QString &family)
{
    install();
    const QString cjk = cjkFamily();
    QFont f;
    if (cjk.isEmpty() || QFontDatabase::families().contains(family))
        f.setFamilies(cjk.isEmpty() ? QStringList{family} : QStringList{family, cjk});
    else
        f.setFamilies({cjk});
    // QFont rejects pixel sizes of 0 or below, so they become 1.
    f.setPixelSize(qMax(1, pixelSize));
    f.setBold(bold);
    return f;
}
