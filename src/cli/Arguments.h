#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace Cli {

/// A command's arguments split into options and positional arguments. Options begin with
/// "--"; an option that takes a value takes the next argument or the text after "=";
/// "--" ends the options. Anything else is positional, in order.
class Arguments final
{
public:
    /// Nothing, with an error text, for an unknown option or a value option without value.
    static std::optional<Arguments> parse(const QStringList &arguments,
                                          const QStringList &valueOptions,
                                          const QStringList &flagOptions, QString *error);

    /// The usage error of a command that takes exactly `count` arguments, empty when they fit:
    /// "unexpected argument X" for the first one too many (an option the command does not
    /// know among them), else `needs` ("bill needs WAITER TABLE").
    static QString countError(const QStringList &arguments, qsizetype count, const QString &needs);

    /// The text as a finite number (blanks around it allowed); nothing for anything else.
    static std::optional<double> number(const QString &text);

    QStringList positional;

    bool has(const QString &option) const { return m_given.contains(option); }
    QString value(const QString &option, const QString &fallback = QString()) const
    {
        return m_values.value(option, fallback);
    }

private:
    QSet<QString> m_given;
    QHash<QString, QString> m_values;
};

} // namespace Cli
