#include "CatalogueLoader.h"

#include "app/ModelLocator.h"
#include "model/ArrayCollection.h"
#include "model/ProductModel.h"
#include "model/ProductPriceModel.h"
#include "model/ProductTypeModel.h"
#include "model/RecordOwner.h"
#include "model/ResModifierModel.h"
#include "model/ResModifierPriceModel.h"
#include "resmodel/HotelConfigVO.h"
#include "resmodel/PosDiscountModel.h"
#include "resmodel/PosSiteModel.h"
#include "resmodel/PosTemplateModel.h"
#include "resmodel/ResTableAreaModel.h"
#include "resmodel/ResTableModel.h"
#include "resmodel/ResTableTypeModel.h"
#include "service/PayloadReader.h"
#include "service/PosReply.h"
#include "service/ServiceControl.h"
#include "util/ChineseUtil.h"
#include "util/CloneUtil.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

/// The text shown when the load stops: which element, which of them, and why.
QString failure(const QString &element, qsizetype index, const QString &why)
{
    const QString where = index < 0 ? element : QStringLiteral("%1[%2]").arg(element).arg(index);
    return ServiceControl::t(QStringLiteral("初始化数据解析失败: {0} {1}"), {where, why});
}

/// The payloads of one load, read the way the load was asked to read them.
class Payloads
{
public:
    explicit Payloads(CatalogueLoader::Path path) : m_direct(path == CatalogueLoader::Path::Direct)
    {
    }

    /// Decodes one payload kept as decoded; false (and the reason in error) when the text is
    /// not base64 and AMF 3.
    bool decode(const QByteArray &text, QVariant &value, QString &error)
    {
        AmfDecodeResult result =
            m_direct ? m_reader.decode(text) : PosReply::decodePayloadBytes(text);
        if (!result.ok()) {
            error = result.error;
            return false;
        }
        value = std::move(result.value);
        return true;
    }

    /// A new record of T made from one payload, a child of parent; nullptr, with the value in
    /// value, when the payload is empty or no object. False (and the reason in error) when
    /// the text is not base64 and AMF 3.
    template<class T>
    bool record(const QByteArray &text, QObject *parent, T *&record, QVariant &value,
                QString &error)
    {
        record = nullptr;
        if (m_direct) {
            AmfRecordReader::Result read = m_reader.record(text, &T::staticMetaObject, parent);
            if (!read.ok()) {
                error = read.error;
                return false;
            }
            record = static_cast<T *>(read.record);
            value = std::move(read.value);
            return true;
        }
        if (!decode(text, value, error))
            return false;
        if (Amf::isObject(value))
            record = CloneUtil::convertObject<T>(value, true, parent);
        return true;
    }

private:
    bool m_direct;
    PayloadReader m_reader;
};

/// Step for a list of records that tolerates empty members: a new list of T made from every
/// payload of the element, in order. nullptr (and the reason in error) on a decoding error.
template<class T>
ArrayCollection *recordList(const PosReply &reply, const QString &element, Payloads &payloads,
                            QString &error)
{
    auto list = std::make_unique<ArrayCollection>();
    const QByteArrayList texts = reply.utf8All(element);
    QVariantList members;
    members.reserve(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        T *record = nullptr;
        QVariant value;
        if (!payloads.record(texts.at(i), list.get(), record, value, error)) {
            error = failure(element, i, error);
            return nullptr;
        }
        members.append(record ? QVariant::fromValue(record) : QVariant());
    }
    list->setSource(members);
    return list.release();
}

/// Step for a list of objects kept as decoded.
ArrayCollection *objectList(const PosReply &reply, const QString &element, Payloads &payloads,
                            QString &error)
{
    const QByteArrayList texts = reply.utf8All(element);
    QVariantList members;
    members.reserve(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QVariant value;
        if (!payloads.decode(texts.at(i), value, error)) {
            error = failure(element, i, error);
            return nullptr;
        }
        members.append(value);
    }
    return new ArrayCollection(members);
}

