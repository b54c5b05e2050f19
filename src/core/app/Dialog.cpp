/*
 * Forwards each message to the one presenter held in a function-local static, and drops it while
 * none is installed.
 */
#include "Dialog.h"

namespace {
Dialog::Presenter &presenter()
{
    static Dialog::Presenter installed;
    return installed;
}
} // namespace

void Dialog::alert(const QString &message, QObject *)
{
    if (presenter())
        presenter()(message);
}

Dialog::Presenter Dialog::setPresenter(Presenter next)
{
    Presenter previous = std::move(presenter());
    presenter() = std::move(next);
    return previous;
}
