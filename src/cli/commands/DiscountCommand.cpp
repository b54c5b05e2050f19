// discount WAITER ID RATIO BIAS: discounts a register (DiscountRegister) and shows its totals
// afterwards.

#include "Arguments.h"
#include "CliContext.h"
#include "RecordView.h"
#include "RegisterView.h"
#include "RequestRunner.h"
#include "Session.h"
#include "TextTable.h"
#include "commands/Command.h"
#include "resmodel/ResRegisterModel.h"
#include "service/ServiceControl.h"

namespace Cli {

namespace {
const QString name = QStringLiteral("discount");

int run(Context &context, const QStringList &arguments)
{
    if (const QString wrong = Arguments::countError(
            arguments, 4, QStringLiteral("discount needs WAITER ID RATIO BIAS"));
        !wrong.isEmpty())
        return context.usage(wrong, name);
    const QString registerId = arguments.at(1);
    // Session::registerDetail makes the same check, but it runs after the discount request; here
    // an empty id stops the command before anything is sent.
    if (registerId.trimmed().isEmpty())
        return context.usage(QStringLiteral("the register id is empty"), name);
    // What ratio and bias mean is the server's; the client passes any number through.
    const std::optional<double> ratio = Arguments::number(arguments.at(2));
    const std::optional<double> bias = Arguments::number(arguments.at(3));
    // Tests whether a number was parsed, not its value, so a bias of 0 is accepted. Like the
    // checks above, it comes before the password is read.
    if (!ratio || !bias)
        return context.usage(QStringLiteral("RATIO and BIAS must be numbers"), name);

    // A plain login is enough, because the register is addressed by its id and no table or product
    // is looked up in the catalogue.
    int status = Session::login(context, arguments.at(0));
    if (status != ExitCode::Success)
        return status;
    status = RequestRunner::run(context, [&](const RequestRunner::Done &done) {
        ServiceControl::i()->discountRegister(registerId, *ratio, *bias, done);
    });
    if (status != ExitCode::Success)
        return status;
    std::unique_ptr<ResRegisterModel> reg;
    // The discount's callback brings no data, so the totals need a second request. If this one
    // fails, its status is returned although the discount has already been accepted.
    status = Session::registerDetail(context, name, registerId, &reg);
    if (status != ExitCode::Success)
        return status;
    // Without a record the fields stay empty: the text output then has no totals lines, and the
    // JSON gives null.
    const RecordView::Fields totals = reg ? RegisterView::totals(reg.get()) : RecordView::Fields();
    if (context.json()) {
        return context.printJson({
            {QStringLiteral("RegisterId"), registerId},
            {QStringLiteral("DiscountRatio"), *ratio},
            {QStringLiteral("DiscountBias"), *bias},
            {QStringLiteral("totals"), reg ? QJsonValue(RecordView::toJson(totals)) : QJsonValue()},
        });
    }
    QTextStream &out = context.out();
    // QString::number keeps six significant digits by default, so a ratio of 12.345678 is shown as
    // 12.3457, while the JSON form carries the parsed double.
    out << "Discounted register " << registerId << ": ratio " << QString::number(*ratio)
        << ", bias " << QString::number(*bias) << '\n';
    TextTable::printFields(out, totals, QStringLiteral("  "));
    out.flush();
    return ExitCode::Success;
}
} // namespace

const Command &discountCommand()
{
    // By the formula in the help, an original price of 50 becomes 50 x 90 / 100 + 0 = 45 with "90
    // 0", and 50 again with "100 0".
    static const Command command{
        name,
        QStringLiteral("WAITER ID RATIO BIAS"),
        QStringLiteral("discount every line of a register by a ratio and a bias"),
        QStringLiteral("The reference server prices each line anew from its original price: "
                       "orig_price x RATIO\n/ 100 + BIAS per unit, so 90 0 is ten percent off "
                       "and 100 0 takes a discount back. The\nwaiter needs the discount right "
                       "(F03). The register's totals afterwards are printed."),
        QStringLiteral("echo 1234 | orvanta-cli discount 001 R000000000001 90 0"),
        run,
    };
    return command;
}

} // namespace Cli