/// The records of a step in which every payload must be an object; the records are children
/// of parent (when given). Each is handed to `each` as soon as it is read, while it is still
/// in the processor's cache (work that allocates is better left until all are read:
/// interleaved with the records' own allocations it costs more than it saves). False (and the
/// reason in error) when one is empty, no object or undecodable.
template<class T, class Each>
bool requiredRecords(const QByteArrayList &texts, const QString &element, Payloads &payloads,
                     QObject *parent, QList<T *> &records, QString &error, Each each)
{
    records.reserve(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        T *record = nullptr;
        QVariant value;
        if (!payloads.record(texts.at(i), parent, record, value, error)) {
            error = failure(element, i, error);
            return false;
        }
        if (!record) {
            error = failure(element, i,
                            value.isValid() ? QStringLiteral("not an object")
                                            : QStringLiteral("empty"));
            return false;
        }
        records.append(record);
        each(record);
    }
    return true;
}

template<class T>
bool requiredRecords(const PosReply &reply, const QString &element, Payloads &payloads,
                     QObject *parent, QList<T *> &records, QString &error)
{
    return requiredRecords(reply.utf8All(element), element, payloads, parent, records, error,
                           [](T *) {});
}

/// The same for records held by a RecordOwner rather than a parent.
template<class T>
bool ownedRecords(const PosReply &reply, const QString &element, Payloads &payloads,
                  RecordOwner *owner, QList<T *> &records, QString &error)
{
    const QByteArrayList texts = reply.utf8All(element);
    owner->reserve(texts.size());
    return requiredRecords(texts, element, payloads, nullptr, records, error,
                           [owner](T *record) { owner->adopt(record); });
}

/// A list of texts from a required text element: its pieces between "," (untrimmed, empty
/// pieces kept); an empty text gives an empty list.
ArrayCollection *splitList(const PosReply &reply, const QString &element, QString &error)
{
    if (!reply.has(element)) {
        error = failure(element, -1, QStringLiteral("missing"));
        return nullptr;
    }
    const QString text = reply.text(element);
    QVariantList pieces;
    if (!text.isEmpty()) {
        const QStringList split = text.split(u',');
        pieces.reserve(split.size());
        for (const QString &piece : split)
            pieces.append(piece);
    }
    return new ArrayCollection(pieces);
}

ArrayCollection *textList(const QStringList &texts, QVariantList members = {})
{
    members.reserve(members.size() + texts.size());
    for (const QString &text : texts)
        members.append(text);
    return new ArrayCollection(members);
}

void fillSearchKeys(ProductModel *product)
{
    if (product->code.isNull())
        product->code = QStringLiteral("");
    // Moved, so that a text held by the record alone is converted where it is.
    product->short_name = product->short_name.isNull() ? QStringLiteral("")
                                                       : std::move(product->short_name).toUpper();
    product->_full_pinyin_name = ChineseUtil::upperNoSpaceFullPinyin(product->name);
    product->_short_pinyin_name = ChineseUtil::upperShortPinyin(product->name);
}

/// Rows grouped by product_id, each group in reply order. Every list is made at its size:
/// growing ten thousand lists a row at a time cost more than the grouping itself.
template<class T> QHash<int, QList<T *>> byProduct(const QList<T *> &rows)
{
    QHash<int, size_t> groupOfId; // the group's number + 1
    groupOfId.reserve(rows.size() / 2);
    std::vector<size_t> groupOfRow;
    groupOfRow.reserve(size_t(rows.size()));
    std::vector<qsizetype> sizes;
    for (const T *row : rows) {
        size_t &group = groupOfId[row->product_id];
        if (group == 0) {
            sizes.push_back(0);
            group = sizes.size();
        }
        ++sizes[group - 1];
        groupOfRow.push_back(group - 1);
    }
    std::vector<QList<T *>> groups(sizes.size());
    for (size_t g = 0; g < groups.size(); ++g)
        groups[g].reserve(sizes[g]);
    for (qsizetype i = 0; i < rows.size(); ++i)
        groups[groupOfRow[size_t(i)]].append(rows.at(i));
    QHash<int, QList<T *>> grouped;
    grouped.reserve(groupOfId.size());
    for (auto it = groupOfId.cbegin(); it != groupOfId.cend(); ++it)
        grouped.insert(it.key(), std::move(groups[it.value() - 1]));
    return grouped;
}

