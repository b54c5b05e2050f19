/*
 * Splits an argument list by the option names a command declares, and offers checks for what is
 * left. parse collects the positional arguments, which a command can then pass to countError for
 * their number and to number for their values. Errors come back as text or as an empty optional,
 * not as exceptions.
 */
#include "Arguments.h"

#include <cmath>

namespace Cli {

std::optional<Arguments> Arguments::parse(const QStringList &arguments,
                                          const QStringList &valueOptions,
                                          const QStringList &flagOptions, QString *error)
{
    Arguments parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (optionsEnded || !argument.startsWith(QLatin1String("--"))) {
            parsed.positional.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Without "=" the index is -1, and left(-1) returns the whole argument as the name.
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = argument.left(equals);
        if (valueOptions.contains(name)) {
            if (equals >= 0) {
                parsed.m_values.insert(name, argument.mid(equals + 1));
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken as it is, even when it begins with "--". A repeated
                // option keeps its last value, since insert replaces.
                parsed.m_values.insert(name, arguments.at(++i));
            } else {
                *error = QStringLiteral("option %1 needs a value").arg(name);
                return std::nullopt;
            }
            parsed.m_given.insert(name);
        } else if (flagOptions.contains(name) && equals < 0) {
            // A flag written with "=" does not get here but ends in the unknown option error.
            parsed.m_given.insert(name);
        } else {
            *error = QStringLiteral("unknown option %1").arg(argument);
            return std::nullopt;
        }
    }
    return parsed;
}

QString Arguments::countError(const QStringList &arguments, qsizetype count, const QString &needs)
{
    if (arguments.size() > count) {
        const QString &extra = arguments.at(count);
        return extra.startsWith(QLatin1String("--"))
            ? QStringLiteral("unknown option %1").arg(extra)
            : QStringLiteral("unexpected argument %1").arg(extra);
    }
    return arguments.size() < count ? needs : QString();
}

std::optional<double> Arguments::number(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace Cli
