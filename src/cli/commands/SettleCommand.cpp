// settle WAITER ID MONEY PAYMENT_METHOD: settles a register in one payment (Balance).

#include "Arguments.h"
#include "CliContext.h"
#include "RequestRunner.h"
#include "Session.h"
#include "commands/Command.h"
#include "object/CheckOutTableObject.h"
#include "service/ServiceControl.h"

namespace Cli {

namespace {
// Settles one register with a single payment and reports the amount and the method. The arguments
// are checked before the login, so a typing mistake costs no request. The payment record can be
// created only with a waiter logged in; it is then filled from the arguments and sent by
// ServiceControl. Whether the amount covers the bill is left to the server.
const QString name = QStringLiteral("settle");

int run(Context &context, const QStringList &arguments)
{
    if (const QString wrong = Arguments::countError(
            arguments, 4, QStringLiteral("settle needs WAITER ID MONEY PAYMENT_METHOD"));
        !wrong.isEmpty())
        return context.usage(wrong, name);
    const QString registerId = arguments.at(1);
    // Blanks alone count as empty here, but the id is passed on as it was typed.
    if (registerId.trimmed().isEmpty())
        return context.usage(QStringLiteral("the register id is empty"), name);
    const std::optional<double> money = Arguments::number(arguments.at(2));
    // The empty case must be tested first, as *money may be read only when a number was parsed. An
    // amount of 0 is let through.
    if (!money || *money < 0)
        return context.usage(QStringLiteral("MONEY must be an amount of 0 or more"), name);
    // Trimmed before both the test and the sending, so " 1 " is sent as "1".
    const QString method = arguments.at(3).trimmed();
    if (method.isEmpty())
        return context.usage(QStringLiteral("PAYMENT_METHOD is empty"), name);

    // The plain login will do, since nothing below looks anything up in the catalogue.
    int status = Session::login(context, arguments.at(0));
    if (status != ExitCode::Success)
        return status;
    // Made after the login: the record carries the waiter and keeps its request number.
    std::optional<CheckOutTableObject> checkOut = CheckOutTableObject::create();
    if (!checkOut) {
        context.error(QStringLiteral("no waiter is logged in"));
        return ExitCode::Refused;
    }
    // These three fields come from the command line; the rest of the record stays as create() made
    // it.
    checkOut->registerId = registerId;
    checkOut->money = *money;
    checkOut->paymentMethodId = method;
    // The record is captured by reference and must stay in this frame until the request is done.
    // Its request number is read again for the JSON output.
    status = RequestRunner::run(context, [&](const RequestRunner::Done &done) {
        ServiceControl::i()->checkOutTable(*checkOut, done);
    });
    if (status != ExitCode::Success)
        return status;
    if (context.json()) {
        return context.printJson({
            {QStringLiteral("RegisterId"), registerId},
            {QStringLiteral("Money"), *money},
            {QStringLiteral("PaymentMethodId"), method},
            {QStringLiteral("RequestId"), checkOut->requestId},
        });
    }
    context.out() << "Settled register " << registerId << ": " << QString::number(*money)
                  << " paid by payment method " << method << '\n';
    context.out().flush();
    return ExitCode::Success;
}
} // namespace

const Command &settleCommand()
{
    // The same object is returned on each call, built at the first.
    static const Command command{
        name,
        QStringLiteral("WAITER ID MONEY PAYMENT_METHOD"),
        QStringLiteral("settle (check out) a register in one payment"),
        QStringLiteral("ID is a register id; MONEY the amount paid; PAYMENT_METHOD the "
                       "server's payment method\nid (the demo restaurant: 1 cash, 2 bank "
                       "card, 3 Alipay, 4 WeChat Pay). The server refuses\nan amount below "
                       "what is due, and more than is due unless the payment is cash."),
        QStringLiteral("echo 1234 | orvanta-cli settle 001 R000000000001 200 1"),
        run,
    };
    return command;
}

} // namespace Cli
