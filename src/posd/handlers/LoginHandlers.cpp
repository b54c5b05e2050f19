// PdaLogin and PdaTokenLogin: a waiter number and password (or a token issued at an earlier
// login) give the waiter's record.

#include "HandlerContext.h"
#include "HandlerRegistry.h"
#include "PasswordHash.h"
#include "PosDatabase.h"
#include "PosQueries.h"
#include "PosStatement.h"
#include "ReplyBuilder.h"
#include "RequestView.h"
#include "WireRecords.h"
#include "handlers/Handlers.h"

namespace {
/// The protocol version this server speaks; a client that requires a newer one is refused.
constexpr int serverVersion = 119;

// Shared by three refusals in pdaLogin: an empty field, an unknown waiter code and a wrong
// password. The reply reads the same for each, so it does not tell which one was wrong.
const QString wrongCredentials = QStringLiteral("用户名或密码不正确");

// Stands in for the stored hash when no waiter has the given code, so that pdaLogin still has
// something to verify the password against.
const QString &decoyHash()
{
    return PasswordHash::decoy();
}

// Fails the reply itself when it returns false, so callers just return. With serverVersion 119, a
// required 119 passes and 120 is refused; a request whose server_version yields no number passes
// too.
bool versionSupported(const RequestView &request, ReplyBuilder &reply)
{
    const std::optional<int> required =
        RequestValue::toInt(request.attribute(QStringLiteral("server_version")));
    if (required && *required > serverVersion) {
        reply.fail(
            ReplyBuilder::BadRequest,
            QStringLiteral("服务器版本过低: 需要 %1, 当前 %2").arg(*required).arg(serverVersion));
        return false;
    }
    return true;
}

/// The waiter's payload; `password` is the one the waiter typed (the client compares later
/// entries with it), or absent when the waiter logged in by token.
AmfObject waiterObject(PosDatabase &db, int waiterId, const QString &typedPassword)
{
    const WireRecord &record = WireRecords::waiter();
    PosStatement row(db, record.select(QStringLiteral("WHERE w.id = ?")), {waiterId});
    if (!row.next())
        return {};
    AmfMembers members = record.members(row);
    Wire::setMember(members, QStringLiteral("password"), typedPassword);
    return record.object(members);
}

// Stores only the digest of the new token, so the returned text is the one copy the client can be
// given. Tokens from earlier logins stay valid until they expire.
QString issueToken(HandlerContext &context, int waiterId)
{
    const QDateTime now = PosQueries::now();
    // Expired rows are cleared here, at each password login. The strict comparison matches the >=
    // in pdaTokenLogin: a token expiring exactly now is kept and still accepted.
    context.db.exec(QStringLiteral("DELETE FROM login_token WHERE expires_at < ?"),
                    {Wire::dateTimeToStore(now)});
    const QString token = PasswordHash::makeToken();
    context.db.exec(QStringLiteral("INSERT INTO login_token (token_hash, waiter_id, created_at, "
                                   "expires_at) VALUES (?, ?, ?, ?)"),
                    {PasswordHash::tokenDigest(token), waiterId, Wire::dateTimeToStore(now),
                     Wire::dateTimeToStore(now.addSecs(context.config.tokenLifetimeSecs))});
    return token;
}

void pdaLogin(HandlerContext &context, ReplyBuilder &reply)
{
    if (!versionSupported(context.request, reply))
        return;
    const QString code = context.request.text(u"Waiter");
    const QString password = context.request.text(u"Password");
    if (code.isEmpty() || password.isEmpty()) {
        reply.fail(ReplyBuilder::WrongCredentials, wrongCredentials);
        return;
    }
    PosStatement row(context.db,
                     QStringLiteral("SELECT id, password_hash FROM res_waiter "
                                    "WHERE waiter_code = ?"),
                     {code});
    // Must run before any column is read; `known` then guards the read of the hash below.
    const bool known = row.next();
    // A result already held in the context is used as it is; otherwise the password is verified
    // here, for an unknown code as well.
    const bool matches = context.passwordMatches
        ? *context.passwordMatches
        : PasswordHash::verify(password, known ? row.text(1) : decoyHash());
    // Both are needed: a match against the decoy, or one taken from the context, logs nobody in
    // without a waiter row.
    if (!known || !matches) {
        reply.fail(ReplyBuilder::WrongCredentials, wrongCredentials);
        return;
    }
    const int waiterId = row.toInt(0);
    PosQueries::logInOn(context.db, context.device, waiterId, context.config.loginLifetimeSecs);
    reply.payload(QStringLiteral("Waiter"),
                  QVariant::fromValue(waiterObject(context.db, waiterId, password)));
    reply.text(QStringLiteral("Token"), issueToken(context, waiterId));
}

// Logs the device in as a password login does, but issues no new token and leaves expires_at
// alone. Once tokenLifetimeSecs have passed since the token was issued, the password is needed
// again.
void pdaTokenLogin(HandlerContext &context, ReplyBuilder &reply)
{
    if (!versionSupported(context.request, reply))
        return;
    const QString token = context.request.text(u"Token").trimmed();
    // An empty token skips the query and ends in the same invalid value as a token that is not
    // found or has expired.
    const QVariant waiterId = token.isEmpty()
        ? QVariant()
        : context.db.value(QStringLiteral("SELECT waiter_id FROM login_token "
                                          "WHERE token_hash = ? AND "
                                          "expires_at >= ?"),
                           {PasswordHash::tokenDigest(token), PosQueries::nowText()});
    if (!waiterId.isValid()) {
        reply.fail(ReplyBuilder::WrongCredentials, QStringLiteral("登录凭证无效或已过期"));
        return;
    }
    PosQueries::logInOn(context.db, context.device, waiterId.toInt(),
                        context.config.loginLifetimeSecs);
    reply.payload(QStringLiteral("Waiter"),
                  QVariant::fromValue(waiterObject(context.db, waiterId.toInt(), QString())));
}
} // namespace

namespace Handlers {
void registerLogin(HandlerRegistry &registry)
{
    using Rule = HandlerRegistry::WaiterRule;
    // Neither handler reads context.waiter: the waiter is worked out from the request's own
    // credentials.
    registry.add(QStringLiteral("PdaLogin"), pdaLogin, Rule::Credential);
    registry.add(QStringLiteral("PdaTokenLogin"), pdaTokenLogin, Rule::Credential);
}
} // namespace Handlers
