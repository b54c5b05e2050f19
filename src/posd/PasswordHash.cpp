/*
 * Makes and checks the stored password texts, and makes login tokens with their digests. Making
 * and verifying share one derivation, so a hash can be checked with the salt and iteration count
 * written in its own text, even if the default count changes later.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {
constexpr int hashBytes = 32;
// Bounds what a stored text may ask of the server (a corrupt row must not stall a login).
constexpr int maxIterations = 1'000'000;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator *generator = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        bytes[i] = char(generator->bounded(256));
    return bytes;
}

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, hashBytes);
}
} // namespace

QString PasswordHash::make(const QString &password, int iterations)
{
    const QByteArray salt = randomBytes(16);
    // Hex digits contain neither '$' nor '%', so the text splits back into exactly four parts and
    // the later arg() call finds only its own markers.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()),
             QString::fromLatin1(derive(password, salt, iterations).toHex()));
}

bool PasswordHash::verify(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // Checked before deriving, as the count decides how long the derivation runs.
    if (!ok || iterations < 1 || iterations > maxIterations)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts.at(3).toLatin1());
    // The hash must decode to 32 bytes, that is 64 hex digits.
    if (salt.isEmpty() || expected.size() != hashBytes)
        return false;
    return constantTimeEquals(derive(password, salt, iterations), expected);
}

const QString &PasswordHash::decoy()
{
    // Built once, on the first call, from a random password that is not kept.
    static const QString hash = make(QString::fromLatin1(randomBytes(16).toHex()));
    return hash;
}

bool PasswordHash::constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    // Collects differing bits without leaving early: 0x41 against 0x43 sets 0x02, and no later
    // byte can clear it.
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

QString PasswordHash::makeToken()
{
    return QString::fromLatin1(randomBytes(32).toHex());
}

QString PasswordHash::tokenDigest(const QString &token)
{
    // No salt here, so the same token always gives the same digest.
    return QString::fromLatin1(
        QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}