// Steps 1 to 7: the site, the configuration and the tables.
QString applySiteAndTables(const PosReply &reply, ModelLocator *state, Payloads &payloads)
{
    QString error;
    QVariant value;
    PosSiteModel *pos = nullptr;
    if (!payloads.record(reply.utf8(QStringLiteral("Pos")), nullptr, pos, value, error))
        return failure(QStringLiteral("Pos"), -1, error);
    state->setPos(pos);

    if (!payloads.decode(reply.utf8(QStringLiteral("HotelConfig")), value, error))
        return failure(QStringLiteral("HotelConfig"), -1, error);
    if (Amf::isObject(value)) {
        // Ids the object leaves out keep their values.
        HotelConfigVO config = state->config();
        CloneUtil::fillGadget(value, &config, &HotelConfigVO::staticMetaObject);
        state->setConfigIds(config.alipay_qr_payment_id, config.wx_payment_id);
    }

    ArrayCollection *list =
        recordList<ResTableModel>(reply, QStringLiteral("Table"), payloads, error);
    if (!list)
        return error;
    state->setResTables(list);
    if (!(list = splitList(reply, QStringLiteral("HandTableNos"), error)))
        return error;
    state->setHandTableNos(list);
    if (!(list = splitList(reply, QStringLiteral("HandNos"), error)))
        return error;
    state->setHandNos(list);
    if (!(list =
              recordList<ResTableTypeModel>(reply, QStringLiteral("TableType"), payloads, error)))
        return error;
    state->setResTableTypes(list);
    if (!(list =
              recordList<ResTableAreaModel>(reply, QStringLiteral("TableArea"), payloads, error)))
        return error;
    state->setResTableAreas(list);
    return QString();
}

// Steps 8 to 13: the menu.
QString applyMenu(const PosReply &reply, ModelLocator *state, Payloads &payloads)
{
    QString error;
    auto productOwner = std::make_unique<RecordOwner>();
    QList<ProductModel *> products;
    const QByteArrayList productTexts = reply.utf8All(QStringLiteral("Product"));
    productOwner->reserve(productTexts.size());
    QHash<int, ProductModel *> byId;
    byId.reserve(productTexts.size());
    const auto keyAndIndex = [&byId, owner = productOwner.get()](ProductModel *product) {
        owner->adopt(product);
        fillSearchKeys(product);
        byId.insert(product->id, product); // a later product of an id replaces the earlier
    };
    if (!requiredRecords(productTexts, QStringLiteral("Product"), payloads, nullptr, products,
                         error, keyAndIndex))
        return error;
    CatalogueLoader::sortProducts(products);
    state->setProducts(byId, products, productOwner.release());

    auto priceOwner = std::make_unique<RecordOwner>();
    QList<ProductPriceModel *> prices;
    if (!ownedRecords(reply, QStringLiteral("ProductPrice"), payloads, priceOwner.get(), prices,
                      error))
        return error;
    state->setProductPrices(byProduct(prices), priceOwner.release());

    ArrayCollection *types =
        recordList<ProductTypeModel>(reply, QStringLiteral("ProductType"), payloads, error);
    if (!types)
        return error;
    state->setProductTypes(types);

    auto modifiers = std::make_unique<ArrayCollection>();
    QList<ResModifierModel *> modifierRecords;
    if (!requiredRecords(reply, QStringLiteral("ResModifier"), payloads, modifiers.get(),
                         modifierRecords, error))
        return error;
    modifiers->setSource([&modifierRecords] {
        QVariantList members;
        members.reserve(modifierRecords.size());
        for (ResModifierModel *modifier : std::as_const(modifierRecords))
            members.append(QVariant::fromValue(modifier));
        return members;
    }());
    state->setResModifiers(modifiers.release());

    auto surchargeOwner = std::make_unique<RecordOwner>();
    QList<ResModifierPriceModel *> surcharges;
    if (!ownedRecords(reply, QStringLiteral("ResModifierPrice"), payloads, surchargeOwner.get(),
                      surcharges, error))
        return error;
    state->setResModifierPrices(byProduct(surcharges), surchargeOwner.release());
    return QString();
}

