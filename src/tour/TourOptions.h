#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

/// The command line of orvanta-tour:
///   orvanta-tour --host HOST --port PORT --out DIR [--size WxH] [--locale zh_CN|en]
///                [--waiter CODE] [--password PW] [--until STEP] [--reply-timeout SECONDS]
struct TourOptions
{
    QString host;
    int port = 0;
    QString out;
    QSize size{1280, 800};
    QString locale = QStringLiteral("zh_CN");
    QString waiter = QStringLiteral("001");
    QString password = QStringLiteral("1234");
    QString until; ///< the last step to run; empty: every step
    int replyTimeoutMs = 0; ///< 0: the tablet's default deadline
    bool help = false;
    QString error;

    static TourOptions parse(const QStringList &arguments);
    static QString helpText();
};
