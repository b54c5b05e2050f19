#include "TourRegistry.h"
#include "app/Dialog.h"
#include "frame/MobileAlert.h"
#include "frame/ProgressText.h"
#include "frame/Toast.h"
#include "frame/ZembraView.h"

namespace {
/// A message as long as a server's longest answers, in the tour's language: the toast has to
/// wrap it within the window.
QString longMessage(const TourOptions &options)
{
    return options.locale == QLatin1String("en")
        ? QStringLiteral("The server could not take the order: table A01 is being settled at the "
                         "cashier's desk. Please ask the cashier and send it again in a moment.")
        : QStringLiteral("服务器暂时无法接收这张订单：桌台 A01 正在收银台结账，请向收银员确认后"
                         "稍等片刻再重新发送。");
}

} // namespace

QList<TourStep> NoticeSteps::steps()
{
    return {
        {QStringLiteral("toast"),
         [](TourContext &c) {
             if (!c.driver.waitPage(QStringLiteral("MainMenuView")))
                 return false;
             Dialog::alert(longMessage(c.options));
             return c.driver.waitFor([] { return Toast::getInstance()->phase() == Toast::Holding; })
                 || c.driver.fail(QStringLiteral("the toast did not show"));
         },
         [](TourContext &c) { return c.driver.waitToastGone(); }},
        {QStringLiteral("busy"),
         [](TourContext &c) {
             // What a screen shows while its request is on the way, held for the picture.
             auto *menu = c.driver.find<ZembraView>(QStringLiteral("MainMenuView"));
             if (!menu)
                 return c.driver.fail(QStringLiteral("no main menu"));
             menu->showProgress();
             c.driver.settle();
             return ProgressText::instance()->isShown()
                 || c.driver.fail(QStringLiteral("the busy indicator did not show"));
         },
         [](TourContext &c) {
             ProgressText::instance()->hide();
             return c.driver.waitIdle();
         }},
        {QStringLiteral("question"),
         [](TourContext &c) {
             return c.driver.tap(QStringLiteral("btnExit")) && (c.driver.waitFor([&] {
                        return c.driver.find(QStringLiteral("MobileAlert"));
                    }) || c.driver.fail(QStringLiteral("leaving the menu asked nothing")));
         },
         [](TourContext &c) {
             // The waiter stays: the tour ends on the menu it started the question from.
             return c.driver.tap(QStringLiteral("btnCancel")) && (c.driver.waitFor([] {
                        return MobileAlert::openDialogs().isEmpty();
                    }) || c.driver.fail(QStringLiteral("the question stayed open")));
         }},
    };
}
