#pragma once

#include "PosdConfig.h"

#include <QString>
#include <QStringList>

/// The command line of orvanta-posd:
///   orvanta-posd [--listen HOST:PORT] [--db FILE] [--photos DIR] [--seed demo] [limits]
///   orvanta-posd [--db FILE] soldout add CODE… | remove CODE… | list
struct PosdOptions
{
    PosdConfig config;
    QString seed; ///< "demo" or empty
    QStringList command; ///< a subcommand with its arguments, e.g. {"soldout", "list"}
    bool help = false;
    QString error; ///< set when the command line cannot be used

    /// Parses the arguments (the first is the program name).
    static PosdOptions parse(const QStringList &arguments);
    static QString helpText();
    /// Reads "HOST:PORT", "[v6]:PORT" or ":PORT"; false for anything else.
    static bool parseListen(const QString &text, QHostAddress *host, quint16 *port);
};
