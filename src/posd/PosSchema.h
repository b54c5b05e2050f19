#pragma once

class PosDatabase;

/// The store's tables. Column names are the wire names of the records they serve, so a row
/// becomes a payload object without a mapping table; columns only the server needs (password
/// hashes, hand numbers, request replay) have no wire counterpart.
class PosSchema final
{
public:
    static constexpr int version = 4;

    /// Creates every table on an empty database; leaves an existing one of this version alone
    /// and brings one of an earlier version up to it. Returns false (database error set) when
    /// the file holds another version.
    static bool ensure(PosDatabase &db);
    /// True when the database holds neither products nor waiters (a candidate for seeding).
    static bool isEmpty(PosDatabase &db);

private:
    PosSchema() = delete;
};
