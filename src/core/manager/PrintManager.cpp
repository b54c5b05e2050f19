/*
 * Turns a register, a drawer request or a ready token list into a job for the receipt printer
 * queue. Table bills and the drawer pulse both go through print(), which filters out empty jobs,
 * while documents for the print host bypass that queue.
 */
#include "PrintManager.h"

#include "manager/LocalPrinterController.h"
#include "manager/PosPrinterController.h"
#include "manager/StaticManager.h"
#include "resmodel/PosTemplateModel.h"
#include "resmodel/ResRegisterModel.h"
#include "util/StringUtil.h"

void PrintManager::printTableDetail(const ResRegisterModel *resRegister)
{
    if (!resRegister)
        return;
    const PosTemplateModel *posTemplate =
        StaticManager::getPosTemplate(PosTemplateModel::TABLE_DETAIL);
    // The null test has to come first, because content is read through the pointer.
    if (!posTemplate || posTemplate->content.isEmpty())
        return;
    print(StringUtil::processPosTemplate(posTemplate->content,
                                         resRegister->getRegisterPrintObject(),
                                         resRegister->getItemsPrintObject()));
}

void PrintManager::setDrawerOpen()
{
    print(QStringList{QStringLiteral("DRAWER_OPEN")});
}

void PrintManager::print(const std::optional<QStringList> &job)
{
    if (!job || job->isEmpty())
        return;
    PosPrinterController::i()->print(*job);
}

void PrintManager::localPrint(const QDomDocument &document)
{
    LocalPrinterController::sendLocalPrint(document);
}
