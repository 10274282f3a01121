// The converter's values kept before a file or a backup is written into it: one dated
// parameter file per write in a folder of their own, the newest ones kept.
#ifndef BRELVIK_PARAMETERS_PARAMETERBACKUPS_H
#define BRELVIK_PARAMETERS_PARAMETERBACKUPS_H

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class ParameterBackups
{
public:
    static constexpr int kKept = 20;

    explicit ParameterBackups(const QString& folder, int kept = kKept);

    QString folder() const { return dir; }

    // Writes `values` as a new file named after `when` (never replacing one), then removes
    // the oldest backups beyond the number kept. Only files named as this class names them
    // are ever removed. False, with `why`, when the new file could not be written.
    bool save(const QVector<uint32_t>& values, const QDateTime& when, QString* path,
              QString* why) const;

    // The backups' paths, oldest first.
    QStringList files() const;

private:
    QString dir;
    int kept;
};

#endif
