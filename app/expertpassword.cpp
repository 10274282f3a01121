/*
 * Builds and checks records made of four '$'-separated fields: scheme, iteration count, hex salt
 * and the hex of a 32-byte PBKDF2-SHA256 output. makeRecord and matches share derive, so a record
 * made here verifies only with the same password.
 */
#include "app/expertpassword.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>
#include <QtNetwork/QPasswordDigestor>

namespace {

const char kScheme[] = "pbkdf2-sha256";
constexpr int kHashBytes = 32;

bool constantTimeEqual(const QByteArray& a, const QByteArray& b)
{
    // Sizes that differ return at once. Equal sizes are compared over every byte without stopping
    // early, so the time taken does not depend on where the first difference lies.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kHashBytes);
}

} // namespace

namespace ExpertPassword {

QString defaultRecord()
{
    return QStringLiteral("pbkdf2-sha256$20000$d5ba17c6358d3cae24804739c7709cc0$"
                          "232c405af28b5cbf18d29ef1a63170280b1e33b32789b62934bdb777e249bb7c");
}

QString makeRecord(const QString& password, int iterations)
{
    QByteArray salt(16, '\0');
    // The 16 bytes are filled as four 32-bit words, which gives 32 hex characters of salt.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          salt.size() / int(sizeof(quint32)));
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()))
        .arg(QString::fromLatin1(derive(password, salt, iterations).toHex()));
}

bool matches(const QString& password, const QString& record)
{
    const QStringList parts = record.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme))
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // A count that is not a number, is zero or negative, or is above the ceiling is refused before
    // any hashing.
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    if (salt.isEmpty() || expected.size() != kHashBytes)
        return false;
    return constantTimeEqual(derive(password, salt, iterations), expected);
}

} // namespace ExpertPassword
