// orvanta-icongen: renders the interface pictures of the tablet into the four density folders
// (_160, _240, _320, _400) from the Material Design icon font that Debian packages, so that no
// picture in the application is drawn by hand or downloaded. Glyphs are found by their names in
// the icon set's own name-to-codepoint map; a name or glyph that is missing stops the run
// instead of writing a blank picture. Files are replaced atomically, so two builds writing the
// same folder never leave a half-written picture.

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

namespace {

// Colours are plain red-green-blue values without alpha; QColor::fromRgb treats them as opaque.
constexpr QRgb WHITE = 0xFFFFFF;
constexpr QRgb DARK = 0x333333;
constexpr QRgb TEAL = 0x31B4AC;
constexpr QRgb GREY = 0x888888;

// 160 is the reference density, at which one layout unit is one pixel. These numbers also become
// the folder names in save.
const int DENSITIES[] = {160, 240, 320, 400};

struct Glyph
{
    const char *asset; // file name without extension
    const char *name; // the icon set's name of the glyph
    int units; // edge of the square picture in layout units
    QRgb colour;
};

// Toolbar and control icons come twice: white for dark bars and coloured buttons, "_dark" for
// light areas. One look throughout: the filled set of the font.
struct Pair
{
    const char *asset;
    const char *name;
};
// Each row yields eight files: two colours at four densities.
const Pair PAIRS[] = {
    {"back", "arrow_back"},
    {"settings", "settings"},
    {"grid", "view_module"},
    {"list", "view_list"},
    {"bill", "receipt_long"},
    {"exit", "logout"},
    {"cart", "shopping_cart"},
    {"search", "search"},
    {"category", "category"},
    {"to_top", "vertical_align_top"},
    {"hide", "chevron_right"},
    {"show", "chevron_left"},
    {"fullscreen", "fullscreen"},
    {"fullscreen_exit", "fullscreen_exit"},
    {"close", "close"},
    {"backspace", "backspace"},
    {"delete", "delete"},
    {"edit", "edit"},
    {"person", "person"},
    {"lock", "lock"},
    {"table", "table_restaurant"},
    {"refresh", "refresh"},
    {"check", "check"},
    {"drop_down", "arrow_drop_down"},
    {"language", "language"},
    {"server", "dns"},
    {"photo", "image"},
    {"clear_photos", "delete_sweep"},
    {"sync", "cloud_download"},
};

// Pictures of the widgets themselves: the stepper's buttons and the check box.
const Glyph SINGLES[] = {
    {"stepper_add", "add_circle", 40, TEAL},
    {"stepper_remove", "remove_circle", 40, TEAL},
    {"stepper_add_white", "add_circle", 40, WHITE},
    {"stepper_remove_white", "remove_circle", 40, WHITE},
    {"check_on", "check_box", 32, TEAL},
    {"check_off", "check_box_outline_blank", 32, GREY},
    {"check_on_white", "check_box", 32, WHITE},
    {"check_off_white", "check_box_outline_blank", 32, WHITE},
    {"logo", "restaurant_menu", 96, WHITE},
};

// Dishes scattered faintly over the login background.
const char *const PATTERN[] = {"restaurant",   "local_cafe", "ramen_dining", "local_bar",
                               "lunch_dining", "rice_bowl",  "soup_kitchen", "bakery_dining",
                               "icecream",     "wine_bar"};

// State handed through the whole run. run fills the font members and the map before anything is
// drawn; family and raw come from the same font file, one for painting and one for asking which
// characters the file covers.
struct Context
{
    QString family;
    QRawFont raw;
    QHash<QString, char32_t> codepoints;
    QDir out;
    // Counts files that were committed, not attempts.
    int written = 0;
};

// Returns false, so that a caller can report and give up in one return statement.
bool fail(const QString &message)
{
    std::fprintf(stderr, "orvanta-icongen: %s\n", qPrintable(message));
    return false;
}

// Scans the text for name and number pairs instead of parsing the whole file, so anything else in
// it is skipped. A name that occurs twice keeps its last codepoint.
bool readCodepoints(const QString &path, QHash<QString, char32_t> &into)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read the codepoint map %1").arg(path));
    // The value is bare lowercase hex: "some_name": e001 gives 0xE001, while a value in quotes
    // does not match.
    static const QRegularExpression entry(QStringLiteral("\"([a-z0-9_]+)\"\\s*:\\s*([0-9a-f]+)"));
    const QString text = QString::fromUtf8(file.readAll());
    for (auto it = entry.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        into.insert(match.captured(1), char32_t(match.captured(2).toUInt(nullptr, 16)));
    }
    return !into.isEmpty() || fail(QStringLiteral("no codepoints in %1").arg(path));
}

