/*
 * Loads the demo restaurant into a store that holds nothing yet. Both demo files are read and the
 * JSON parsed before the database is changed; then the SQL script and the waiters go in under one
 * transaction, and photos are drawn from the committed products. Error texts are written without a
 * null check, so callers must pass a real string.
 */
#include "DemoSeeder.h"

#include "DemoPhotos.h"
#include "PasswordHash.h"
#include "PosDatabase.h"
#include "PosSchema.h"
#include "PosStatement.h"
#include "PosTransaction.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {
bool readFile(const QString &path, QByteArray *bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    *bytes = file.readAll();
    return true;
}

bool insertWaiters(PosDatabase &db, const QJsonArray &waiters, QString *error)
{
    for (const QJsonValue &value : waiters) {
        const QJsonObject waiter = value.toObject();
        const QString password = waiter.value(QLatin1String("password")).toString();
        // A password that is missing or is not a JSON string also reads as empty, so it stops the
        // seeding instead of being hashed.
        if (password.isEmpty()) {
            *error = QStringLiteral("demo waiter without a password");
            return false;
        }
        db.exec(QStringLiteral("INSERT INTO res_waiter (id, hotel_id, pos_site_id, waiter_code, "
                               "name, res_waiter_type_id, permissions, is_technician, "
                               "password_hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {waiter.value(QLatin1String("id")).toInt(),
                 waiter.value(QLatin1String("hotel_id")).toString(),
                 waiter.value(QLatin1String("pos_site_id")).toInt(),
                 waiter.value(QLatin1String("waiter_code")).toString(),
                 waiter.value(QLatin1String("name")).toString(),
                 waiter.value(QLatin1String("res_waiter_type_id")).toInt(),
                 waiter.value(QLatin1String("permissions")).toString(),
                 waiter.value(QLatin1String("is_technician")).toBool(),
                 PasswordHash::make(password)});
    }
    // Single inserts are not checked; the database's error state answers for the whole loop, which
    // is why the caller clears it beforehand.
    return !db.hasError();
}

bool drawPhotos(PosDatabase &db, const QString &photoFolder, const QSet<QString> &without,
                QString *error)
{
    PosStatement rows(db,
                      QStringLiteral("SELECT code, name FROM product WHERE is_clock = 0 "
                                     "ORDER BY id"));
    while (rows.next()) {
        // Listed codes are skipped before anything is drawn; the first picture that fails ends the
        // loop, and those already written stay.
        if (!without.contains(rows.text(0))
            && !DemoPhotos::write(photoFolder, rows.text(0), rows.text(1), error))
            return false;
    }
    return true;
}
} // namespace

bool DemoSeeder::seedIfEmpty(PosDatabase &db, const QString &demoFolder, const QString &photoFolder,
                             bool *seeded, QString *error)
{
    *seeded = false;
    if (!PosSchema::isEmpty(db))
        return true;
    QByteArray sql;
    QByteArray json;
    if (!readFile(demoFolder + QStringLiteral("/restaurant.sql"), &sql, error)
        || !readFile(demoFolder + QStringLiteral("/demo.json"), &json, error))
        return false;
    QJsonParseError parseError;
    // Malformed JSON gives an empty object here, so taking the object before looking at parseError
    // does no harm.
    const QJsonObject demo = QJsonDocument::fromJson(json, &parseError).object();
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("demo.json: %1").arg(parseError.errorString());
        return false;
    }

    db.clearError();
    PosTransaction transaction(db);
    // The order matters: each step runs only if the one before succeeded, so commit is reached
    // only with script and waiters both loaded.
    if (!db.execScript(QString::fromUtf8(sql))
        || !insertWaiters(db, demo.value(QLatin1String("waiters")).toArray(), error)
        || !transaction.commit()) {
        // A text set by insertWaiters is kept; otherwise the database's own error is used, read
        // before it is cleared below. This relies on the caller's string being empty on entry.
        if (error->isEmpty())
            *error = QStringLiteral("restaurant.sql: %1").arg(db.error());
        db.clearError();
        return false;
    }

    // From here on the data is committed: a false return with *seeded true means that only a photo
    // failed.
    QSet<QString> without;
    for (const QJsonValue &code : demo.value(QLatin1String("without_photo")).toArray())
        without.insert(code.toString());
    *seeded = true;
    return photoFolder.isEmpty() || drawPhotos(db, photoFolder, without, error);
}
