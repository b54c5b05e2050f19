#pragma once

#include <QByteArray>
#include <QString>

/// Salted password hashes (PBKDF2-HMAC-SHA256) as stored in res_waiter.password_hash:
/// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
class PasswordHash final
{
public:
    static constexpr int defaultIterations = 20'000;

    /// A fresh hash of the password with a random 16-byte salt.
    static QString make(const QString &password, int iterations = defaultIterations);
    /// True when the password matches the stored hash; the comparison takes the same time
    /// wherever the first difference lies. A malformed stored text never matches.
    static bool verify(const QString &password, const QString &stored);
    /// A valid hash of no waiter's password: checking a password for an unknown waiter number
    /// against it costs as much time as a wrong password, so the answer time does not tell
    /// which numbers exist.
    static const QString &decoy();
    /// Compares two byte arrays in time that depends only on their lengths.
    static bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

    /// A fresh random login token (64 hex digits) and the digest under which it is stored.
    static QString makeToken();
    static QString tokenDigest(const QString &token);

private:
    PasswordHash() = delete;
};