// Sets text only on success. The map and the font are separate files and may disagree, so both are
// asked.
bool glyphText(Context &context, const QString &name, QString &text)
{
    const auto found = context.codepoints.constFind(name);
    if (found == context.codepoints.constEnd())
        return fail(QStringLiteral("the icon set has no glyph named %1").arg(name));
    // Without this check a character missing from the font would still be drawn, from a fallback
    // font or as an empty box.
    if (!context.raw.supportsCharacter(uint(*found)))
        return fail(QStringLiteral("the icon font lacks the glyph %1").arg(name));
    const char32_t codepoint = *found;
    // The length counts whole codepoints; one above U+FFFF becomes two QChars, which is why text
    // is a string and not a single character.
    text = QString::fromUcs4(&codepoint, 1);
    return true;
}

// The density only picks the folder here; the image must already have its final size. Density 240
// and asset "back" give _240/back.png below the output folder.
bool save(Context &context, int density, const QString &asset, const QImage &image)
{
    const QString folder = QStringLiteral("_%1").arg(density);
    if (!context.out.mkpath(folder))
        return fail(QStringLiteral("cannot make %1").arg(context.out.filePath(folder)));
    QSaveFile file(context.out.filePath(folder + QLatin1Char('/') + asset + u".png"));
    // The order matters: commit puts the finished file in place and is reached only after the PNG
    // was fully encoded. On an earlier failure the QSaveFile is dropped uncommitted and an
    // existing picture stays as it was.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return fail(QStringLiteral("cannot write %1").arg(file.fileName()));
    ++context.written;
    return true;
}

QImage renderGlyph(const Context &context, const QString &text, int pixels, QRgb colour)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so the background has to be cleared before
    // painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(context.family);
    // Font size equals picture edge, so the glyph's em square fills the picture.
    font.setPixelSize(pixels);
    // Hinting would bend the outlines to the pixel grid differently at each size.
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(colour));
    painter.drawText(QRect(0, 0, pixels, pixels), Qt::AlignCenter, text);
    return image;
}

// Looks the glyph up once and renders it afresh for each density instead of scaling one picture. A
// failure leaves the densities already written in place.
bool writeGlyph(Context &context, const Glyph &glyph)
{
    QString text;
    if (!glyphText(context, QString::fromLatin1(glyph.name), text))
        return false;
    for (const int density : DENSITIES) {
        // Multiply before dividing, as this is integer arithmetic: 32 units at 240 give 48 pixels,
        // whereas 240 / 160 alone would be cut to 1.
        const int pixels = glyph.units * density / 160;
        if (!save(context, density, QString::fromLatin1(glyph.asset),
                  renderGlyph(context, text, pixels, glyph.colour)))
            return false;
    }
    return true;
}

