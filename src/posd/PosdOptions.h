#pragma once

#include "PosdConfig.h"

#include <QString>
#include <QStringList>

/// The command line of orvanta-posd:
///   orvanta-posd [--listen HOST:PORT] [--db FILE] [--photos DIR] [--seed SEED] [limits]
///   orvanta-posd [--db FILE] [--photos DIR] --seed SEED --exit-after-seed
/// where SEED is "demo" or "synthetic:N"
///   orvanta-posd [--db FILE] soldout add CODE… | remove CODE… | list
struct PosdOptions
{
    PosdConfig config;
    QString seed; ///< "demo", "synthetic:N" or empty
    int syntheticDishes = 0; ///< the N of "synthetic:N", else 0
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
