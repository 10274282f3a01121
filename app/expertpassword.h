// The expert-mode password, kept only as a salted PBKDF2-SHA256 hash.
#ifndef BRELVIK_APP_EXPERTPASSWORD_H
#define BRELVIK_APP_EXPERTPASSWORD_H

#include <QByteArray>
#include <QString>

namespace ExpertPassword {

// The check runs on the GUI thread, between two of the converter's 20 ms command frames: at
// about 1.2 µs per iteration on an ordinary PC this ceiling keeps it near 60 ms, well inside
// the converter's 2 s communication time-out. Records above it match nothing. The default
// record uses 20,000.
constexpr int kMaxIterations = 50000;

// The record stored in the settings file: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
// The default record is the hash of the password the converter's service staff were given.
QString defaultRecord();

// A new record for `password` with a fresh random salt.
QString makeRecord(const QString& password, int iterations = 20000);

// True when `password` matches `record`. A malformed record, or one above kMaxIterations,
// matches nothing. The hashes are
// compared in constant time.
bool matches(const QString& password, const QString& record);

} // namespace ExpertPassword

#endif
