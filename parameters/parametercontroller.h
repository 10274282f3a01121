// The parameter menu's actions: export the converter's parameters to a file, import a file
// and verify it by reading everything back, save in the converter, and the single-parameter
// window. Runs on the GUI thread.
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
    explicit ParameterController(ParameterManager* manager, QObject* parent = nullptr);
    ~ParameterController() override;

    void setExpertMode(bool on);

    ParametersStatusWindow* statusWidget() const { return statusWindow; }
    ParameterModificationWindow* modificationWidget() const { return modificationWindow; }

signals:
    void UploadParameterArray(QVector<uint32_t> parametersValue);
    void DownloadAllParameters();

public slots:
    void UploadParameters();
    void DownloadParameters();
    void SaveParameters();
    void UploadParameterArrayFinished();
    void DownloadAllParametersFinished(QVector<uint32_t> parametersValue);
    void ShowModificationWindow();
    void ReadSingleParameter(uint32_t id);
    void UpdateUnitField(QString text);
    void UpdateSingleParameter(uint32_t id, uint32_t value);

private slots:
    void showBulkProgress(int done);

private:
    // softwareMode of the last setpointInfos is settings (4) or maintenance (5).
    static bool converterAcceptsTransfers();
    void showBox(int icon, const QString& title, const QString& text);

    ParameterManager* parameterManager;
    QString csvFileName;
    ParametersStatusWindow* statusWindow;
    ParameterModificationWindow* modificationWindow;
    bool uploadInProgress = false;
    QVector<uint32_t> fileValues;
    bool expertMode = false;
    // Parameters counted before the running transfer: the written ones during a read-back.
    int progressOffset = 0;
};

#endif
