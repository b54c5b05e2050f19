#pragma once

#include <QTextStream>

namespace Cli {

/// The exit status of a run.
enum ExitCode : int {
    Success = 0,
    /// The server refused the request (its ResultMessage is on the error stream), sent a reply
    /// the client could not use, or the waiter lacks the right the command needs.
    Refused = 1,
    /// The command line (or standard input) cannot be used, or names something the catalogue
    /// does not offer.
    Usage = 2,
    /// No connection to the server (none in time, refused): the request never reached it;
    /// or the receipt printer did not take a print job within the time limit.
    NoConnection = 3,
    /// The request was sent but no reply came (none within --timeout, the connection broke,
    /// or the server closed it without a reply): the server may have carried it out, so a
    /// script must look before it sends it again.
    NoAnswer = 4,
};

/// Where a run reads and writes: the program's standard streams, or buffers of a test. The
/// streams stay owned by the caller and must outlive the run.
struct Streams
{
    QTextStream &out;
    QTextStream &err;
    QTextStream &in;
    /// The descriptor behind `in` when that may be a terminal (echo is then turned off while
    /// the password is read); -1 when there is none.
    int inputFd = -1;
    /// The descriptor behind `err` when that may be a terminal (a progress line is then
    /// rewritten in place); -1 when there is none.
    int errorFd = -1;
};

} // namespace Cli
