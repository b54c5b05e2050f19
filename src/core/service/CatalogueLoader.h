#pragma once

#include <QList>
#include <QString>

class ModelLocator;
class PosReply;
class ProductModel;

/// Turns a "PdaInit" reply into the catalogue of the session state, in a fixed order of
/// steps, each replacing one field (or a pair) of the state with a new value:
///  1 pos (the first Pos; nothing when absent)   2 config (ids of the first HotelConfig, when
///  it is an object)   3 resTables   4 handTableNos   5 handNos   6 resTableTypes
///  7 resTableAreas   8 products + productsList (keys and pinyin filled)   9 the menu sort
///  10 productPrices   11 productTypes   12 resModifiers + resModifierMap
///  13 resModifierPrices   14 discountReasons ("" first)   15 resReverseReasons
///  16 posTemplates   17 guestMarkets   18 posDiscounts   19 paymentMethods.
///
/// A payload that is not base64 and AMF 3, a missing HandTableNos or HandNos, or a Product,
/// ProductPrice, ResModifier or ResModifierPrice that is empty or no object stops the load at
/// its step: the fields of earlier steps keep their new values, the rest their old ones. An
/// empty payload, or one that is no object, in the other record lists gives an empty member
/// (an invalid QVariant); guest markets and payment methods keep what was decoded.
///
/// Ownership: every record goes to the session state with the field it belongs to (see
/// ModelLocator); what a stopped step had made is deleted at once.
class CatalogueLoader final
{
public:
    /// How the payloads become records; both give the same records, field by field.
    enum class Path {
        /// Straight from the payload bytes into the records (AmfRecordReader), one base64
        /// buffer for the whole load: what the tablet runs.
        Direct,
        /// Each payload decoded into a value, then converted (CloneUtil::convertObject): the
        /// general path, kept to compare against.
        Decoded
    };

    /// Applies the reply to the state; an empty text on success, else the text to show.
    static QString apply(const PosReply &reply, ModelLocator *state, Path path = Path::Direct);

    /// The menu order: by code, then by name, each compared ignoring the case of the Latin
    /// letters A-Z, unit by unit by character code (so "10" before "2", "" before all).
    /// Products equal in both keep their order.
    static void sortProducts(QList<ProductModel *> &products);

private:
    CatalogueLoader() = delete;
};
