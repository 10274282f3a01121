// The expert-mode password, kept only as a salted PBKDF2-SHA256 hash.
#ifndef BRELVIK_APP_EXPERTPASSWORD_H
#define BRELVIK_APP_EXPERTPASSWORD_H

#include <QByteArray>
#include <QString>

namespace ExpertPassword {

// The record stored in the settings file: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
// The default record is the hash of the password the converter's service staff were given.
QString defaultRecord();

// A new record for `password` with a fresh random salt.
QString makeRecord(const QString& password, int iterations = 20000);

// True when `password` matches `record`. A malformed record matches nothing. The hashes are
// compared in constant time.
bool matches(const QString& password, const QString& record);

} // namespace ExpertPassword

#endif
