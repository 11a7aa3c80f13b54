/*
 * Hashes and checks passwords in libsodium's crypto_pwhash string form. A failure to start the
 * library, or to hash, becomes a DatabaseError.
 */
#include "Password.h"

#include "DataSet.h"

#include <sodium.h>

namespace {
void EnsureSodium()
{
    // sodium_init returns -1 only on failure and may be called repeatedly, so it runs before every
    // hash and every check.
    if (sodium_init() < 0)
        throw DatabaseError(QStringLiteral("Pustaka kriptografi tidak dapat dimulai."));
}
}

QString Password::Hash(const QString &password)
{
    EnsureSodium();
    const QByteArray plain = password.toUtf8();
    char hashed[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hashed, plain.constData(), static_cast<unsigned long long>(plain.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw DatabaseError(QStringLiteral("Password tidak dapat disimpan: memori tidak cukup."));
    return QString::fromLatin1(hashed);
}

bool Password::Verify(const QString &storedHash, const QString &password)
{
    EnsureSodium();
    const QByteArray hashed = storedHash.toLatin1();
    // A stored hash that is empty, or too long to fit crypto_pwhash_STRBYTES with its terminator,
    // is refused before libsodium reads it.
    if (hashed.isEmpty() || hashed.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray plain = password.toUtf8();
    return crypto_pwhash_str_verify(hashed.constData(), plain.constData(),
                                    static_cast<unsigned long long>(plain.size()))
           == 0;
}
