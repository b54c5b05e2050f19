#pragma once

// The tablet after a waiter has logged in on the login screen against a server on 127.0.0.1:
// the catalogue loaded, no photos fetched, the page after login on top. Header-only.

#include "Tablet.h"
#include "component/MobileCheckBox.h"
#include "frame/Navigator.h"
#include "frame/ViewControl.h"
#include "frame/ZembraView.h"

#include <QTest>

namespace SignedIn {
constexpr int replyTimeout = 20000;

/// Logs the waiter in on the tablet's login screen; false (with the reason in the driver) when
/// the page after login does not come.
inline bool logIn(Tablet &tablet, const QString &waiter = QStringLiteral("001"),
                  const QString &password = QStringLiteral("1234"))
{
    TourDriver &driver = *tablet.driver;
    if (auto *photos = driver.find<MobileCheckBox>(QStringLiteral("checkImage"));
        photos && photos->selected())
        driver.tap(QStringLiteral("checkImage"));
    if (!driver.type(QStringLiteral("waiter_code"), waiter)
        || !driver.type(QStringLiteral("password"), password)
        || !driver.tap(QStringLiteral("btnLogin")))
        return false;
    if (!driver.waitFor([&] { return tablet.topPage() != QLatin1String("LoginView"); },
                        replyTimeout))
        return driver.fail(QStringLiteral("no page after login"));
    return driver.waitIdle(replyTimeout) && driver.waitToastGone();
}

/// Points the tablet at the server on 127.0.0.1:port and logs waiter 001 in, then forgets the
/// toasts the login showed; a login that fails fails the test.
inline void signIn(Tablet &tablet, quint16 port)
{
    tablet.useServer(port);
    QVERIFY2(logIn(tablet), qPrintable(tablet.driver->why()));
    tablet.toasts.clear();
}

/// The page on top of the tablet's stack, over which the pop-ups open.
inline ZembraView *topPage(Tablet &)
{
    Navigator *stack = ViewControl::i()->navigator();
    return stack ? stack->activeView() : nullptr;
}
} // namespace SignedIn
