/*
 * Builds a synthetic catalogue reply in memory: one PosResponse element whose children hold either
 * plain text or a record as base64 AMF. pdaInitReply() passes one Writer, which appends to the
 * reply, through a fixed row of write functions. Those that vary their data also share one Dice,
 * seeded from the shape. The order of the calls and of the draws is therefore part of the result:
 * one more draw changes the random choices after it. Ids are computed by the same formulas on both
 * sides of a link, so that records refer to each other without a lookup table.
 */
#include "CatalogueGenerator.h"

#include "ChineseNames.h"
#include "amf/AmfWriter.h"
#include "model/ProductModel.h"
#include "model/ProductPriceModel.h"
#include "model/ProductTypeModel.h"
#include "model/ResModifierModel.h"
#include "model/ResModifierPriceModel.h"
#include "resmodel/PosDiscountModel.h"
#include "resmodel/PosShiftModel.h"
#include "resmodel/PosSiteModel.h"
#include "resmodel/PosTemplateModel.h"
#include "resmodel/ResTableAreaModel.h"
#include "resmodel/ResTableModel.h"
#include "resmodel/ResTableTypeModel.h"
#include "util/ChineseUtil.h"
#include "util/RecordEncoder.h"

#include <QXmlStreamWriter>
#include <random>

using namespace Qt::StringLiterals;

namespace {

const QString HOTEL = u"H0001"_s;

// Opens the root element on construction, so finish() has to be the last call or the reply stays
// without its end tag. The byte array belongs to the caller and must outlive the writer.
class Writer
{
public:
    explicit Writer(QByteArray *bytes) : m_xml(bytes) { m_xml.writeStartElement(u"PosResponse"_s); }
    void finish() { m_xml.writeEndElement(); }

