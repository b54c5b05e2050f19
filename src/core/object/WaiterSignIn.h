#pragma once

#include <QString>

class QObject;
class ServiceControl;
#include <functional>

/// A waiter's code and password checked again by the POS server before a protected step (the
/// table picker's sign-in, the password box): a full login request (ServiceControl::doLogin,
/// so the waiter who signs in becomes the logged-in waiter), whose failure tells a refusal
/// from a connection failure. A server that could not be reached, or sent no answer, has
/// not said that the password is wrong, so the waiter is not told so either: the request
/// layer's own toast ("无法连接服务器!") is all that shows, and the password typed stays.
///
/// The callbacks belong to the owner given (ServiceControl::ownedBy): they are skipped once it
/// is gone.
class WaiterSignIn final
{
public:
    using Callback = std::function<void()>;

    /// Sends the texts as they are through the server client, for the owner. onAccepted runs
    /// when the server accepts them; onRefused when it answered with a refusal (after the
    /// request layer's toast of the server's words). Neither runs when the request failed
    /// without an answer.
    static void send(ServiceControl *server, QObject *owner, const QString &waiterCode,
                     const QString &password, const Callback &onAccepted,
                     const Callback &onRefused);

private:
    WaiterSignIn() = delete;
};
