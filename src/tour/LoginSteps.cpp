/*
 * Walks from the empty login screen through the settings and a language change to a real login
 * with photo sync. The credentials are typed once for show and again before the login, because the
 * settings visits in between leave the login screen. The language change is undone by the second
 * function of its step, so the sync runs in the tour's own locale. The last two steps belong
 * together: photo-sync returns while the login is still going on, and after-login waits for it to
 * finish.
 */
#include "Orvanta.h"
#include "TourRegistry.h"
#include "component/LinkButton.h"
#include "component/MobileCheckBox.h"
#include "screens/ChoiceGroup.h"
#include "service/ServiceControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {
// The table number typed at login.
const QString bound = QStringLiteral("A01");

bool typeCredentials(TourContext &c)
{
    return c.driver.type(QStringLiteral("waiter_code"), c.options.waiter)
        && c.driver.type(QStringLiteral("password"), c.options.password)
        && c.driver.type(QStringLiteral("res_table_no"), bound);
}

QString chosenLocale(TourContext &c)
{
    // Without the group the result is empty, which the callers' comparison with a locale then
    // rejects.
    auto *choices = c.driver.find<ChoiceGroup>(QStringLiteral("rb"));
    return choices ? choices->value() : QString();
}

// The settings screen with a locale chosen, then saved: the login screen comes back in it.
bool chooseLocale(TourContext &c, const QString &locale)
{
    // Any locale but "en" taps rbZhCN; the comparison at the end still demands that the group's
    // value equals the locale asked for.
    const QString choice =
        locale == QLatin1String("en") ? QStringLiteral("rbEn") : QStringLiteral("rbZhCN");
    if (!c.driver.tap(QStringLiteral("btnSettings")) || !c.driver.waitPage(QStringLiteral("ConfigView"))
        || !c.driver.tap(choice))
        return false;
    return chosenLocale(c) == locale || c.driver.fail(choice + QStringLiteral(" not chosen"));
}

// Choosing alone does not leave the settings; this tap does, and it ends on the login screen.
bool saveSettings(TourContext &c)
{
    return c.driver.tap(QStringLiteral("btnSave")) && c.driver.waitPage(QStringLiteral("LoginView"));
}

bool loginShowsEnglish(TourContext &c)
{
    auto *button = c.driver.find<LinkButton>(QStringLiteral("btnLogin"));
    if (!button)
        return c.driver.fail(QStringLiteral("no login button"));
    for (const QChar ch : button->label()) {
        // A single character from 0x3400 up fails the label: "L" is 0x4C and passes, "登" is 0x767B
        // and does not.
        if (ch.unicode() >= 0x3400)
            return c.driver.fail(
                QStringLiteral("the login button still reads \"%1\"").arg(button->label()));
    }
    return true;
}
} // namespace

QList<TourStep> LoginSteps::steps()
{
    return {
        {QStringLiteral("login"),
         [](TourContext &c) {
             if (!c.driver.waitPage(QStringLiteral("LoginView")))
                 return false;
             // Checked before anything is typed, so text left over from an earlier session shows
             // up here.
             auto *code = c.driver.find<QLineEdit>(QStringLiteral("waiter_code"));
             return (code && code->text().isEmpty())
                 || c.driver.fail(QStringLiteral("the waiter field is not empty"));
         },
         {}},
        {QStringLiteral("login-typed"), [](TourContext &c) { return typeCredentials(c); }, {}},
        {QStringLiteral("settings"),
         [](TourContext &c) {
             return c.driver.tap(QStringLiteral("btnSettings"))
                 && c.driver.waitPage(QStringLiteral("ConfigView"));
         },
         {}},
        {QStringLiteral("settings-en"),
         [](TourContext &c) {
             if (!c.driver.tap(QStringLiteral("rbEn")))
                 return false;
             // Only chosen so far; the next step saves it.
             return chosenLocale(c) == QLatin1String("en")
                 || c.driver.fail(QStringLiteral("English is not chosen"));
         },
         {}},
        {QStringLiteral("login-en"),
         [](TourContext &c) { return saveSettings(c) && loginShowsEnglish(c); },
         // The steps after this one show the locale the tour started in.
         [](TourContext &c) { return chooseLocale(c, c.options.locale) && saveSettings(c); }},
        {QStringLiteral("photo-sync"),
         [](TourContext &c) {
             auto *photos = c.driver.find<MobileCheckBox>(QStringLiteral("checkImage"));
             if (!photos)
                 return c.driver.fail(QStringLiteral("no photo check box"));
             // A tap toggles the box, so one that is already ticked must be left alone.
             if (!photos->selected() && !c.driver.tap(QStringLiteral("checkImage")))
                 return false;
             if (!typeCredentials(c))
                 return false;
             // Counted before the tap, so that a toast beyond this number belongs to this login
             // attempt.
             const qsizetype toasts = c.driver.toasts().size();
             if (!c.driver.tap(QStringLiteral("btnLogin")))
                 return false;
             // The picture is taken while the sync runs, some photos in (or at the last one of
             // a small menu).
             const bool syncing = c.driver.waitFor([&] {
                 // A refused login or an unreachable server says so in a toast: stop there.
                 if (c.driver.toasts().size() > toasts
                     && c.driver.topPage() == QLatin1String("LoginView")
                     && ServiceControl::i()->requestsInFlight() == 0
                     && c.driver.find(QStringLiteral("loginBox")))
                     return true;
                 auto *progress = c.driver.find<QLabel>(QStringLiteral("txtLoad"));
                 if (!progress || c.driver.find(QStringLiteral("loginBox")))
                     return false;
                 // Static, because the wait evaluates this function repeatedly and the pattern
                 // need be compiled only once.
                 static const QRegularExpression count(QStringLiteral("(\\d+)/(\\d+)"));
                 const QRegularExpressionMatch m = count.match(progress->text());
                 // With 200 photos "11/200" keeps waiting and "12/200" ends the wait; with 5
                 // photos the smaller limit applies and "5/5" ends it.
                 return m.hasMatch() && m.captured(1).toInt() >= qMin(12, m.captured(2).toInt());
             });
             // The wait also ends with true for a refused login. The login box still being there
             // tells that case from a running sync.
             if (!syncing || c.driver.find(QStringLiteral("loginBox"))) {
                 // Only a toast that came after the tap is quoted; an older one would mislead.
                 const QString said = c.driver.toasts().size() > toasts
                     ? QStringLiteral(" (the application said \"%1\")")
                           .arg(c.driver.toasts().last())
                     : QString();
                 return c.driver.fail(QStringLiteral("the photo sync did not show its progress")
                                      + said);
             }
             c.driver.settle(0);
             return true;
         },
         {}},
        {QStringLiteral("after-login"),
         [](TourContext &c) {
             // Any page but the login screen will do. The long limit leaves time for the rest of
             // the photos.
             if (!c.driver.waitFor([&] { return c.driver.topPage() != QLatin1String("LoginView"); },
                                   60000))
                 return c.driver.fail(QStringLiteral("still on the login screen"));
             // The result is not looked at: the step's outcome rests on the idle wait below.
             c.driver.waitToastGone();
             return c.driver.waitIdle();
         },
         {}},
    };
}