    void text(const QString &name, const QString &text) { m_xml.writeTextElement(name, text); }
    void value(const QString &name, const QVariant &value)
    {
        // AMF is binary and may hold bytes that XML text cannot carry; base64 uses only characters
        // that need no escaping.
        text(name, QString::fromLatin1(AmfWriter::write(value).toBase64()));
    }
    void record(const QString &name, const QObject &record)
    {
        value(name, QVariant::fromValue(RecordEncoder::toAmfObject(&record)));
    }
    /// The record without the fields that only the client keeps (the server knows nothing of
    /// them).
    void serverRecord(const QString &name, const QObject &record, const QStringList &clientOnly)
    {
        // Encodes the whole record first, then copies the members that stay, in their order, into
        // a new object of the same class name.
        const AmfObject full = RecordEncoder::toAmfObject(&record);
        QList<std::pair<QString, QVariant>> members;
        for (int i = 0; i < full.size(); ++i) {
            if (!clientOnly.contains(full.nameAt(i)))
                members.append({full.nameAt(i), full.valueAt(i)});
        }
        value(name, QVariant::fromValue(AmfObject::sealedObject(full.className(), members)));
    }

private:
    QXmlStreamWriter m_xml;
};

// The remainder is used instead of std::uniform_int_distribution, whose results may differ between
// standard libraries. n must be above 0, so counts taken from the shape must be too wherever they
// are drawn from. chance(30) is one draw and holds for 0 to 29.
class Dice
{
public:
    explicit Dice(quint32 seed) : m_engine(seed) { }
    /// 0 .. n-1, from the raw engine (its output is specified bit for bit).
    int below(int n) { return int(m_engine() % quint32(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937 m_engine;
};

// Counts from a fixed day instead of today, so the data does not change with the day of the run.
// startOfDay() is local midnight, so the instant still depends on the machine's time zone.
QDateTime day(int daysFrom20260101)
{
    return QDate(2026, 1, 1).addDays(daysFrom20260101).startOfDay();
}

void writeSite(Writer &out)
{
    PosSiteModel site;
    // Tables, table types and areas carry this id as pos_site_id; products and templates carry
    // either it or 0.
    site.id = 3;
    site.hotel_id = HOTEL;
    site.name = u"中餐厅"_s;
    site.res_color_empty = u"#33CC33"_s;
    site.res_color_booking = u"#FFCC00"_s;
    site.res_color_reg = u"#FF3300"_s;
    site.res_color_dish = u"#3366FF"_s;
    site.res_color_dirty = u"#999999"_s;
    site.res_color_maintain = u"#000000"_s;
    site.special_codes = u"P3,Z1"_s;
    site.pos_date = day(60);
    // Refers to the second of the three shifts appended below.
    site.pos_shift_id = 2;
    for (int i = 1; i <= 3; ++i) {
        auto *shift = new PosShiftModel(&site);
        shift->id = i;
        shift->pos_site_id = site.id;
        shift->shift_id = i;
        shift->name = QStringList{u"早班"_s, u"中班"_s, u"晚班"_s}.at(i - 1);
        shift->front_shift_id = 10 + i;
        // The shifts follow each other without a gap: 600 to 1200, 1200 to 1800, 1800 to 2400.
        shift->start_time = 600 + 600 * (i - 1);
        shift->end_time = 1200 + 600 * (i - 1);
        site.pos_shifts.append(shift);
    }
    out.record(u"Pos"_s, site);
    out.value(
        u"HotelConfig"_s,
        QVariant::fromValue(AmfObject::sealedObject(
            u"HotelConfigVO"_s, {{u"alipay_qr_payment_id"_s, 31}, {u"wx_payment_id"_s, 32}})));
}

void writeTables(Writer &out, const CatalogueShape &shape, Dice &dice)
{
    QStringList handTables;
    QStringList handNos;
    for (int i = 1; i <= shape.tables; ++i) {
        ResTableModel table;
        table.id = i;
        table.hotel_id = HOTEL;
        table.pos_site_id = 3;
        // The remainders keep the links inside the 4 types and 6 areas written further down,
        // whatever the number of tables.
        table.res_table_type_id = 1 + i % 4;
        table.res_table_area_id = 1 + i % 6;
        // The letter follows the area: table 7 has 7 % 6 = 1, so it is B07 in area 2.
        table.table_no = QStringLiteral("%1%2").arg(QChar(u'A' + i % 6)).arg(i, 2, 10, QChar(u'0'));
        table.pda_table_no = QString::number(100 + i);
        if (dice.chance(30)) {
            table.res_register_id = QStringLiteral("R%1").arg(i * 7919);
            table.reg_count = 1;
        }
        // Lays the tables out in rows of ten, 80 apart: table 7 is at 560, 0 and table 12 at 160,
        // 80.
        table.x = i % 10 * 80;
        table.y = i / 10 * 80;
        out.record(u"Table"_s, table);
        // Every tenth table goes into both lists, which correspond by position: E10 with 1, C20
        // with 2.
        if (i % 10 == 0) {
            handTables << table.table_no;
            handNos << QString::number(i / 10);
        }
    }
    out.text(u"HandTableNos"_s, handTables.join(u','));
    out.text(u"HandNos"_s, handNos.join(u','));
    const QStringList typeNames = {u"小桌"_s, u"中桌"_s, u"大桌"_s, u"包厢"_s};
    for (int i = 1; i <= 4; ++i) {
        ResTableTypeModel type;
        type.id = i;
        type.hotel_id = HOTEL;
        type.pos_site_id = 3;
        type.name = typeNames.at(i - 1);
        type.max_person = 2 * i + 2;
        out.record(u"TableType"_s, type);
    }
    for (int i = 1; i <= 6; ++i) {
        ResTableAreaModel area;
        area.id = i;
        area.hotel_id = HOTEL;
        area.pos_site_id = 3;
        area.name = QStringLiteral("%1楼").arg(i);
        area.plan_image = QStringLiteral("plan%1.png").arg(i);
        out.record(u"TableArea"_s, area);
    }
}

/// The type ids: roots 1..R, sub types R*100 + s; products go to sub types mostly and to the
/// root itself now and then.
int typeOfProduct(int index, const CatalogueShape &shape, Dice &dice)
{
    // The first products all go to one root, which makes it the large one; the others are dealt in
    // turn to roots 2 and up. With 12 roots, the product 13 places after the first group gets 2 +
    // 13 % 11 = root 4, and then type 4 itself in one case of ten, else a type from 401 on.
    int root;
    if (index < shape.firstRootProducts)
        root = CatalogueGenerator::FIRST_ROOT_ID;
    else
        root = 2 + (index - shape.firstRootProducts) % std::max(1, shape.rootTypes - 1);
    return dice.chance(10) ? root : root * 100 + 1 + dice.below(shape.subTypesPerRoot);
}

void writeProducts(Writer &out, const CatalogueShape &shape, Dice &dice)
{
    const QStringList names = ChineseNames::generate(shape.products, shape.seed);
    const QStringList units = {u"份"_s, u"例"_s, u"盘"_s, u"碗"_s, u"瓶"_s, u"斤"_s};
    // Left out of the product records by serverRecord(); a field of this kind added to the model
    // has to be named here as well, or it is sent.
    const QStringList clientOnly = {u"_full_pinyin_name"_s, u"_short_pinyin_name"_s,
                                    u"beSelected"_s, u"selectQuantity"_s};
    for (int i = 0; i < shape.products; ++i) {
        ProductModel product;
        // Prices, package components and modifier surcharges compute the same 1000 + index to
        // point at a product.
        product.id = 1000 + i;
        product.hotel_id = HOTEL;
        product.pos_site_id = dice.chance(80) ? 0 : 3;
        product.name = names.at(i);
        product.price = 8 + dice.below(280) + (dice.chance(30) ? 0.5 : 0);
        product.allow_discount = dice.chance(70);
        product.is_disabled = dice.chance(2);
        product.web_bookable = dice.chance(95);
        // Codes are numbers of varying width, some with a letter prefix: the sort sees "10"
        // before "2" and mixed case.
        product.code = dice.chance(20) ? QStringLiteral("%1%2")
                                             .arg(QChar(dice.chance(50) ? u'a' : u'B'))
                                             .arg(dice.below(100000))
                                       : QString::number(dice.below(100000));
        if (dice.chance(70))
            product.short_name = ChineseUtil::str2shortPinyin(product.name).toLower();
        product.unit = units.at(dice.below(units.size()));
        product.allow_free = dice.chance(10);
        product.is_hand = dice.chance(3);
        product.is_clock = dice.chance(1);
        product.product_type_id = typeOfProduct(i, shape, dice);
        // Codes in the form that writeModifiers() gives to modifiers 1, 2 and 7; the shape needs
        // at least 7 modifiers for each to have a record.
        product.methods = u"M01#M02#M07"_s;
        product.updated_at = day(dice.below(60)).addSecs(dice.below(86400));
        if (dice.chance(2)) {
            product.is_package = true;
            for (int c = 0; c < 3; ++c) {
                ProductPackageModel component;
                // Ten ids are set aside per product, so components of different packages cannot
                // clash: product 1005 has 10050 to 10052.
                component.id = product.id * 10 + c;
                component.package_product_id = product.id;
                component.product_id = 1000 + dice.below(shape.products);
                component.price = 10;
                component.quantity = 1;
                // Only the third component can belong to an option group, and the draw is made for
                // that one alone.
                if (c == 2 && dice.chance(50))
                    component.option_group_name = u"饮料"_s;
                product.product_packages.append(component);
            }
        }
        out.serverRecord(u"Product"_s, product, clientOnly);
    }
}

void writePrices(Writer &out, const CatalogueShape &shape, Dice &dice)
{
    for (int i = 0; i < shape.prices; ++i) {
        ProductPriceModel price;
        price.id = i + 1;
        price.hotel_id = HOTEL;
        // The first round gives each product one price, the rest fall at random. With 100 products
        // and 300 prices, 0 to 99 cover 1000 to 1099 and the other 200 are scattered, so some
        // products collect several competing prices.
        price.product_id = 1000 + (i < shape.products ? i : dice.below(shape.products));
        price.unit = u"份"_s;
        price.price = 8 + dice.below(280);
        price.priority = dice.below(10);
        // The conditions from here on are drawn independently, so a price may carry several. About
        // half carry none: 0.8 * 0.85 * 0.9 * 0.9 * 0.9 is roughly 0.5.
        if (dice.chance(20))
            price.weekdays = dice.chance(50) ? u"0111110"_s : u"1000001"_s;
        if (dice.chance(15)) {
            price.start_date = day(dice.below(90));
            // Adds 0 to 59 days, so the end is never before the start, and both may be the same
            // day.
            price.end_date = price.start_date.addDays(dice.below(60));
        }
        if (dice.chance(10))
            price.res_table_area_id = 1 + dice.below(6);
        if (dice.chance(10))
            price.rate_code = dice.chance(50) ? u"VIP"_s : u"MEMBER"_s;
        if (dice.chance(10)) {
            price.start_time = u"1100"_s;
            price.end_time = u"1400"_s;
        }
        out.record(u"ProductPrice"_s, price);
    }
}

void writeTypes(Writer &out, const CatalogueShape &shape)
{
    const QStringList rootNames = {u"热菜"_s, u"凉菜"_s, u"汤羹"_s, u"主食"_s,
                                   u"海鲜"_s, u"烧烤"_s, u"酒水"_s, u"饮料"_s,
                                   u"甜品"_s, u"小吃"_s, u"火锅"_s, u"套餐"_s};
    for (int r = 1; r <= shape.rootTypes; ++r) {
        ProductTypeModel root;
        root.id = r;
        root.hotel_id = HOTEL;
        // Roots beyond the twelve names get a numbered name instead of an out-of-range access.
        root.name = rootNames.value(r - 1, QStringLiteral("类别%1").arg(r));
        root.code = QString::number(r);
        root.pos_printer_id = r % 3 + 1;
        root.priority = r;
        out.record(u"ProductType"_s, root);
        for (int s = 1; s <= shape.subTypesPerRoot; ++s) {
            ProductTypeModel sub;
            // Must agree with typeOfProduct(). Ids stay distinct while there are fewer than 100
            // roots and fewer than 100 sub types in each.
            sub.id = r * 100 + s;
            sub.hotel_id = HOTEL;
            sub.name = QStringLiteral("%1%2").arg(root.name).arg(s);
            sub.code = QString::number(sub.id);
            sub.parent_type_id = r;
            sub.pos_printer_id = root.pos_printer_id;
            sub.priority = s;
            out.record(u"ProductType"_s, sub);
        }
    }
}

void writeModifiers(Writer &out, const CatalogueShape &shape, Dice &dice)
{
    const QStringList tastes = {u"微辣"_s, u"中辣"_s, u"特辣"_s, u"少盐"_s, u"免葱"_s,
                                u"免蒜"_s, u"多醋"_s, u"加蛋"_s, u"打包"_s, u"走油"_s};
    for (int i = 1; i <= shape.modifiers; ++i) {
        ResModifierModel modifier;
        modifier.id = i;
        modifier.hotel_id = HOTEL;
        // Names repeat after ten modifiers; the code is what tells them apart.
        modifier.name = tastes.at(i % tastes.size());
        modifier.code = QStringLiteral("M%1").arg(i, 2, 10, QChar(u'0'));
        if (i % 3 == 0) {
            modifier.res_modifier_type = new ResModifierTypeModel(&modifier);
            modifier.res_modifier_type->id = i % 4;
            modifier.res_modifier_type->name = u"做法"_s;
            // Modifiers that share a type id also agree here, because i % 4 is even exactly when i
            // is: 3 and 15 both give type 3 and false, 6 and 18 both give type 2 and true.
            modifier.res_modifier_type->multi_selected = i % 2 == 0;
        }
        out.record(u"ResModifier"_s, modifier);
    }
    for (int i = 1; i <= shape.modifierPrices; ++i) {
        ResModifierPriceModel surcharge;
        surcharge.id = i;
        surcharge.hotel_id = HOTEL;
        surcharge.product_id = 1000 + dice.below(shape.products);
        // Drawn from 1 to shape.modifiers and padded like the codes above, so that it matches a
        // modifier already written: 7 becomes M07.
        surcharge.modifier_code =
            QStringLiteral("M%1").arg(1 + dice.below(shape.modifiers), 2, 10, QChar(u'0'));
        surcharge.rate_bias = 1 + dice.below(5);
        out.record(u"ResModifierPrice"_s, surcharge);
    }
}

void writeRest(Writer &out)
{
    for (const QString &reason : {u"熟客"_s, u"经理签单"_s, u"活动"_s})
        out.text(u"DiscountReasonString"_s, reason);
    for (const QString &reason : {u"点错"_s, u"客人取消"_s, u"上菜太慢"_s, u"估清"_s})
        out.text(u"ResReverseReasonString"_s, reason);
    for (int i = 1; i <= 10; ++i) {
        PosTemplateModel item;
        item.id = i;
        // The two remainders produce each mix of hotel and site: 1 has a hotel only, 2 neither, 3
        // both, 6 a site only.
        item.hotel_id = i % 2 ? HOTEL : QString();
        item.pos_site_id = i % 3 ? 0 : 3;
        item.msg_type = i;
        item.content = QStringLiteral("{pos_name}\n桌号: {table_no}\n{items}\n合计: {total}\n");
        out.record(u"PosTemplate"_s, item);
    }
    for (int i = 1; i <= 8; ++i)
        out.value(u"GuestMarketObject"_s,
                  QVariant::fromValue(AmfObject::sealedObject(
                      u"GuestMarketModel"_s,
                      {{u"id"_s, i}, {u"hotel_id"_s, HOTEL}, {u"name"_s, u"散客%1"_s.arg(i)}})));
    for (int i = 1; i <= 5; ++i) {
        PosDiscountModel discount;
        discount.id = i;
        discount.hotel_id = HOTEL;
        // The same two rate codes that writePrices() hands out.
        discount.rate_code = i % 2 ? u"VIP"_s : u"MEMBER"_s;
        discount.ratio = 80 + i;
        discount.should_round = i == 3;
        discount.priority = i;
        out.record(u"PosDiscount"_s, discount);
    }
    for (int i = 1; i <= 6; ++i)
        out.value(u"PaymentMethod"_s,
                  QVariant::fromValue(AmfObject::sealedObject(
                      u"PaymentMethodModel"_s,
                      {{u"id"_s, i}, {u"hotel_id"_s, HOTEL}, {u"name"_s, u"支付%1"_s.arg(i)}})));
}

} // namespace

CatalogueShape CatalogueGenerator::shapeFor(int products)
{
    CatalogueShape shape;
    shape.products = products;
    shape.prices = 3 * products;
    // Caps the large root at a fifth of the products, so that a small catalogue still fills the
    // other roots: 100 products leave it at most 20, and fewer than 5 leave it none.
    shape.firstRootProducts = std::min(shape.firstRootProducts, products / 5);
    shape.modifierPrices = std::min(shape.modifierPrices, products);
    return shape;
}

// Products are written before their types and tables before their areas, so a reader meets those
// ids before the records they name.
QByteArray CatalogueGenerator::pdaInitReply(const CatalogueShape &shape)
{
    QByteArray bytes;
    Dice dice(shape.seed);
    Writer out(&bytes);
    writeSite(out);
    writeTables(out, shape, dice);
    writeProducts(out, shape, dice);
    writePrices(out, shape, dice);
    writeTypes(out, shape);
    writeModifiers(out, shape, dice);
    writeRest(out);
    out.finish();
    return bytes;
}
