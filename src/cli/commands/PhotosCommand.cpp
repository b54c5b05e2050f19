// photos WAITER: fetches the product photos and thumbnails into the cache folder, as the login
// screen does with its check box ticked (ProductPhotoSync), and counts what is there.

#include "Arguments.h"
#include "CliContext.h"
#include "ProgressLine.h"
#include "RecordView.h"
#include "Session.h"
#include "TextTable.h"
#include "app/AppConfig.h"
#include "app/AppPaths.h"
#include "app/ModelLocator.h"
#include "commands/Command.h"
#include "model/ProductModel.h"
#include "service/ProductPhotoSync.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSet>

namespace Cli {

namespace {
const QString name = QStringLiteral("photos");
const QString inFlightOption = QStringLiteral("--in-flight");
constexpr int MAX_IN_FLIGHT = 64; // the server's connections per device

// The tally for one kind of picture. count() puts each code into exactly one of the three numbers,
// so they add up to the number of codes.
struct Count
{
    int fetched = 0; ///< written by this run
    int present = 0; ///< there before the run
    int missing = 0; ///< not there after it

    // The order matters for the table, whose header lists the same three after "kind"; in JSON the
    // names become the keys.
    RecordView::Fields fields() const
    {
        return {{QStringLiteral("fetched"), fetched},
                {QStringLiteral("present"), present},
                {QStringLiteral("missing"), missing}};
    }
};

/// The codes of the products that get pictures: with a code, enabled and bookable, as the
/// sync selects them; a code shared by several products names one file.
QStringList selectedCodes()
{
    QSet<QString> codes;
    for (const ProductModel *product : ModelLocator::i()->products()) {
        if (!product->code.isEmpty() && !product->is_disabled && product->web_bookable)
            codes.insert(product->code);
    }
    // A QSet has no fixed order; sorting gives the same list on every run.
    QStringList sorted(codes.cbegin(), codes.cend());
    sorted.sort();
    return sorted;
}

/// The codes whose picture file is in the folder; a code the sync passes over (its file
/// name would leave the folder) never is.
QSet<QString> filesIn(const QString &folder, const QStringList &codes)
{
    QSet<QString> present;
    for (const QString &code : codes) {
        // The code is checked before it becomes part of a path. The parts are joined without a
        // separator, so the folder must end in a slash: ".../photos/" and "2101" give
        // ".../photos/2101.jpg".
        if (ProductPhotoSync::isSafeCode(code)
            && QFileInfo::exists(folder + code + QStringLiteral(".jpg")))
            present.insert(code);
    }
    return present;
}

// Compares the folder listings from before and after the sync. With codes A, B, C, before {A} and
// after {A, B}, A is present, B fetched and C missing. Missing is tested first, so a picture that
// vanished during the run counts as missing although it was there before.
Count count(const QStringList &codes, const QSet<QString> &before, const QSet<QString> &after)
{
    Count result;
    for (const QString &code : codes) {
        if (!after.contains(code))
            ++result.missing;
        else if (before.contains(code))
            ++result.present;
        else
            ++result.fetched;
    }
    return result;
}

int run(Context &context, const QStringList &arguments)
{
    QString error;
    const std::optional<Arguments> parsed =
        Arguments::parse(arguments, {inFlightOption}, {}, &error);
    if (!parsed)
        return context.usage(error, name);
    if (const QString wrong =
            Arguments::countError(parsed->positional, 1, QStringLiteral("photos needs WAITER"));
        !wrong.isEmpty())
        return context.usage(wrong, name);
    int inFlight = ProductPhotoSync::IN_FLIGHT;
    if (parsed->has(inFlightOption)) {
        bool ok = false;
        inFlight = parsed->value(inFlightOption).toInt(&ok);
        // Both ends are allowed: 1 and 64 pass, 0 and 65 do not. Text that is no number, or one
        // too large for an int, leaves ok false.
        if (!ok || inFlight < 1 || inFlight > MAX_IN_FLIGHT)
            return context.usage(
                QStringLiteral("--in-flight needs a number from 1 to %1").arg(MAX_IN_FLIGHT), name);
    }
    // Checked before the login, so a machine without a cache folder fails without asking the
    // server anything.
    const QString cache = AppPaths::cacheFolder();
    if (cache.isEmpty()) {
        context.error(QStringLiteral("there is no cache folder for the photos"));
        return ExitCode::Usage;
    }
    // selectedCodes() reads the products from ModelLocator, so the catalogue has to be loaded
    // first.
    int status = Session::loginWithCatalogue(context, parsed->positional.first());
    if (status != ExitCode::Success)
        return status;

    // The folders the tablet's start-up sets, so the menu finds what is fetched here.
    const QString root = cache + QStringLiteral("/orvanta");
    AppConfig *config = AppConfig::i();
    // The trailing slashes are required, as filesIn() appends the file name directly.
    config->dishPhotoPath = root + QStringLiteral("/photos/");
    config->dishPhotoThumbPath = root + QStringLiteral("/thumbs/");
    const QStringList codes = selectedCodes();
    // Both listings must be taken before sync.start(); later, a picture fetched by this run would
    // count as present.
    const QSet<QString> photosBefore = filesIn(config->dishPhotoPath, codes);
    const QSet<QString> thumbsBefore = filesIn(config->dishPhotoThumbPath, codes);
    const QString mark = ProductPhotoSync::completeMarkPath();
    // Remembered now because a sync that gets through every product leaves the mark, and asking
    // afterwards would say that none had run.
    const bool syncing = !QFileInfo::exists(mark);
    // Only a notice: the run goes on, counts the pictures and still ends with Success.
    if (!syncing) {
        context.error(QStringLiteral("%1 says an earlier sync went through every product, so "
                                     "the sync fetches nothing: the tablet syncs again only "
                                     "after its settings screen cleared the pictures")
                          .arg(mark));
    }

    {
        // The order of these locals matters. The loop is the context object of the connections and
        // is destroyed first, which cuts them before the sync and the progress line used by the
        // lambda go away.
        ProgressLine progress(context);
        ProductPhotoSync sync;
        sync.setMaxInFlight(inFlight);
        QEventLoop loop;
        QObject::connect(
            &sync, &ProductPhotoSync::progress, &loop, [&progress, &sync](const QString &text) {
                // The thumbnail text carries no count of its own.
                progress.show(sync.isThumb() ? QStringLiteral("%1 %2/%3")
                                                   .arg(text, QString::number(sync.done()),
                                                        QString::number(sync.length()))
                                             : text);
            });
        // Finishing and giving up both just end the wait. Giving up does not change the exit
        // status; it shows as pictures counted missing.
        QObject::connect(&sync, &ProductPhotoSync::finished, &loop, &QEventLoop::quit);
        // A server that stops answering ends the sync; the count below says what came.
        QObject::connect(&sync, &ProductPhotoSync::gaveUp, &loop, &QEventLoop::quit);
        sync.start();
        // start() can be over before it returns, for instance when there is nothing to fetch.
        // quit() has no effect on a loop that is not yet running, so an unconditional exec() would
        // then wait forever.
        if (sync.isRunning())
            loop.exec();
    }

    const Count photos = count(codes, photosBefore, filesIn(config->dishPhotoPath, codes));
    const Count thumbs = count(codes, thumbsBefore, filesIn(config->dishPhotoThumbPath, codes));
    // "products" is the number of distinct codes, so two products sharing a code count once.
    // "synced" says that no mark stood in the way at the start, not that the sync got everything.
    if (context.json()) {
        return context.printJson({
            {QStringLiteral("folder"), root},
            {QStringLiteral("products"), qint64(codes.size())},
            {QStringLiteral("synced"), syncing},
            {QStringLiteral("photos"), RecordView::toJson(photos.fields())},
            {QStringLiteral("thumbnails"), RecordView::toJson(thumbs.fields())},
        });
    }
    QTextStream &out = context.out();
    out << "Pictures of " << codes.size() << " products in " << root << '\n';
    TextTable table({QStringLiteral("kind"), QStringLiteral("fetched"), QStringLiteral("present"),
                     QStringLiteral("missing")});
    // The leading "kind" cell is put in front of the three counts to match the four headers.
    table.addRow(RecordView::Fields{{QStringLiteral("kind"), QStringLiteral("photos")}}
                 + photos.fields());
    table.addRow(RecordView::Fields{{QStringLiteral("kind"), QStringLiteral("thumbnails")}}
                 + thumbs.fields());
    table.print(out, QStringLiteral("  "));
    out.flush();
    return ExitCode::Success;
}
} // namespace

// The help spells out the default of 16 as text while run() takes ProductPhotoSync::IN_FLIGHT, so
// a change of that constant must be repeated here.
const Command &photosCommand()
{
    static const Command command{
        name,
        QStringLiteral("[--in-flight N] WAITER"),
        QStringLiteral("fetch the product photos and thumbnails into the tablet's cache folder"),
        QStringLiteral(
            "As the login screen does when its photo box is ticked: one request per picture, "
            "every\nphoto before the first thumbnail, into orvanta/photos and orvanta/thumbs "
            "of the cache\nfolder; progress goes to stderr. --in-flight N sends up to N "
            "requests at once (default\n16; 1 fetches one picture after the other). A sync "
            "that went through every product\nleaves the mark orvanta/.complete, and with it "
            "there nothing is fetched (until the\ntablet's settings screen clears the "
            "pictures); a sync cut short fetches what is missing\nnext time. Then it counts, "
            "for the products with a code that are enabled and bookable,\nthe pictures "
            "fetched now, present before and missing (the server has none, or could\nnot be "
            "reached)."),
        QStringLiteral("echo 1234 | orvanta-cli photos 001"),
        run,
    };
    return command;
}

} // namespace Cli
