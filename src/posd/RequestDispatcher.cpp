/*
 * Carries a request from its bytes to a finished outcome. The static parse step needs no store, so
 * a caller can inspect the request before passing the result to handle, which looks up the handler
 * entry, checks the waiter and runs the handler inside a transaction. Problems are gathered in two
 * places, the reply and the database's error state, and both are consulted before committing. Each
 * path ends by copying the reply into the outcome.
 */
#include "RequestDispatcher.h"

#include "HandlerContext.h"
#include "PosDatabase.h"
#include "PosLog.h"
#include "PosQueries.h"
#include "PosTransaction.h"
#include "ReplyBuilder.h"
#include "RequestView.h"

namespace {
// Takes the outcome by value, so a type and waiter already filled in survive; the code stays empty
// unless the reply failed.
RequestOutcome finish(RequestOutcome outcome, const ReplyBuilder &reply)
{
    outcome.code = reply.resultCode();
    outcome.message = reply.resultMessage();
    outcome.reply = reply.toXml();
    return outcome;
}

const QString internalError = QStringLiteral("服务器内部错误");
} // namespace

RequestDispatcher::RequestDispatcher(PosDatabase &db, const PosdConfig &config,
                                     HandlerRegistry registry)
    : m_db(db), m_config(config), m_registry(std::move(registry))
{
}

RequestDispatcher::Parsed RequestDispatcher::parse(const QByteArray &document)
{
    Parsed parsed;
    parsed.request = RequestView::parse(document, &parsed.error);
    return parsed;
}

RequestOutcome RequestDispatcher::handle(const Parsed &parsed, const QString &device,
                                         std::optional<bool> passwordMatches)
{
    RequestOutcome outcome;
    const std::optional<RequestView> &request = parsed.request;
    // Answered before the store is touched; type and waiter stay empty in the outcome.
    if (!request) {
        ReplyBuilder reply;
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("请求格式错误: ") + parsed.error);
        return finish(outcome, reply);
    }
    outcome.type = request->type();
    outcome.waiter = request->text(u"Waiter");
    ReplyBuilder reply(outcome.type);

    const HandlerRegistry::Entry *entry = m_registry.find(outcome.type);
    if (!entry) {
        reply.fail(ReplyBuilder::BadRequest,
                   QStringLiteral("未知的请求类型: %1").arg(outcome.type));
        return finish(outcome, reply);
    }

    // The error state is shared by all users of the database object; a leftover error would make
    // this request fail below.
    m_db.clearError();
    PosTransaction transaction(m_db);
    HandlerContext context{m_db, *request, m_config, device, std::nullopt, passwordMatches};
    if (transaction.isActive()) {
        // Presence, not content: where the waiter is not required, an empty Waiter element is
        // still looked up, while an absent one skips the check.
        const bool sent = request->has(u"Waiter");
        if (entry->waiterRule == HandlerRegistry::WaiterRule::Required
            && outcome.waiter.isEmpty()) {
            reply.fail(ReplyBuilder::BadRequest, QStringLiteral("缺少服务员号"));
        } else if (entry->waiterRule != HandlerRegistry::WaiterRule::Credential && sent) {
            context.waiter = PosQueries::findWaiter(m_db, outcome.waiter);
            if (!context.waiter && !m_db.hasError()) {
                reply.fail(ReplyBuilder::WrongCredentials,
                           QStringLiteral("服务员不存在: %1").arg(outcome.waiter));
            } else if (context.waiter && !PosQueries::loggedInOn(m_db, device, context.waiter->id)
                       && !m_db.hasError()) {
                // A request names only a waiter number: without this any device that reaches
                // the port could order, reverse, discount and settle as any waiter.
                reply.fail(ReplyBuilder::WrongCredentials,
                           QStringLiteral("服务员 %1 未在此设备登录").arg(outcome.waiter));
            }
        }
        // A failed lookup leaves the reply untouched, so both states must be clear before the
        // handler runs.
        if (!reply.failed() && !m_db.hasError())
            entry->handler(context, reply);
    }

    // Tested first, so a database error overrides whatever the handler replied; its detail goes to
    // the log and the client gets only the general text.
    if (m_db.hasError()) {
        PosLog::info(QStringLiteral("%1: database error: %2").arg(outcome.type, m_db.error()));
        transaction.rollback();
        reply.fail(ReplyBuilder::ServerError, internalError);
    } else if (reply.failed()) {
        transaction.rollback();
    } else if (!transaction.commit()) {
        PosLog::info(QStringLiteral("%1: commit failed: %2").arg(outcome.type, m_db.error()));
        reply.fail(ReplyBuilder::ServerError, internalError);
    }
    m_db.clearError();
    return finish(outcome, reply);
}

RequestOutcome RequestDispatcher::refuse(const QString &code, const QString &message)
{
    // Built without a request type; RequestQueue fills in the type where it knows it.
    ReplyBuilder reply;
    reply.fail(code, message);
    RequestOutcome outcome;
    return finish(outcome, reply);
}

RequestOutcome RequestDispatcher::busy()
{
    return refuse(QString::fromLatin1(ReplyBuilder::Busy),
                  QStringLiteral("服务器繁忙，请稍后再试"));
}