// Steps 14 to 19: reasons, templates, discounts and the objects kept as decoded.
QString applyRest(const PosReply &reply, ModelLocator *state, Payloads &payloads)
{
    QString error;
    state->setDiscountReasons(
        textList(reply.all(QStringLiteral("DiscountReasonString")), {QStringLiteral("")}));
    state->setResReverseReasons(textList(reply.all(QStringLiteral("ResReverseReasonString"))));
    ArrayCollection *list =
        recordList<PosTemplateModel>(reply, QStringLiteral("PosTemplate"), payloads, error);
    if (!list)
        return error;
    state->setPosTemplates(list);
    if (!(list = objectList(reply, QStringLiteral("GuestMarketObject"), payloads, error)))
        return error;
    state->setGuestMarkets(list);
    if (!(list =
              recordList<PosDiscountModel>(reply, QStringLiteral("PosDiscount"), payloads, error)))
        return error;
    state->setPosDiscounts(list);
    if (!(list = objectList(reply, QStringLiteral("PaymentMethod"), payloads, error)))
        return error;
    state->setPaymentMethods(list);
    return QString();
}

char16_t foldedUnit(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
}

/// The two texts compared unit by unit with A-Z taken as a-z.
int compareFolded(const QString &a, const QString &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int unitA = foldedUnit(a.at(i)), unitB = foldedUnit(b.at(i));
        if (unitA != unitB)
            return unitA - unitB;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

/// The first eight units of a text, folded as compareFolded folds them, as two numbers that
/// order as those units do (a shorter text padded with 0): texts whose prefixes differ compare
/// as their prefixes, so most comparisons of the sort never reach the texts themselves.
struct FoldedPrefix
{
    quint64 high = 0;
    quint64 low = 0;

    explicit FoldedPrefix(const QString &text)
    {
        const qsizetype n = std::min<qsizetype>(text.size(), 8);
        for (qsizetype i = 0; i < n; ++i) {
            quint64 &word = i < 4 ? high : low;
            word |= quint64(foldedUnit(text.at(i))) << (16 * (3 - i % 4));
        }
    }
    auto operator<=>(const FoldedPrefix &) const = default;
};

} // namespace

QString CatalogueLoader::apply(const PosReply &reply, ModelLocator *state, Path path)
{
    Payloads payloads(path);
    QString error = applySiteAndTables(reply, state, payloads);
    if (error.isEmpty())
        error = applyMenu(reply, state, payloads);
    if (error.isEmpty())
        error = applyRest(reply, state, payloads);
    return error;
}

void CatalogueLoader::sortProducts(QList<ProductModel *> &products)
{
    struct Keyed
    {
        FoldedPrefix code;
        FoldedPrefix name;
        ProductModel *product;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(products.size());
    for (ProductModel *product : std::as_const(products))
        keyed.push_back({FoldedPrefix(product->code), FoldedPrefix(product->name), product});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.code != b.code)
            return a.code < b.code;
        if (const int byCode = compareFolded(a.product->code, b.product->code))
            return byCode < 0;
        if (a.name != b.name)
            return a.name < b.name;
        return compareFolded(a.product->name, b.product->name) < 0;
    });
    for (qsizetype i = 0; i < products.size(); ++i)
        products[i] = keyed[size_t(i)].product;
}
