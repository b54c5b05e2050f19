// The print requests: a register's detail bill (template of message type 7) or its balance bill
// (message type 8), either as the print lines of the ESC/POS printer ("…Info", one PrintLine per
// token of the job, "\n" included) or as one document for the print host ("…XML": the template,
// the bill's values and its lines as the rows of Table01; the tablet adds the Key).

#include "HandlerContext.h"
#include "HandlerRegistry.h"
#include "PosDatabase.h"
#include "RegisterPrint.h"
#include "ReplyBuilder.h"
#include "RequestView.h"
#include "handlers/Handlers.h"
#include "util/PosTemplate.h"

#include <QXmlStreamWriter>

namespace {
const QString drawerOpen = QStringLiteral("DRAWER_OPEN");

/// The register's bill with the template of that kind; fails the reply when either is missing.
std::optional<RegisterPrint> readBill(HandlerContext &context, ReplyBuilder &reply, int msgType,
                                      QString *templateText)
{
    std::optional<RegisterPrint> print = RegisterPrint::read(context, reply);
    if (!print)
        return std::nullopt;
    *templateText = RegisterPrint::findTemplate(context.db, msgType);
    if (templateText->isNull()) {
        if (!context.db.hasError())
            reply.fail(ReplyBuilder::NotFound,
                       QStringLiteral("没有可用的打印模板 (类型 %1)").arg(msgType));
        return std::nullopt;
    }
    if (msgType == RegisterPrint::TABLE_BALANCE_BILL) {
        print->variables.insert(QStringLiteral("balance_no"),
                                context.request.text(u"BalanceNo").trimmed());
        print->variables.insert(QStringLiteral("ar_no"), context.request.text(u"ArNo").trimmed());
    }
    return print;
}

void printLines(HandlerContext &context, ReplyBuilder &reply, int msgType)
{
    QString templateText;
    const std::optional<RegisterPrint> print = readBill(context, reply, msgType, &templateText);
    if (!print)
        return;
    const std::optional<QStringList> job =
        PosTemplate::processPosTemplate(templateText, print->variables, print->items);
    if (!job) {
        reply.fail(ReplyBuilder::Conflict, QStringLiteral("打印模板过大 (类型 %1)").arg(msgType));
        return;
    }
    // The tablet opens the drawer itself once a balance bill is printed; a drawer command of
    // the template would open it a second time, so it goes, with the line it stood on.
    const bool keepDrawer = msgType != RegisterPrint::TABLE_BALANCE_BILL;
    for (qsizetype index = 0; index < job->size(); ++index) {
        if (!keepDrawer && job->at(index) == drawerOpen) {
            if (index + 1 < job->size() && job->at(index + 1) == QLatin1String("\n"))
                ++index;
            continue;
        }
        reply.text(QStringLiteral("PrintLine"), job->at(index));
    }
}

void writeValues(QXmlStreamWriter &writer, const QString &name, const PosVariables &values)
{
    writer.writeStartElement(name);
    for (const auto &[field, value] : values.fields())
        writer.writeTextElement(field, value);
    writer.writeEndElement();
}

void printDocument(HandlerContext &context, ReplyBuilder &reply, int msgType)
{
    QString templateText;
    const std::optional<RegisterPrint> print = readBill(context, reply, msgType, &templateText);
    if (!print)
        return;
    QString document;
    QXmlStreamWriter writer(&document);
    writer.writeStartElement(QStringLiteral("PosPrint"));
    writer.writeTextElement(QStringLiteral("MsgType"), QString::number(msgType));
    writer.writeTextElement(QStringLiteral("Template"), templateText);
    writeValues(writer, QStringLiteral("Bill"), print->variables);
    writer.writeStartElement(QStringLiteral("Table01"));
    for (const PosVariables &item : print->items)
        writeValues(writer, QStringLiteral("Row"), item);
    writer.writeEndElement();
    writer.writeEndElement();
    reply.text(QStringLiteral("PrintXML"), document);
}

void detailInfo(HandlerContext &context, ReplyBuilder &reply)
{
    printLines(context, reply, RegisterPrint::TABLE_DETAIL);
}

void balanceInfo(HandlerContext &context, ReplyBuilder &reply)
{
    printLines(context, reply, RegisterPrint::TABLE_BALANCE_BILL);
}

void detailXml(HandlerContext &context, ReplyBuilder &reply)
{
    printDocument(context, reply, RegisterPrint::TABLE_DETAIL);
}

void balanceXml(HandlerContext &context, ReplyBuilder &reply)
{
    printDocument(context, reply, RegisterPrint::TABLE_BALANCE_BILL);
}
} // namespace

namespace Handlers {
void registerPrinting(HandlerRegistry &registry)
{
    registry.add(QStringLiteral("GetPrintRegisterDetailInfo"), detailInfo);
    registry.add(QStringLiteral("GetPrintRegisterDetailXML"), detailXml);
    registry.add(QStringLiteral("GetPrintRegisterBalanceInfo"), balanceInfo);
    registry.add(QStringLiteral("GetPrintRegisterBalanceXML"), balanceXml);
}
} // namespace Handlers
