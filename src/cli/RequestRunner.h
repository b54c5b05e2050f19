#pragma once

#include <functional>

namespace Cli {

class Context;

/// Runs one request of ServiceControl to its end, on a local event loop, and turns its outcome
/// into an exit status. The server client reports failures in the toast (which the run prints
/// on the error stream); what the toast does not say is reported here.
class RequestRunner final
{
public:
    using Done = std::function<void()>;
    /// Sends exactly one request of ServiceControl and calls done from its result callback.
    using Start = std::function<void(const Done &done)>;

    /// Returns ExitCode::Success once done ran; NoConnection when no connection was made;
    /// NoAnswer when the request was sent and no reply came (the reply time limit passed, the
    /// connection broke, or the server closed it without replying); Refused for a failure
    /// reply, or a reply the request could not use (done never ran). The toast of a failure
    /// and the runner's explanation make one line.
    static int run(Context &context, const Start &start);

private:
    RequestRunner() = delete;
};

} // namespace Cli