// The login background: a dark slate-to-teal gradient with a soft light at the top and the
// dishes of the pattern scattered faintly over it, the same layout at every density.
bool writeBackground(Context &context)
{
    // All names are resolved before the first picture is painted.
    QStringList glyphs;
    for (const char *name : PATTERN) {
        QString text;
        if (!glyphText(context, QString::fromLatin1(name), text))
            return false;
        glyphs << text;
    }
    const QSize units(1280, 800);
    for (const int density : DENSITIES) {
        // Stretched to the window anyway: beyond twice the reference the file only grows.
        const double scale = qMin(density, 320) / 160.0;
        // Gives 1280x800, 1920x1200 and, for both 320 and 400, 2560x1600. No clearing is needed
        // because the first gradient covers every pixel.
        QImage image(units * scale, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // From here on all coordinates are layout units, which keeps the layout equal at every
        // density.
        painter.scale(scale, scale);
        QLinearGradient base(0, 0, units.width() * 0.4, units.height());
        base.setColorAt(0, QColor(0x1E2B37));
        base.setColorAt(0.55, QColor(0x1F4E5A));
        base.setColorAt(1, QColor(0x218C86));
        painter.fillRect(QRect(QPoint(0, 0), units), base);
        // Centre (640, 224), radius 704. The light is translucent, so it must be painted after the
        // base gradient.
        QRadialGradient light(units.width() / 2.0, units.height() * 0.28, units.width() * 0.55);
        light.setColorAt(0, QColor(255, 255, 255, 46));
        light.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(QRect(QPoint(0, 0), units), light);

        QFont font(context.family);
        font.setPixelSize(44);
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 255, 15));
        const int step = 110;
        int index = 0;
        // Rows lie 110 / 1.2, about 91.7 units, apart. The loops run past the edges so that dishes
        // cut by the border are still drawn.
        for (int row = 0; row * step / 1.2 < units.height() + step; ++row) {
            // Odd rows move by half a step, 55 units, so the dishes are staggered.
            const int shift = (row % 2) * step / 2;
            for (int x = -step / 2 + shift; x < units.width() + step; x += step) {
                const int y = int(row * step / 1.2);
                // Save and restore undo the translation and rotation; otherwise they would add up
                // from dish to dish.
                painter.save();
                painter.translate(x, y);
                // Tilts between -20 and 20 degrees, computed rather than random so that every run
                // and density agree: index 0 gives -20, 3 gives 9, 6 gives -3.
                painter.rotate(((index * 37) % 41) - 20);
                painter.drawText(QRect(-32, -32, 64, 64), Qt::AlignCenter,
                                 glyphs.at(index % glyphs.size()));
                painter.restore();
                // Steps of 3 through ten glyphs visit 0, 3, 6, 9, 2, 5, 8, 1, 4, 7 before
                // repeating. A pattern length divisible by 3 would leave two thirds of the dishes
                // unused.
                index += 3;
            }
        }
        painter.end();
        if (!save(context, density, QStringLiteral("login_bg"), image))
            return false;
    }
    return true;
}

bool run(Context &context, const QString &fontPath, const QString &codepointPath)
{
    const int id = QFontDatabase::addApplicationFont(fontPath);
    if (id < 0)
        return fail(QStringLiteral("cannot load the icon font %1").arg(fontPath));
    context.family = QFontDatabase::applicationFontFamilies(id).value(0);
    // Loaded straight from the file, so its coverage answers are free of font fallback. The size
    // 24 has no effect on the pictures.
    context.raw = QRawFont(fontPath, 24);
    if (context.family.isEmpty() || !context.raw.isValid())
        return fail(QStringLiteral("the icon font %1 is unusable").arg(fontPath));
    if (!readCodepoints(codepointPath, context.codepoints))
        return false;
    for (const Pair &pair : PAIRS) {
        const Glyph light{pair.asset, pair.name, 32, WHITE};
        // Glyph keeps only a pointer, so this array must outlive the use of dark below.
        const QByteArray darkName = QByteArray(pair.asset) + "_dark";
        const Glyph dark{darkName.constData(), pair.name, 32, DARK};
        if (!writeGlyph(context, light) || !writeGlyph(context, dark))
            return false;
    }
    for (const Glyph &glyph : SINGLES) {
        if (!writeGlyph(context, glyph))
            return false;
    }
    return writeBackground(context);
}

} // namespace

int main(int argc, char *argv[])
{
    // Must exist before any font is loaded or text is painted.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Renders the interface pictures into the density folders."));
    parser.addHelpOption();
    const QCommandLineOption font(QStringLiteral("font"), QStringLiteral("The icon font (TTF)."),
                                  QStringLiteral("file"));
    const QCommandLineOption codepoints(QStringLiteral("codepoints"),
                                        QStringLiteral("The icon set's name-to-codepoint map."),
                                        QStringLiteral("file"));
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral("The assets folder that holds _160 ... _400."),
                                 QStringLiteral("folder"));
    parser.addOptions({font, codepoints, out});
    // Handles --help and unknown options itself by ending the process.
    parser.process(app);
    // Exit code 2 means wrong usage, 1 a failed run.
    if (!parser.isSet(font) || !parser.isSet(codepoints) || !parser.isSet(out)) {
        std::fprintf(stderr, "orvanta-icongen: --font, --codepoints and --out are needed\n");
        return 2;
    }
    Context context;
    context.out = QDir(parser.value(out));
    if (!context.out.mkpath(QStringLiteral("."))) {
        fail(QStringLiteral("cannot make %1").arg(parser.value(out)));
        return 1;
    }
    if (!run(context, parser.value(font), parser.value(codepoints)))
        return 1;
    // With the present tables a full run counts 272: 29 pairs times 8, 9 singles times 4, and 4
    // backgrounds.
    std::printf("orvanta-icongen: %d pictures in %s\n", context.written,
                qPrintable(context.out.absolutePath()));
    return 0;
}
