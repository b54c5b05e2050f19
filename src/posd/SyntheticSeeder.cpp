/*
 * Builds a large menu on top of the demo data by arithmetic instead of random numbers. `parseSeed`
 * yields the dish count, and `seedIfEmpty` lets `DemoSeeder` decide whether the store may be
 * filled. The dishes are then made in memory and written in one transaction: types, dishes, then
 * price rules, which read the list again and set the final package prices. Photos follow after the
 * commit. Throughout, `k` is a dish's position within its root type and `n` its position in the
 * whole menu.
 */
#include "SyntheticSeeder.h"

#include "DemoSeeder.h"
#include "PosDatabase.h"
#include "PosTransaction.h"
#include "SyntheticMenu.h"
#include "SyntheticPhotos.h"

#include <QRegularExpression>

namespace {
// Root types count up from here, and a sub type's id is its root's id times ten plus 1, 2 and so
// on. A root can have at most ten sub types: an eleventh under 101 would get 1021, the first id
// under 102.
constexpr int ROOT_FIRST_ID = 101;
/// One dish in this many has no photo, as in a real restaurant where some are never taken.
constexpr int WITHOUT_PHOTO_EVERY = 97;

// One product row before it is stored. For a package, `price` is provisional until
// `insertPriceRules` adds up its components.
struct Dish
{
    int id = 0;
    int typeId = 0;
    QString name;
    QString shortName;
    QString unit;
    double price = 0;
    QString methods;
    bool disabled = false;
    bool bookable = true;
    bool discount = true;
    bool hand = false;
    bool package = false;
};

/// How many of the dishes each root type gets: its weight's share, the rest to the first.
QList<int> shares(int dishes)
{
    const QList<SyntheticMenu::Root> &roots = SyntheticMenu::roots();
    int weights = 0;
    for (const SyntheticMenu::Root &root : roots)
        weights += root.weight;
    QList<int> counts;
    int given = 0;
    for (const SyntheticMenu::Root &root : roots) {
        // Division rounds down, so the shares never add up to more than `dishes`. Ten dishes over
        // weights 3, 3 and 1 give 4, 4 and 1, and the one left over makes the first 5. `qint64`
        // guards the product against overflow.
        counts.append(int(qint64(dishes) * root.weight / weights));
        given += counts.last();
    }
    counts[0] += dishes - given;
    return counts;
}

/// The k-th dish of a root type: the plain names first, then with each prefix, then in
/// other portions, then numbered.
void nameDish(const SyntheticMenu::Root &root, int k, Dish *dish)
{
    const QList<SyntheticMenu::Word> &prefixes = SyntheticMenu::prefixes();
    const QStringList &portions = SyntheticMenu::portions();
    // Splits `k` like a number with mixed digits: core name fastest, then prefix, then round. With
    // 10 names and 4 prefixes, `k` = 73 gives name 3, prefix digit 2 (the second prefix, as 0
    // means none) and round 1, the first portion.
    const SyntheticMenu::Word &core = root.dishes.at(k % root.dishes.size());
    const int prefix = (k / root.dishes.size()) % (prefixes.size() + 1);
    const int round = k / (root.dishes.size() * (prefixes.size() + 1));
    dish->name = QString::fromUtf8(core.name);
    dish->shortName = QLatin1String(core.initials);
    if (prefix > 0) {
        dish->name.prepend(QString::fromUtf8(prefixes.at(prefix - 1).name));
        dish->shortName.prepend(QLatin1String(prefixes.at(prefix - 1).initials));
    }
    // Once the portions run out, numbering starts at 2, the plain name counting as the first. The
    // short name gets neither portion nor number, so such dishes share it.
    if (round > 0 && round <= portions.size())
        dish->name += portions.at(round - 1);
    else if (round > portions.size())
        dish->name += u' ' + QString::number(round - portions.size() + 1);
}

bool insertTypes(PosDatabase &db)
{
    const QString insert =
        QStringLiteral("INSERT INTO product_type (id, hotel_id, name, code, "
                       "parent_type_id, priority) VALUES (?, 'H001', ?, ?, ?, 0)");
    const QList<SyntheticMenu::Root> &roots = SyntheticMenu::roots();
    for (int r = 0; r < roots.size(); ++r) {
        const SyntheticMenu::Root &root = roots.at(r);
        const QString code = QLatin1String(root.type.initials);
        db.exec(insert, {ROOT_FIRST_ID + r, QString::fromUtf8(root.type.name), code, 0});
        // `makeDishes` computes the same sub type ids on its own, so both formulas must change
        // together.
        for (int s = 0; s < root.subTypes.size(); ++s)
            db.exec(insert,
                    {(ROOT_FIRST_ID + r) * 10 + s + 1, QString::fromUtf8(root.subTypes.at(s)),
                     QString(code + QString::number(s + 1)), ROOT_FIRST_ID + r});
    }
    // The `exec` calls are not checked one by one; this relies on the database object keeping an
    // error until `clearError`.
    return !db.hasError();
}

/// The dishes of every root type, in id order; packages come last, so their components exist.
QList<Dish> makeDishes(int count)
{
    const QList<SyntheticMenu::Root> &roots = SyntheticMenu::roots();
    const QList<int> counts = shares(count);
    QList<Dish> dishes;
    dishes.reserve(count);
    for (int r = 0; r < roots.size(); ++r) {
        const SyntheticMenu::Root &root = roots.at(r);
        for (int k = 0; k < counts.at(r); ++k) {
            Dish dish;
            const int n = int(dishes.size());
            dish.id = SyntheticSeeder::FIRST_ID + n;
            dish.typeId = (ROOT_FIRST_ID + r) * 10 + k % int(root.subTypes.size()) + 1;
            nameDish(root, k, &dish);
            dish.unit = root.units.at(k % root.units.size());
            // Steps of 37 scatter the prices of neighbouring dishes: a spread of 20 adds 0, 17, 14
            // and so on. `qMax` avoids a modulo by zero, so a spread of 0 leaves the base price.
            dish.price = root.basePrice + (k * 37) % qMax(1, root.priceSpread);
            if (k % 7 == 3)
                dish.price += 0.5;
            // Some dishes let the waiter choose, and some of those have no taste to choose.
            dish.methods = k % 3 == 2 ? QString() : root.methods;
            // Each flag tests the last remainder of its cycle, so small menus have none of these
            // exceptions. The first disabled dish is `n` = 100, id 100101.
            dish.disabled = n % 101 == 100;
            dish.bookable = n % 89 != 88;
            dish.hand = n % 53 == 52;
            dish.package = root.packages;
            dish.discount = !root.packages && n % 13 != 12;
            dishes.append(dish);
        }
    }
    return dishes;
}

bool insertDishes(PosDatabase &db, const QList<Dish> &dishes)
{
    const QString insert =
        QStringLiteral("INSERT INTO product (id, hotel_id, pos_site_id, code, name, "
                       "short_name, product_type_id, price, unit, methods, is_disabled, "
                       "web_bookable, allow_discount, is_hand, is_clock, is_package, "
                       "res_table_type_id, updated_at) VALUES (?, 'H001', 1, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, 0, ?, 0, datetime('now', 'localtime'))");
    for (const Dish &dish : dishes) {
        // The id also serves as the code, and `seedIfEmpty` names the photo files by the same
        // digits. Empty modifier codes are stored as NULL.
        db.exec(insert,
                {dish.id, QString::number(dish.id), dish.name, dish.shortName, dish.typeId,
                 dish.price, dish.unit,
                 dish.methods.isEmpty() ? QVariant() : QVariant(dish.methods), dish.disabled,
                 dish.bookable, dish.discount, dish.hand, dish.package});
    }
    return !db.hasError();
}

/// Area prices, surcharges of tastes and the components of packages.
bool insertPriceRules(PosDatabase &db, QList<Dish> &dishes)
{
    const QString areaPrice =
        QStringLiteral("INSERT INTO product_price (hotel_id, product_id, price, unit, "
                       "res_table_area_id, priority) VALUES ('H001', ?, ?, ?, 3, 5)");
    const QString surcharge = QStringLiteral("INSERT INTO res_modifier_price (hotel_id, "
                                             "pos_site_id, product_id, modifier_code, "
                                             "rate_bias) VALUES ('H001', 1, ?, ?, ?)");
    const QString component =
        QStringLiteral("INSERT INTO product_package (hotel_id, package_product_id, "
                       "product_id, price, quantity, option_group_name, option_count) "
                       "VALUES ('H001', ?, ?, ?, ?, ?, 1)");
    // Candidates for package components: no packages, so none nests in another, and nothing
    // disabled or closed to web booking. These are pointers into `dishes`, which must not be
    // resized while they are in use.
    QList<const Dish *> plain;
    for (const Dish &dish : dishes) {
        if (!dish.package && !dish.disabled && dish.bookable)
            plain.append(&dish);
    }
    for (int n = 0; n < dishes.size(); ++n) {
        Dish &dish = dishes[n];
        // Packages are left out because their price is only settled further down.
        if (n % 40 == 7 && !dish.package)
            db.exec(areaPrice, {dish.id, dish.price + 10, dish.unit});
        if (dish.methods.contains(QLatin1String("M11")) && n % 5 == 0) {
            db.exec(surcharge, {dish.id, QStringLiteral("M11"), 2});
            db.exec(surcharge, {dish.id, QStringLiteral("M12"), 6 + n % 3});
        }
        if (!dish.package)
            continue;
        // Three to five dishes of the menu; every third package lets the guest pick one of
        // two staples. Without plain dishes of its own it takes the demo's.
        const int parts = 3 + n % 3;
        double total = 0;
        // `n` = 9 gives three fixed parts and two options, `n` = 10 four parts and `n` = 11 five.
        for (int p = 0; p < parts + (n % 3 == 0 ? 2 : 0); ++p) {
            const bool choice = p >= parts;
            int product = 0;
            double share = 0;
            if (!plain.isEmpty()) {
                // The stride of 131 picks parts far apart in the menu. When there are few plain
                // dishes, one can occur twice in a package.
                const Dish *part = plain.at((n * 7 + p * 131) % plain.size());
                product = part->id;
                share = qRound(part->price * 0.85);
            } else {
                static const int demo[] = {2101, 2105, 4003, 5101, 6301};
                product = demo[(n + p) % 5];
                share = 10;
            }
            // The quantity is 2 for odd `p` in a package with odd `n`, otherwise 1. The sum below
            // repeats the expression and must stay in step with it.
            db.exec(component,
                    {dish.id, product, share, 1 + p % 2 * (n % 2),
                     choice ? QVariant(QStringLiteral("主食任选一")) : QVariant()});
            // The guest takes one of the two options, so the second is left out of the price. For
            // `n` = 3 with every share at 10, the parts cost 10 + 20 + 10 and the first option 20,
            // making 60.
            if (p != parts + 1)
                total += share * (1 + p % 2 * (n % 2));
        }
        dish.price = total;
        // The row already exists because `insertDishes` runs first, so the price is updated there
        // as well as in the list.
        db.exec(QStringLiteral("UPDATE product SET price = ? WHERE id = ?"), {total, dish.id});
    }
    return !db.hasError();
}
} // namespace

