#pragma once

#include <QStringList>

class PosDatabase;
class QTextStream;

/// `soldout add CODE…`, `soldout remove CODE…`, `soldout list`: the kitchen's sold-out list,
/// kept in the store and served to the tablets by SyncSoldOutProducts.
class SoldOutCommand final
{
public:
    /// Runs the command (arguments after "soldout") on an open store; returns the exit code:
    /// 0 done, 1 a code is unknown or the store failed (nothing changed), 2 a usage error.
    static int run(PosDatabase &db, const QStringList &arguments, QTextStream &out,
                   QTextStream &err);

private:
    SoldOutCommand() = delete;
};
