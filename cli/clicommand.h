// One run of brelvik-cli as a small step machine: each step waits for the converter's
// answer (a status frame, the end of a bulk transfer) or its deadline, never in a sleep,
// so that the link's 20 ms "control" frame keeps going out the whole time.
#ifndef BRELVIK_CLI_CLICOMMAND_H
#define BRELVIK_CLI_CLICOMMAND_H

#include "cli/clioptions.h"

#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <cstdint>

class ConverterLink;
class QSocketNotifier;

class CliCommand : public QObject
{
    Q_OBJECT

public:
    struct Result
    {
        int exitCode = ExitDone;
        QStringList out;    // for people, on standard output
        QStringList errors; // for people, on standard error
        QJsonObject json;   // the whole report for --json
        QString serialNumber;
        QString fileSha256;
    };

    static constexpr int kConverterWaitMs = 5000;
    static constexpr int kStatusGatherMs = 1500;
    static constexpr int kModeRetryMs = 500;
    static constexpr int kModeAttempts = 6;
    static constexpr int kAlarmResetMs = 2000;
    // Beyond anything the engine takes on its own to notice a lost converter.
    static constexpr int kBulkDeadlineMs = 10 * 60 * 1000;

    CliCommand(const CliOptions& options, uint32_t bitrateCode, uint32_t nodeAddress,
               const QString& backupFolder, QObject* parent = nullptr);
    ~CliCommand() override;

    // Runs the command; finished() follows, from the event loop.
    void start();
    // Ctrl+C: a bulk transfer stops after the element under way, a confirmation is
    // answered no, and the converter is taken out of the mode this run put it in.
    void interrupt();

    const Result& result() const { return outcome; }
    // "ok", "differences", "usage", ... as --json and --log name the exit code.
    static QString resultName(int exitCode);

signals:
    void finished();

private:
    enum class Step
    {
        Idle,
        WaitConverter,
        ResetAlarms,
        GatherStatus,
        EnterMode,
        ReadBefore,
        Confirm,
        Writing,
        ReadBack,
        LeaveMode,
        Done,
    };

    void frameArrived(uint32_t objectIndex);
    void deadlinePassed();
    void connected();
    void identified();
    void enterMode();
    void transfer();
    void bulkRead(QVector<uint32_t> values, int end);
    void bulkWritten(QVector<uint32_t> written, QVector<uint32_t> refused, int end);
    void review(const QVector<uint32_t>& converterValues);
    void askConfirmation(const QString& question);
    void confirmationAnswered();
    void confirmed(bool yes);
    void writeChanges();
    void verifyReadBack(const QVector<uint32_t>& values);
    void exportFile(const QVector<uint32_t>& values);
    void singleSet();
    void singleGet();
    void save();
    void showProgress(int done);

    void arm(Step next, int ms);
    // Ends the command with `code`: leaves the mode this run entered, then finishes.
    void fail(int code, const QString& message);
    void succeed(const QString& message);
    void leave();
    void finishNow();

    bool readOne(uint32_t id, uint32_t* value);
    bool resolveParameter(const QString& text, uint32_t* id, QString* error) const;
    // Identifier, name and unit, as --json reports a parameter.
    static QJsonObject parameterEntry(uint32_t id);
    int singleFailureCode() const;
    QStringList activeAlarms() const;
    QString bulkFailure(int end, int* code) const;

    CliOptions options;
    uint32_t bitrateCode;
    uint32_t nodeAddress;
    QString backupFolder;
    ConverterLink* link = nullptr;
    Step step = Step::Idle;
    QTimer deadline;
    int modeAttempts = 0;
    bool enteredMode = false;
    bool busy = false; // inside a blocking parameter call, which turns the event loop
    bool interrupted = false;
    bool confirming = false;
    QSocketNotifier* input = nullptr;
    QByteArray typed;
    uint32_t parameterId = 0;
    uint32_t newValue = 0;
    QVector<uint32_t> fileValues;
    QVector<uint32_t> converterBefore;
    QVector<uint32_t> refusedWrites;
    QVector<uint32_t> changeIds;
    QVector<uint32_t> changeValues;
    Result outcome;
    bool progressShown = false;
};

#endif
