/*
 * Checks how the site, table, area, discount, hotel and reservation records are filled from server
 * data and what their derived getters answer. Most record tests build an object from name and
 * value pairs, pass it through the AMF writer and reader, and let CloneUtil turn the result into a
 * typed record. The getter tests set fields directly and run from data tables. Two kinds of state
 * are shared: the label tables, emptied after each test, and stored cookies, used with a temporary
 * folder object.
 */
#include "TempAppFolders.h"
#include "amf/AmfReader.h"
#include "amf/AmfWriter.h"
#include "resmodel/HotelConfigVO.h"
#include "resmodel/PosDiscountModel.h"
#include "resmodel/PosSiteModel.h"
#include "resmodel/ResConsts.h"
#include "resmodel/ResOrderModel.h"
#include "resmodel/ResTableAreaModel.h"
#include "resmodel/ResTableModel.h"
#include "util/CloneUtil.h"
#include "util/LabelUtil.h"
#include "util/SysUtil.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

using Members = QList<std::pair<QString, QVariant>>;

// An object as the server sends it, through the codec and back.
QVariant decoded(const QString &className, const Members &members)
{
    // Writing and reading back gives the converter the value types that the reader really
    // produces, not the ones typed in the test. A decode error ends the whole run, because QVERIFY
    // returns without a value and so cannot be used in a function that returns one.
    const AmfDecodeResult result = AmfReader::read(
        AmfWriter::write(QVariant::fromValue(AmfObject::sealedObject(className, members))));
    if (!result.ok())
        qFatal("decode failed: %s", qPrintable(result.error));
    return result.value;
}

QVariant shift(int shiftId, int frontShiftId, const QString &name)
{
    return decoded(QStringLiteral("PosShift"),
                   {{"shift_id", shiftId}, {"front_shift_id", frontShiftId}, {"name", name}});
}

// A site whose shifts arrive in the order 3, 1, 2 (front office shifts 30, 10, 20).
std::unique_ptr<PosSiteModel> siteWithShifts(int currentShift)
{
    // The converter returns a raw pointer that the caller owns, so it goes straight into a
    // unique_ptr. The shifts are deliberately out of order, which lets a test see whether a call
    // has sorted them.
    return std::unique_ptr<PosSiteModel>(CloneUtil::convertObject<PosSiteModel>(decoded(
        QStringLiteral("PosSite"),
        {{"id", 2},
         {"pos_shift_id", currentShift},
         {"pos_shifts",
          QVariantList{shift(3, 30, "晚班"), shift(1, 10, "早班"), shift(2, 20, "中班")}}})));
}

QList<int> shiftIds(const PosSiteModel &site)
{
    QList<int> ids;
    for (const PosShiftModel *s : site.pos_shifts)
        ids.append(s->shift_id);
    return ids;
}

} // namespace

class TestSiteRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and each data row. The label tables are shared,
    // so a translation added by one test would otherwise change the texts seen by the next.
    void cleanup() { LabelUtil::tables().clear(); }

    void siteFromDecodedObject()
    {
        // The nested shift is encoded and decoded on its own first, then again as part of the
        // site, and must still arrive as a PosShiftModel.
        std::unique_ptr<PosSiteModel> site(CloneUtil::convertObject<PosSiteModel>(
            decoded(QStringLiteral("PosSite"),
                    {{"id", 2},
                     {"name", "中餐厅"},
                     {"res_color_empty", "#00FF00"},
                     {"special_codes", "X0P3"},
                     {"round_rule", PosSiteModel::R_ROUND},
                     {"pos_shifts",
                      QVariantList{decoded(QStringLiteral("PosShift"),
                                           {{"shift_id", 1}, {"start_time", 600}})}}})));
        QCOMPARE(site->name, QStringLiteral("中餐厅"));
        QCOMPARE(site->round_rule, 2);
        QCOMPARE(site->resColorEmpty(), 0x00FF00u);
        QVERIFY(site->isWestern());
        QCOMPARE(site->pos_shifts.size(), 1);
        const PosShiftModel *first = site->pos_shifts.first();
        // A converted shift becomes a child of its site, so it is deleted with the site and must
        // not be deleted separately or used after it.
        QCOMPARE(first->parent(), site.get());
        QCOMPARE(first->start_time, 600);
        QCOMPARE(first->end_time, 2400); // left out: the default stays
    }

    void siteFlags_data()
    {
        // Codes are found anywhere in the text, with no need for separators and with case
        // respected. For example, "XP31" contains P3 and sets the sixth flag alone, while
        // "R,S,Z1Z4" sets the first, second, fourth and fifth although Z1 and Z4 run together.
        QTest::addColumn<QString>("codes");
        // hideRoundPrint, onlyDefaultAccountType, isWestern, transferListWithNote,
        // disableDirty, touchUsePrintInterface
        QTest::addColumn<QList<bool>>("flags");
        QTest::newRow("absent") << QString()
                                << QList<bool>{false, false, false, false, false, false};
        QTest::newRow("western anywhere")
            << "AX0B" << QList<bool>{false, false, true, false, false, false};
        QTest::newRow("P3 inside a longer code")
            << "XP31" << QList<bool>{false, false, false, false, false, true};
        QTest::newRow("several, unsplit")
            << "R,S,Z1Z4" << QList<bool>{true, true, false, true, true, false};
        QTest::newRow("lower case is another code")
            << "x0p3" << QList<bool>{false, false, false, false, false, false};
    }
    void siteFlags()
    {
        QFETCH(QString, codes);
        QFETCH(QList<bool>, flags);
        PosSiteModel site;
        site.special_codes = codes;
        QCOMPARE((QList<bool>{site.hideRoundPrint(), site.onlyDefaultAccountType(),
                              site.isWestern(), site.transferListWithNote(), site.disableDirty(),
                              site.touchUsePrintInterface()}),
                 flags);
        // Reading through the meta-object also proves that the flag is a declared property,
        // reachable by name. Index 5 is its place in the column order above.
        QCOMPARE(site.property("touchUsePrintInterface").toBool(), flags.at(5));
    }

    void statusColours_data()
    {
        // Only hexadecimal digits may follow the hash, and anything else gives 0, which is also
        // the number for black. The prefix, blank and sign rows cover input that a lenient number
        // parser would accept. Nine F digits need 36 bits and do not fit in a 32-bit colour.
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("colour");
        QTest::newRow("red") << "#FF0000" << 0xFF0000u;
        QTest::newRow("lower case digits") << "#00ff7f" << 0x00FF7Fu;
        QTest::newRow("absent") << QString() << 0u;
        QTest::newRow("only the hash") << "#" << 0u;
        QTest::newRow("not hexadecimal") << "#GG0000" << 0u;
        QTest::newRow("a 0x prefix is no digit") << "#0x12" << 0u;
        QTest::newRow("a blank is no digit") << "# FF" << 0u;
        QTest::newRow("a sign is no digit") << "#+FF" << 0u;
        QTest::newRow("trailing blank") << "#FF0000 " << 0u;
        QTest::newRow("too long for a colour") << "#FFFFFFFFF" << 0u;
    }
    void statusColours()
    {
        QFETCH(QString, text);
        QFETCH(uint, colour);
        PosSiteModel site;
        const char *fields[] = {"res_color_empty", "res_color_booking", "res_color_reg",
                                "res_color_dish",  "res_color_dirty",   "res_color_maintain"};
        // The same text goes into all six fields by property name, so one row checks that the six
        // getters follow the same parsing rule.
        for (const char *field : fields)
            site.setProperty(field, text);
        // The round brackets matter: QList<uint>(6, colour) holds six copies of the colour, while
        // curly brackets would make a list of the two numbers 6 and colour.
        QCOMPARE((QList<uint>{site.resColorEmpty(), site.resColorBooking(), site.resColorReg(),
                              site.resColorDish(), site.resColorDirty(), site.resColorMaintain()}),
                 QList<uint>(6, colour));
    }

    void nextShiftWrapsRound_data()
    {
        // A current id that no shift has, such as 9 or 0, still gives a shift, namely the first
        // one in id order.
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("next");
        QTest::newRow("last wraps to the first") << 3 << 1;
        QTest::newRow("first gives the second") << 1 << 2;
        QTest::newRow("an unknown later shift wraps") << 9 << 1;
        QTest::newRow("before every shift") << 0 << 1;
    }
    void nextShiftWrapsRound()
    {
        QFETCH(int, current);
        QFETCH(int, next);
        std::unique_ptr<PosSiteModel> site = siteWithShifts(current);
        // The spy has to exist before the call, because looking up the next shift also sorts the
        // site's own list. The order 3, 1, 2 becomes 1, 2, 3 and the change signal is sent once.
        QSignalSpy rearranged(site.get(), &PosSiteModel::pos_shiftsChanged);
        PosShiftModel *found = site->getNextShiftConfig();
        QVERIFY(found);
        QCOMPARE(found->shift_id, next);
        QCOMPARE(shiftIds(*site), (QList<int>{1, 2, 3}));
        QCOMPARE(rearranged.size(), 1);
        site->getNextShiftConfig(); // already in order: nothing to announce
        QCOMPARE(rearranged.size(), 1);
    }

    void shiftLookups()
    {
        // Each shift has two ids, its own and that of the front office, and the lookups translate
        // between them: shift 3 gives 30, and front shift 10 gives 1. An id without a match gives
        // 0.
        std::unique_ptr<PosSiteModel> site = siteWithShifts(2);
        QCOMPARE(site->getCurrentShiftConfig()->name, QStringLiteral("中班"));
        QCOMPARE(site->getCurrentFrontShiftId(), 20);
        QCOMPARE(site->getFrontShiftId(3), 30);
        QCOMPARE(site->getFrontShiftId(4), 0);
        QCOMPARE(site->getPosShiftId(10), 1);
        QCOMPARE(site->getPosShiftId(40), 0);
        // The name is looked up by front shift id, so 30 finds the shift whose own id is 3. An
        // unknown id comes back as its digits, so there is always some text to show.
        QCOMPARE(site->getPosShiftName(30), QStringLiteral("晚班"));
        QCOMPARE(site->getPosShiftName(77), QStringLiteral("77"));

        // No shift has id 5, so the current shift is a null pointer and callers must check for it.
        // The front shift id handles this case itself and gives 0.
        site->pos_shift_id = 5;
        QVERIFY(!site->getCurrentShiftConfig());
        QCOMPARE(site->getCurrentFrontShiftId(), 0);

        PosSiteModel empty;
        QVERIFY(!empty.getCurrentShiftConfig());
        QVERIFY(!empty.getNextShiftConfig());
        QCOMPARE(empty.getPosShiftName(3), QStringLiteral("3"));
    }

    void registerIds_data()
    {
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("two registers") << "R01,R02"
                                       << "R01" << QStringList{"R01", "R02"};
        QTest::newRow("one register") << "R01"
                                      << "R01" << QStringList{"R01"};
        // Without ids the list must be empty. Splitting an empty string by itself would give a
        // list holding one empty string, which would look like one register.
        QTest::newRow("absent") << QString() << QString() << QStringList();
    }
    void registerIds()
    {
        QFETCH(QString, ids);
        QFETCH(QString, first);
        QFETCH(QStringList, list);
        ResTableModel table;
        table.res_register_id = ids;
        QCOMPARE(table.first_register_id(), first);
        // QCOMPARE treats a null and an empty QString as equal, so a separate check is needed to
        // see that an absent id stays null.
        QCOMPARE(table.first_register_id().isNull(), first.isNull());
        QCOMPARE(table.res_register_id_list(), list);
        QCOMPARE(table.property("res_register_id_list").toStringList(), list);
    }

    void vacancy_data()
    {
        // A table is vacant only when it is not disabled and its register, allocation and
        // maintenance ids are all empty. Each failing row breaks just one of these conditions.
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<QString>("registerId");
        QTest::addColumn<QString>("allocationId");
        QTest::addColumn<QString>("maintainId");
        QTest::addColumn<bool>("vacant");
        QTest::newRow("free") << false << QString() << QString() << QString() << true;
        // Empty ids are given as well as null ones, since both must count as no id.
        QTest::newRow("empty ids name nothing") << false << ""
                                                << ""
                                                << "" << true;
        QTest::newRow("disabled") << true << QString() << QString() << QString() << false;
        QTest::newRow("open register") << false << "R01" << QString() << QString() << false;
        QTest::newRow("allocation without register")
            << false << QString() << "A9" << QString() << false;
        QTest::newRow("under maintenance") << false << QString() << QString() << "M1" << false;
    }
    void vacancy()
    {
        QFETCH(bool, disabled);
        QFETCH(QString, registerId);
        QFETCH(QString, allocationId);
        QFETCH(QString, maintainId);
        QFETCH(bool, vacant);
        ResTableModel table;
        table.is_disabled = disabled;
        table.res_register_id = registerId;
        table.allocation_id = allocationId;
        table.res_maintain_id = maintainId;
        QCOMPARE(table.isVacancy(), vacant);
    }

    void tableFromDecodedObjectAndItsTexts()
    {
        std::unique_ptr<ResTableModel> table(
            CloneUtil::convertObject<ResTableModel>(decoded(QStringLiteral("ResTable"),
                                                            {{"id", 8},
                                                             {"table_no", "A08"},
                                                             {"updated_at", "2023-04-01 09:30:00"},
                                                             {"is_disabled", true},
                                                             {"x", 120}})));
        // The time stays the text that was sent, the whole number 120 becomes the double 120.0,
        // and lock_waiter_id, which was not sent, keeps its default of 0.
        QCOMPARE(table->updated_at, QStringLiteral("2023-04-01 09:30:00"));
        QCOMPARE(table->x, 120.0);
        QCOMPARE(table->lock_waiter_id, 0);
        QCOMPARE(table->className(), QStringLiteral("ResTableModel"));
        QCOMPARE(table->disableDesc(), QStringLiteral("禁用"));
        table->is_disabled = false;
        QCOMPARE(table->disableDesc(), QStringLiteral("有效"));

        // Labels are looked up under the record's own class name. The text for an enabled table is
        // listed there and becomes "Valid", while the one for a disabled table is listed only
        // under BaseModel and therefore comes back untranslated.
        LabelUtil::tables()[QStringLiteral("ResTableModel")][QStringLiteral("有效")] =
            QStringLiteral("Valid");
        LabelUtil::tables()[QStringLiteral("BaseModel")][QStringLiteral("禁用")] =
            QStringLiteral("Off");
        QCOMPARE(table->property("disableDesc").toString(), QStringLiteral("Valid"));
        table->is_disabled = true;
        QCOMPARE(table->disableDesc(), QStringLiteral("禁用"));
    }

    void planImageUrl_data()
    {
        // The address joins server, hotel id, a fixed folder and the image name. A width above
        // zero adds a suffix, so 800 gives "@800w", while 0 and -5 leave the address plain.
        // Without an image or a server there is no address at all.
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("planImage");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        const QString server = QStringLiteral("http://127.0.0.1:8080/img");
        QTest::newRow("full size") << server << "floor1.png" << 0
                                   << "http://127.0.0.1:8080/img/H1/plan/table_area/floor1.png";
        QTest::newRow("scaled to a width")
            << server << "floor1.png" << 800
            << "http://127.0.0.1:8080/img/H1/plan/table_area/floor1.png@800w";
        QTest::newRow("negative width is full size")
            << server << "floor1.png" << -5
            << "http://127.0.0.1:8080/img/H1/plan/table_area/floor1.png";
        QTest::newRow("no plan") << server << QString() << 800 << QString();
        QTest::newRow("empty plan") << server << "" << 0 << QString();
        QTest::newRow("no image server") << QString() << "floor1.png" << 0 << QString();
    }
    void planImageUrl()
    {
        QFETCH(QString, server);
        QFETCH(QString, planImage);
        QFETCH(int, width);
        QFETCH(QString, expected);
        TempAppFolders folders;
        // A null server means that no cookie is written, so that row checks a missing setting and
        // not a stored empty one.
        if (!server.isNull())
            SysUtil::setCookie(ResConsts::C_IMAGE_SERVER_URL, server);
        ResTableAreaModel area;
        area.hotel_id = QStringLiteral("H1");
        area.plan_image = planImage;
        const QString url = area.getPlanImageUrl(width);
        QCOMPARE(url, expected);
        // The null check tells "no address" apart from an empty text, which the comparison above
        // would accept.
        QCOMPARE(url.isNull(), expected.isNull());
    }

    void discountKeepsItsDefaults()
    {
        // Only the rate code and bias are sent. The remaining checks show that conversion leaves
        // the defaults of absent members alone and does not reset them to zero or empty.
        std::unique_ptr<PosDiscountModel> discount(CloneUtil::convertObject<PosDiscountModel>(
            decoded(QStringLiteral("PosDiscount"), {{"rate_code", "VIP"}, {"bias", -2}})));
        QCOMPARE(discount->rate_code, QStringLiteral("VIP"));
        QCOMPARE(discount->bias, -2.0);
        QCOMPARE(discount->ratio, 100);
        QCOMPARE(discount->weekdays, QStringLiteral("1111111"));
        QCOMPARE(discount->should_round, false);
    }

    void hotelConfigIsPlainData()
    {
        // This record is converted to a plain value, not to an owned pointer, so nothing has to be
        // deleted. A member that the type does not have, here "other", is skipped without failing
        // the conversion.
        const HotelConfigVO config = CloneUtil::convertObject<HotelConfigVO>(decoded(
            QStringLiteral("HotelConfig"), {{"alipay_qr_payment_id", 5}, {"other", "ignored"}}));
        QCOMPARE(config.alipay_qr_payment_id, 5);
        QCOMPARE(config.wx_payment_id, 0);
    }

    void reservationStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("failed");
        // Only a cancelled order and a no-show count as failed; a pending order does not.
        QTest::newRow("pending") << ResOrderModel::STATUS_PENDING << false;
        QTest::newRow("success") << ResOrderModel::STATUS_SUCCESS << false;
        QTest::newRow("cancelled") << ResOrderModel::STATUS_CANCEL << true;
        QTest::newRow("no show") << ResOrderModel::STATUS_NOSHOW << true;
    }
    void reservationStatus()
    {
        QFETCH(int, status);
        QFETCH(bool, failed);
        ResOrderModel order;
        order.order_status = status;
        QCOMPARE(order.isFail(), failed);
    }

    void reservationDescriptions()
    {
        // The time text includes the date and drops the seconds without rounding, so 18:05:30
        // shows as 18:05. The creation time is not sent and gives an empty text.
        std::unique_ptr<ResOrderModel> order(CloneUtil::convertObject<ResOrderModel>(
            decoded(QStringLiteral("ResOrder"),
                    {{"id", "O1"},
                     {"arrive_date", QDateTime(QDate(2023, 5, 6), QTime(0, 0))},
                     {"arrive_time", QDateTime(QDate(2023, 5, 6), QTime(18, 5, 30))}})));
        QCOMPARE(order->arriveDateDesc(), QStringLiteral("2023-05-06"));
        QCOMPARE(order->arriveTimeDesc(), QStringLiteral("2023-05-06 18:05"));
        QCOMPARE(order->createdAtDesc(), QStringLiteral(""));
        QCOMPARE(order->end_time, 2400);
        QCOMPARE(order->is_confirmed, true);
    }
};

QTEST_GUILESS_MAIN(TestSiteRecords)
#include "tst_siterecords.moc"
