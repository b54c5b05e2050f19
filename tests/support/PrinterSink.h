#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>

/// A receipt printer on 127.0.0.1 (a free port): keeps the bytes of every connection once the
/// sender has closed it, in the order the connections ended.
class PrinterSink final : public QTcpServer
{
public:
    PrinterSink();

    /// Points the settings "printServerIP" and "printServerPort" at this printer.
    void configure() const;

    QList<QByteArray> received;

protected:
    void incomingConnection(qintptr descriptor) override;
};
