/*
 * Shows or edits the sold-out list from the command line. run() checks the words first, then hands
 * over to list() or change(), whose return value becomes the exit code. Results and errors go to
 * separate streams, and an edit handles its codes in a single transaction.
 */
#include "SoldOutCommand.h"

#include "PosDatabase.h"
#include "PosStatement.h"
#include "PosTransaction.h"

#include <QTextStream>

namespace {
int list(PosDatabase &db, QTextStream &out, QTextStream &err)
{
    PosStatement rows(db,
                      QStringLiteral("SELECT p.code, p.name FROM sold_out s "
                                     "JOIN product p ON p.id = s.product_id ORDER BY p.code"));
    while (rows.next())
        out << rows.text(0) << '\t' << rows.text(1) << '\n';
    // The end of the loop alone does not tell a finished read from a failed one.
    if (db.hasError()) {
        err << db.error() << '\n';
        return 1;
    }
    return 0;
}

int change(PosDatabase &db, bool add, const QStringList &codes, QTextStream &out, QTextStream &err)
{
    PosTransaction transaction(db);
    QList<int> ids;
    QStringList unknown;
    // Codes are resolved before the first write, so one mistyped code among five leaves the list
    // as it was.
    for (const QString &code : codes) {
        const QVariant id =
            db.value(QStringLiteral("SELECT id FROM product WHERE code = ?"), {code});
        if (id.isValid())
            ids.append(id.toInt());
        else
            unknown.append(code);
    }
    if (!unknown.isEmpty()) {
        err << "unknown product code: " << unknown.join(QStringLiteral(", ")) << '\n';
        return 1;
    }
    for (int id : std::as_const(ids)) {
        // OR IGNORE lets a product already listed pass, and deleting an absent one matches no row,
        // so repeats are no error.
        db.exec(add ? QStringLiteral("INSERT OR IGNORE INTO sold_out (product_id) VALUES (?)")
                    : QStringLiteral("DELETE FROM sold_out WHERE product_id = ?"),
                {id});
    }
    if (db.hasError() || !transaction.commit()) {
        err << db.error() << '\n';
        return 1;
    }
    out << (add ? "sold out: " : "available again: ") << codes.join(QLatin1Char(' ')) << '\n';
    return 0;
}
} // namespace

int SoldOutCommand::run(PosDatabase &db, const QStringList &arguments, QTextStream &out,
                        QTextStream &err)
{
    // value(0) tolerates an empty list, so a call without arguments reaches the usage text.
    const QString verb = arguments.value(0);
    const QStringList codes = arguments.mid(1);
    if (verb == QLatin1String("list") && codes.isEmpty())
        return list(db, out, err);
    if ((verb == QLatin1String("add") || verb == QLatin1String("remove")) && !codes.isEmpty())
        return change(db, verb == QLatin1String("add"), codes, out, err);
    err << "usage: orvanta-posd --db FILE soldout add CODE... | remove CODE... | list\n";
    return 2;
}