bool SyntheticSeeder::parseSeed(const QString &seed, int *dishes)
{
    // Nine digits at most keep the number within `int`, so `toInt` cannot overflow. "synthetic:0"
    // has the right shape and is turned down by the range check.
    static const QRegularExpression shape(QStringLiteral("^synthetic:([0-9]{1,9})$"));
    const QRegularExpressionMatch match = shape.match(seed);
    if (!match.hasMatch())
        return false;
    const int count = match.captured(1).toInt();
    if (count < MIN_DISHES || count > MAX_DISHES)
        return false;
    *dishes = count;
    return true;
}

bool SyntheticSeeder::seedIfEmpty(PosDatabase &db, const QString &demoFolder,
                                  const QString &photoFolder, int dishes, bool *seeded,
                                  QString *error)
{
    if (!DemoSeeder::seedIfEmpty(db, demoFolder, photoFolder, seeded, error))
        return false;
    if (!*seeded)
        return true; // a store with data stays as it is
    QList<Dish> menu = makeDishes(dishes);
    // An error left from earlier work would make the `hasError` checks below report a failure of
    // this menu.
    db.clearError();
    PosTransaction transaction(db);
    // The order matters: `insertPriceRules` updates rows that `insertDishes` adds. The first
    // failure skips the remaining steps and the commit.
    if (!insertTypes(db) || !insertDishes(db, menu) || !insertPriceRules(db, menu)
        || !transaction.commit()) {
        *error = QStringLiteral("synthetic menu: %1").arg(db.error());
        // Cleared only after its text has been copied into `*error`.
        db.clearError();
        return false;
    }
    if (photoFolder.isEmpty())
        return true;
    // The rows are committed by now, so a photo that cannot be written returns false but leaves
    // the menu in the store.
    for (int n = 0; n < menu.size(); ++n) {
        // The first dish without a photo is `n` = 96, id 100097. `n` also picks the pool picture,
        // so neighbouring dishes look different.
        if (n % WITHOUT_PHOTO_EVERY != WITHOUT_PHOTO_EVERY - 1
            && !SyntheticPhotos::write(photoFolder, QString::number(menu.at(n).id), n, error))
            return false;
    }
    return true;
}
