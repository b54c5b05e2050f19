#pragma once

#include <QString>

class PosDatabase;

/// Fills an empty store with a large restaurant: the demo restaurant (its dishes, tables,
/// staff and open bills, DemoSeeder) and beside it a generated menu of a given number of
/// dishes in a dozen root types of several sub types each, with prices, units, tastes,
/// surcharges, area prices and packages, and a photo (800×600) and a thumbnail (400×300) for
/// each dish (SyntheticPhotos). The same number always gives the same restaurant.
class SyntheticSeeder final
{
public:
    static constexpr int MIN_DISHES = 1;
    static constexpr int MAX_DISHES = 100'000;
    /// Generated dishes have ids (and codes) from FIRST_ID on, after every demo dish.
    static constexpr int FIRST_ID = 100'001;
    static constexpr int ROOT_TYPES = 12;

    /// Reads the dish count of "synthetic:N"; false (and *dishes untouched) for anything else,
    /// including counts outside MIN_DISHES..MAX_DISHES.
    static bool parseSeed(const QString &seed, int *dishes);

    /// As DemoSeeder::seedIfEmpty, with the generated dishes added in one transaction after
    /// the demo. An empty photo folder draws no photos.
    static bool seedIfEmpty(PosDatabase &db, const QString &demoFolder, const QString &photoFolder,
                            int dishes, bool *seeded, QString *error);

private:
    SyntheticSeeder() = delete;
};
