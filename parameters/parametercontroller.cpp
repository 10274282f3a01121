#include "parameters/parametercontroller.h"

#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "parameters/csvparameter.h"
#include "parameters/parametercomparison.h"
#include "parameters/parametermanager.h"
#include "parameters/parametermodificationwindow.h"
#include "parameters/parametersdiffwindow.h"
#include "parameters/parametersstatuswindow.h"
#include "parameters/parametertable.h"
#include "settings/recentfolders.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

constexpr uint32_t kSettingsMode = 4;
constexpr uint32_t kMaintenanceMode = 5;
// The parameter files' dialogs share their last folder.
const QString kParameterFolder = QStringLiteral("parameters");

} // namespace

ParameterController::ParameterController(ParameterManager* manager, QObject* parent)
    : QObject(parent), parameterManager(manager), statusWindow(new ParametersStatusWindow(nullptr)),
      modificationWindow(new ParameterModificationWindow(nullptr))
{
    connect(modificationWindow, &ParameterModificationWindow::ReadParamRequest, this,
            &ParameterController::ReadSingleParameter);
    connect(modificationWindow, &ParameterModificationWindow::UpdateParameterRequest, this,
            &ParameterController::UpdateSingleParameter);
    connect(modificationWindow, &ParameterModificationWindow::SaveParameterRequest, this,
            &ParameterController::SaveParameters);
    connect(modificationWindow, &ParameterModificationWindow::UpdateUnitFieldRequest, this,
            &ParameterController::UpdateUnitField);
    connect(parameterManager, &ParameterManager::bulkTransferProgress, this,
            &ParameterController::showBulkProgress);
}

ParameterController::~ParameterController()
{
    delete statusWindow;
    delete modificationWindow;
}

bool ParameterController::converterAcceptsTransfers()
{
    const uint32_t mode = catalogueFrame(ObjSetpointInfos)->fields[0].getter();
    return mode == kSettingsMode || mode == kMaintenanceMode;
}

void ParameterController::showBox(int icon, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Icon(icon), title, text, QMessageBox::Ok);
    box.exec();
}

void ParameterController::DownloadParameters()
{
    if (!converterAcceptsTransfers()) {
        showBox(QMessageBox::Critical, QStringLiteral("Error"),
                tr("Le convertisseur doit être en mode maintenance pour télécharger les "
                   "paramètres."));
        return;
    }
    statusWindow->setStatusText(tr("Réception des paramètres en cours"));
    csvFileName = QFileDialog::getSaveFileName(nullptr, tr("Sauvegarde du fichier de paramètres"),
                                               RecentFolders::folder(kParameterFolder),
                                               tr("Fichiers CSV (*.csv)"));
    if (csvFileName.isEmpty())
        return;
    RecentFolders::remember(kParameterFolder, csvFileName);
    progressOffset = 0;
    statusWindow->setProgressRange(ParameterTable.size());
    statusWindow->show();
    uploadInProgress = false;
    emit DownloadAllParameters();
}

void ParameterController::UploadParameters()
{
    fileValues.clear();
    if (!converterAcceptsTransfers()) {
        showBox(QMessageBox::Critical, tr("Erreur"),
                tr("Le convertisseur doit être en mode maintenance pour envoyer les "
                   "paramètres."));
        return;
    }
    const QString fileName =
        QFileDialog::getOpenFileName(nullptr, tr("Ouvrir le fichier de paramètres"),
                                     RecentFolders::folder(kParameterFolder),
                                     tr("Fichiers CSV (*.csv)"));
    if (fileName.isEmpty())
        return;
    RecentFolders::remember(kParameterFolder, fileName);
    // A file that does not read completely is refused as a whole: sending part of it, or a
    // value that was not in it, would leave the converter in a state nobody chose.
    CsvParameter::Error error;
    if (!CsvParameter::read(fileName, fileValues, &error)) {
        fileValues.clear();
        const QString reason =
            error.line > 0
                ? error.message
                : tr("Le fichier « %1 » ne peut pas être lu : %2").arg(fileName, error.message);
        showBox(QMessageBox::Critical, tr("Erreur"),
                reason + QLatin1Char('\n') + tr("Aucun paramètre n'a été envoyé."));
        return;
    }
    statusWindow->setStatusText(tr("Envoi des paramètres en cours"));
    progressOffset = 0;
    statusWindow->setProgressRange(fileValues.size() + ParameterTable.size());
    statusWindow->show();
    uploadInProgress = true;
    emit UploadParameterArray(fileValues);
}

