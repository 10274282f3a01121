// What `brelvik-cli status` says about the converter: from the last status frames and the
// identity parameters, as text for people and as JSON for scripts.
#ifndef BRELVIK_CLI_STATUSREPORT_H
#define BRELVIK_CLI_STATUSREPORT_H

#include <QCoreApplication>
#include <QJsonObject>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

class StatusReport
{
    Q_DECLARE_TR_FUNCTIONS(StatusReport)

public:
    // `frame(i)`: the last field values of message object i, empty when it never came.
    using FrameValues = std::function<QVector<uint32_t>(uint32_t)>;

    static QJsonObject json(const FrameValues& frame);
    static QString text(const FrameValues& frame);

    // The labels of the bits set in `value` for one bit-field of the catalogue.
    static QStringList activeLabels(uint32_t objectIndex, int field, uint32_t value);
};

#endif
