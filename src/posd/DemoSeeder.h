#pragma once

#include <QString>

class PosDatabase;

/// Fills an empty store with the demo restaurant of data/demo: restaurant.sql (the catalogue,
/// tables and a few open bills, as SQL) and demo.json (the staff with their passwords, which
/// are stored only as salted hashes), and draws a photo and a thumbnail for the dishes that
/// have one (all but those demo.json lists under "without_photo").
class DemoSeeder final
{
public:
    /// Seeds when the store is empty; leaves a store with data untouched (returns true, with
    /// *seeded false). False with an error text when the demo files cannot be read or loaded;
    /// nothing is then stored. An empty photo folder draws no photos.
    static bool seedIfEmpty(PosDatabase &db, const QString &demoFolder, const QString &photoFolder,
                            bool *seeded, QString *error);

private:
    DemoSeeder() = delete;
};