void ParameterController::UploadParameterArrayFinished()
{
    progressOffset = fileValues.size();
    statusWindow->setProgress(progressOffset);
    statusWindow->setStatusText(tr("Réception des paramètres en cours"));
    emit DownloadAllParameters();
}

void ParameterController::showBulkProgress(int done)
{
    statusWindow->setProgress(progressOffset + done);
}

void ParameterController::DownloadAllParametersFinished(QVector<uint32_t> parametersValue)
{
    statusWindow->hide();
    if (uploadInProgress) {
        showComparisonResult(compareParameters(parametersValue, fileValues));
        return;
    }
    if (parametersValue.isEmpty()) {
        showBox(QMessageBox::Critical, tr("Erreur"),
                tr("Les paramètres n'ont pas pu être lus : le convertisseur ne répond plus ou "
                   "refuse la lecture. Aucun fichier n'a été écrit."));
        return;
    }
    if (CsvParameter::write(csvFileName, parametersValue)) {
        showBox(QMessageBox::Information, tr("OK"), tr("L'opération s'est déroulée correctement."));
    } else {
        showBox(QMessageBox::Critical, tr("Erreur"),
                tr("Une erreur est apparue lors de l'écriture du fichier."));
    }
}

void ParameterController::SaveParameters()
{
    if (parameterManager->saveParametersBlocking()) {
        showBox(QMessageBox::Information, tr("Informations"),
                tr("Enregistrement des paramètres effectué avec succès."));
    } else {
        showBox(QMessageBox::Critical, tr("Erreur"),
                tr("Une erreur est apparue lors de l'enregistrement des paramètres. Vérifiez "
                   "que le convertisseur est en mode Réglage/Maintenance."));
    }
}

void ParameterController::ShowModificationWindow()
{
    modificationWindow->show();
    modificationWindow->raise();
    modificationWindow->activateWindow();
}

void ParameterController::ReadSingleParameter(uint32_t id)
{
    uint32_t value = 0;
    const bool ok = parameterManager->readParameterBlocking(id, value);
    modificationWindow->showResult(id, value, ok);
}

void ParameterController::UpdateUnitField(QString text)
{
    modificationWindow->setUnit(
        parameterUnitById(ParameterTable, uint32_t(parameterIdByName(ParameterTable, text))));
}

void ParameterController::UpdateSingleParameter(uint32_t id, uint32_t value)
{
    const bool written = parameterManager->writeParameterBlocking(id, value);
    uint32_t readBack = 0;
    const bool read = parameterManager->readParameterBlocking(id, readBack);
    modificationWindow->showResult(id, readBack, written && read);

    for (const char* name :
         {"PAR_PARAM_CAN_ADDR", "PAR_PARAM_CAN_TIMEOUT", "PAR_PARAM_CAN_BITRATE"}) {
        if (int64_t(id) == parameterIdByName(ParameterTable, QLatin1String(name))) {
            showBox(QMessageBox::Information, tr("Attention"),
                    tr("Sauvegarder les paramètres puis éteindre le convertisseur pour prendre "
                       "en compte la configuration CAN puis modifier la configuration CAN IHM."));
            break;
        }
    }
}

void ParameterController::setExpertMode(bool on)
{
    expertMode = on;
    modificationWindow->setExpertMode(on);
}
