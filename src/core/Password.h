#pragma once

#include <QString>

// Passwords are kept only as Argon2id hashes (libsodium's string form).
namespace Password {
QString Hash(const QString &password);
bool Verify(const QString &storedHash, const QString &password);
}
