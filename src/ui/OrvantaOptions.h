#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

/// The command line of the orvanta executable:
///   orvanta [--size WxH] [--fullscreen] [--host HOST] [--port PORT] [--reply-timeout SECONDS]
///           [--quit-after-first-paint]
/// --host and --port override the stored server address for this run only.
struct OrvantaOptions
{
    QSize size{1280, 800};
    bool fullscreen = false;
    QString host; ///< empty: the stored one
    int port = 0; ///< 0: the stored one
    int replyTimeoutMs = 0; ///< 0: ServiceControl's default deadline
    bool quitAfterFirstPaint = false;
    bool help = false;
    bool version = false;
    QString error; ///< set when the command line cannot be used

    /// Parses the arguments (the first is the program name).
    static OrvantaOptions parse(const QStringList &arguments);
    static QString helpText();
    /// "1280x800" (also with "X" or "*"); an invalid size for anything else.
    static QSize parseSize(const QString &text);
    /// The reply deadline of "--reply-timeout SECONDS" in milliseconds (0.1 to 600 s), or 0
    /// for a text that is not such a number.
    static int parseReplyTimeout(const QString &text);
    static constexpr const char *REPLY_TIMEOUT_ERROR =
        "--reply-timeout wants seconds from 0.1 to 600";
};
