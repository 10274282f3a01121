// The parameter menu's actions: export the converter's parameters to a file; write a file or
// a backup into the converter after showing what it changes, keeping the values it replaces
// as a backup, and verify it by reading everything back; save in the converter; the
// single-parameter window. Runs on the GUI thread.
#ifndef BRELVIK_PARAMETERS_PARAMETERCONTROLLER_H
#define BRELVIK_PARAMETERS_PARAMETERCONTROLLER_H

#include <QObject>
#include <QString>
#include <QVector>

#include <cstdint>

class ParameterManager;
class ParameterModificationWindow;
class ParametersStatusWindow;

class ParameterController : public QObject
{
    Q_OBJECT

public:
    // `backupFolder`: where the values replaced by a write are kept; empty: the settings
    // folder's.
    explicit ParameterController(ParameterManager* manager, QObject* parent = nullptr,
                                 const QString& backupFolder = QString());
    ~ParameterController() override;

    void setExpertMode(bool on);

    // Before the program ends: while parameters are being written, asks whether to stop; on
    // yes stops the writes at once and says which parameters were written. False: the user
    // chose to go on, the program must not end. A yes stops the parameter worker for good, so
    // this is the last question asked before the window closes.
    bool confirmQuit();

    QString backupFolder() const { return backups; }
    ParametersStatusWindow* statusWidget() const { return statusWindow; }
    ParameterModificationWindow* modificationWidget() const { return modificationWindow; }

signals:
    void UploadParameterArray(QVector<uint32_t> parametersValue);
    void UploadParameterList(QVector<uint32_t> identifiers, QVector<uint32_t> values);
    void DownloadAllParameters();

public slots:
    void UploadParameters();
    void DownloadParameters();
    void SaveParameters();
    void RestoreBackup();
    void UploadParameterArrayFinished(QVector<uint32_t> written, QVector<uint32_t> refused,
                                      int end);
    void DownloadAllParametersFinished(QVector<uint32_t> parametersValue, int end);
    void ShowModificationWindow();
    void ReadSingleParameter(uint32_t id);
    void UpdateUnitField(QString text);
    void UpdateSingleParameter(uint32_t id, uint32_t value);

private slots:
    void showBulkProgress(int done);
    void cancelTransfer();

private:
    enum class Phase
    {
        Idle,
        Exporting,          // reading into a file
        ReadingBeforeWrite, // reading the values a file would replace
        Writing,
        ReadingBack, // verifying a write
    };

    // softwareMode of the last setpointInfos is settings (4) or maintenance (5).
    static bool converterAcceptsTransfers();
    // Before a file is sent: forgets the last file's values; false, having said why, when
    // the converter is in no mode that takes them.
    bool readyToSend();
    void showBox(int icon, const QString& title, const QString& text);
    // Reads the file strictly, then the converter's values for the review.
    void startWrite(const QString& fileName);
    void reviewAndWrite(const QVector<uint32_t>& converterValues);
    void startBulk(Phase next, const QString& text, int total);
    void finishBulk();
    QString writtenSentence(const QVector<uint32_t>& written) const;

    ParameterManager* parameterManager;
    QString csvFileName;
    QString backups;
    ParametersStatusWindow* statusWindow;
    ParameterModificationWindow* modificationWindow;
    Phase phase = Phase::Idle;
    bool uploadInProgress = false;
    QVector<uint32_t> fileValues;
    QVector<uint32_t> refusedWrites;
    int writeCount = 0;
    bool expertMode = false;
    // Parameters counted before the running transfer: the written ones during a read-back.
    int progressOffset = 0;
};

#endif
