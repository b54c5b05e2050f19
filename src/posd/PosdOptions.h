#pragma once

#include "PosdConfig.h"

#include <QString>
#include <QStringList>

/// The command line of orvanta-posd:
///   orvanta-posd [--listen HOST:PORT] [--db FILE] [--photos DIR] [--seed demo] [limits]
///   orvanta-posd [--db FILE] [--photos DIR] --seed demo --exit-after-seed
///   orvanta-posd [--db FILE] soldout add CODE… | remove CODE… | list
struct PosdOptions
{
    PosdConfig config;
    QString seed; ///< "demo" or empty
    bool exitAfterSeed = false; ///< seed the store, then end instead of listening
    QStringList command; ///< a subcommand with its arguments, e.g. {"soldout", "list"}
    bool help = false;
    bool version = false;
    QString error; ///< set when the command line cannot be used

    /// Parses the arguments (the first is the program name).
    static PosdOptions parse(const QStringList &arguments);
    static QString helpText();
    /// Reads "HOST:PORT", "[v6]:PORT" or ":PORT"; false for anything else.
    static bool parseListen(const QString &text, QHostAddress *host, quint16 *port);
};
