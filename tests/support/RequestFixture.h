#pragma once

#include "ScriptedPeer.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>


/// What the callbacks of one request operation saw.
struct Outcome
{
    int results = 0;
    QStringList failures;

    /// A result callback of any signature that counts its calls.
    auto done()
    {
        return [this](auto &&...) { ++results; };
    }
    /// A failure callback that records its texts.
    auto fail()
    {
        return [this](const QString &text) { failures.append(text); };
    }
};

/// One request operation called with the callbacks of an Outcome, for data tables.
struct Operation
{
    std::function<void(Outcome &)> call;
};
Q_DECLARE_METATYPE(Operation)

/// The setting of the request-family tests: a scripted POS server on 127.0.0.1 that AppConfig
/// points at, the clock fixed (so a fresh RequestId is REQUEST_ID), the toasts recorded, and
/// the waiter WAITER_CODE logged in. The user is logged out again when the fixture ends.
class RequestFixture final
{
public:
    static inline const QByteArray REQUEST_ID = "260102030405";
    static inline const QString WAITER_CODE = QStringLiteral("W01");

    RequestFixture();
    ~RequestFixture();
    RequestFixture(const RequestFixture &) = delete;
    RequestFixture &operator=(const RequestFixture &) = delete;

    /// Answers the next request with the document, calls the operation and waits until its
    /// request has ended. False when it did not end in time.
    bool run(const QByteArray &reply, const Operation &operation, Outcome &outcome);

    ScriptedPeer peer;
    FixedClock clock;
    ToastRecorder toasts;
};

/// The checks every request operation of a family must pass, for the rows of a data table
/// (a failed check ends the calling test function's checks, as QCOMPARE does):
/// - verifySent: against an empty success reply, the request is exactly `elements` of `type`,
///   the result callback runs once, the failure callback never, completion is announced once,
///   and the toasts are exactly `toasts`;
/// - verifyFailure: against a failure reply, its message is toasted and announced once, no
///   completion and no result follow, and the failure callback gets the message exactly when
///   `passesFailure`.
void verifySent(const Operation &operation, const QString &type, const QByteArray &elements,
                const QStringList &toasts = {});
void verifyFailure(const Operation &operation, bool passesFailure = true);

/// The exact bytes of a request of the type: envelope, the RequestId, the elements (each line
/// indented by two spaces and ended by "\n", as given), the end tag and the zero byte.
QByteArray expectedRequest(const QString &type, const QByteArray &elements,
                           const QByteArray &requestId = RequestFixture::REQUEST_ID);

using Members = QList<std::pair<QString, QVariant>>;
/// A decoded-object value (an anonymous AMF object of the members).
QVariant amfObject(const Members &members);
/// The payload text of a value: AMF 3, then base64.
QByteArray payloadOf(const QVariant &value);
/// A success reply holding the children, in order: each pair is an element name and its text.
QByteArray replyOf(const QList<std::pair<QByteArray, QByteArray>> &children);
/// A failure reply with the code and the message.
QByteArray failureReply(const QByteArray &message);
