/*
 * Follows a print job from a register and a template to the bytes a printer receives. The helpers
 * build the register by encoding and decoding it like a server reply, and put templates into the
 * shared ModelLocator. PrintManager turns these into a job, PosPrinterController holds it, and a
 * PrinterSink records what arrives. Both singletons outlive a single test, so init and cleanup run
 * around each one to keep jobs, templates and settings from reaching the next.
 */
#include "PrinterSink.h"
#include "TempAppFolders.h"
#include "amf/AmfWriter.h"
#include "app/ModelLocator.h"
#include "manager/PosPrinterController.h"
#include "manager/PrintManager.h"
#include "model/ArrayCollection.h"
#include "resmodel/PosSiteModel.h"
#include "resmodel/PosTemplateModel.h"
#include "resmodel/ResRegisterModel.h"
#include "service/PosReply.h"
#include "util/CloneUtil.h"

#include <QTest>
#include <memory>
#include <optional>

namespace {
using Members = QList<std::pair<QString, QVariant>>;

QVariant object(const Members &members)
{
    return QVariant::fromValue(AmfObject::dynamicObject(members));
}

/// A register as the server sends it, with its bill number and two open lines.
std::unique_ptr<ResRegisterModel> serverRegister()
{
    const QVariantList lines{
        object({{u"id"_qs, u"L1"_qs}, {u"name"_qs, u"Soup"_qs}, {u"quantity"_qs, 2.0}}),
        object({{u"id"_qs, u"L2"_qs}, {u"name"_qs, u"Rice"_qs}, {u"quantity"_qs, 1.0}}),
    };
    const QVariant sent =
        object({{u"register_no"_qs, u"B7"_qs}, {u"product_bill_items"_qs, lines}});
    // The value goes through AMF and base64 and back, so the model is filled from decoded objects
    // and not from those built above.
    const QVariant decoded =
        PosReply::decodePayload(QString::fromLatin1(AmfWriter::write(sent).toBase64())).value;
    return std::unique_ptr<ResRegisterModel>(CloneUtil::convertObject<ResRegisterModel>(decoded));
}

PosTemplateModel *posTemplate(int kind, const QString &content)
{
    auto *made = new PosTemplateModel;
    made->pos_site_id = 3;
    made->msg_type = kind;
    made->content = content;
    return made;
}

// The site id has to match the pos_site_id set by posTemplate. A new list replaces the one before,
// so an empty call clears the templates.
void useTemplates(const QList<PosTemplateModel *> &templates)
{
    auto *site = new PosSiteModel;
    site->id = 3;
    ModelLocator::i()->setPos(site);
    ArrayCollection *list = ArrayCollection::fromObjects(templates);
    // The list becomes the parent of the templates, so deleting it deletes them too.
    for (PosTemplateModel *member : templates)
        member->setParent(list);
    ModelLocator::i()->setPosTemplates(list);
}

// A job may be current or still queued, so both places have to be empty.
bool printerIdle()
{
    const PosPrinterController *printer = PosPrinterController::i();
    return !printer->currentContent() && printer->queue().isEmpty();
}

const QByteArray BIG_ON("\x1c\x21\x0c\x1b\x21\x38", 6);
// The length is spelled out because the first zero byte would otherwise end the array after two
// bytes.
const QByteArray BIG_OFF("\x1c\x21\x00\x1b\x21\x00", 6);
const QByteArray CUT("\x1d\x56\x01", 3);
const QByteArray DRAWER("\x10\x14\x01\x00\x02", 5);
} // namespace

class TestPrintManager : public QObject
{
    Q_OBJECT
private:
    std::optional<TempAppFolders> m_folders;

private Q_SLOTS:
    void init()
    {
        m_folders.emplace(); // a settings store of its own: no printer address leaks
        QVERIFY(m_folders->isValid());
    }

    void cleanup()
    {
        // Waiting comes first: a job still under way belongs to the finished test and would
        // otherwise meet changed templates and removed settings.
        QTRY_VERIFY(printerIdle());
        useTemplates({});
        m_folders.reset();
    }

    void printsTheTableBillFromItsTemplate()
    {
        PrinterSink printer;
        printer.configure();
        // The other kind comes first in the list, so simply taking the first template would print
        // the wrong text.
        useTemplates({posTemplate(PosTemplateModel::TABLE_BALANCE_BILL, u"balance"_qs),
                      posTemplate(PosTemplateModel::TABLE_DETAIL,
                                  u"<big>{bill_no}</big>\n<ItemsLoop>\n{product_name} "
                                  "x{quantity}\n</ItemsLoop>\nEOF"_qs)});
        const auto resRegister = serverRegister();
        PrintManager::printTableDetail(resRegister.get());
        QTRY_COMPARE(printer.received.size(), 1);
        // The big tags become control bytes around the register number, each line break token
        // becomes a newline, and EOF becomes the cut, followed by the newline of its own line.
        QCOMPARE(printer.received.at(0),
                 BIG_ON + "B7" + BIG_OFF + "\nSoup x2\nRice x1\n" + CUT + "\n");
    }

    void printsNothingWithoutATemplate_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("content");
        QTest::newRow("only a template of another kind")
            << PosTemplateModel::TABLE_BALANCE_BILL << u"balance"_qs;
        QTest::newRow("table bill template without content")
            << PosTemplateModel::TABLE_DETAIL << QString();
    }

    void printsNothingWithoutATemplate()
    {
        QFETCH(int, kind);
        QFETCH(QString, content);
        PrinterSink printer;
        printer.configure();
        useTemplates({posTemplate(kind, content)});
        const auto resRegister = serverRegister();
        PrintManager::printTableDetail(resRegister.get());
        PrintManager::printTableDetail(nullptr);
        // A job handed in is delivered at once, so nothing current means nothing printed.
        QVERIFY(printerIdle());
    }

    void ignoresAnAbsentOrEmptyJob()
    {
        PrinterSink printer;
        printer.configure();
        // No value is what PosTemplate returns for an absent template; an empty list is a job
        // without tokens. Neither may leave anything in the controller.
        PrintManager::print(std::nullopt);
        PrintManager::print(QStringList());
        QVERIFY(printerIdle());
    }

    void opensTheDrawer()
    {
        PrinterSink printer;
        printer.configure();
        PrintManager::setDrawerOpen();
        QTRY_COMPARE(printer.received, QList<QByteArray>({DRAWER}));
    }

    void opensNoDrawerWithoutAPrinter()
    {
        // There is no configure call here, and init gave the test a settings store of its own, so
        // no printer address is known and no job may be queued.
        PrintManager::setDrawerOpen();
        QVERIFY(printerIdle());
    }
};

QTEST_GUILESS_MAIN(TestPrintManager)
#include "tst_printmanager.moc"
