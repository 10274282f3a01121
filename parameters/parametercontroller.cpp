/*
 * Drives the user's side of parameter transfers. It checks the converter's mode, asks for files,
 * and moves a phase through the bulk reads and writes that ParameterManager runs and reports back.
 * Writing a file goes through ReadingBeforeWrite, then a backup and a confirmation, then Writing,
 * then ReadingBack and a comparison. An export goes from Exporting to a CSV write. The finish
 * handlers act only on results that match the current phase, and confirmQuit uses the phase to
 * stop a write under way. Single reads, updates and saves from the modification window use the
 * manager's blocking calls.
 */
#include "parameters/parametercontroller.h"

#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "parameters/csvparameter.h"
#include "parameters/parameterbackups.h"
#include "parameters/parametercommunication.h"
#include "parameters/parametercomparison.h"
#include "parameters/parametermanager.h"
#include "parameters/parametermodificationwindow.h"
#include "parameters/parametersdiffwindow.h"
#include "parameters/parametersreviewwindow.h"
#include "parameters/parametersstatuswindow.h"
#include "parameters/parametertable.h"
#include "parameters/runaside.h"
#include "settings/persistencemanager.h"
#include "settings/recentfolders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

constexpr uint32_t kSettingsMode = 4;
constexpr uint32_t kMaintenanceMode = 5;
const QString kBackupSubfolder = QStringLiteral("/parameterBackups");
// The parameter files' dialogs share their last folder.
const QString kParameterFolder = QStringLiteral("parameters");

} // namespace

// With no folder given, backups go to the persistence directory plus "/parameterBackups". Both
// windows are made without a parent, which is why the destructor deletes them.
ParameterController::ParameterController(ParameterManager* manager, QObject* parent,
                                         const QString& backupFolder)
    : QObject(parent), parameterManager(manager),
      backups(backupFolder.isEmpty()
                  ? PersistenceManager::instance()->directoryPath() + kBackupSubfolder
                  : backupFolder),
      statusWindow(new ParametersStatusWindow(nullptr)),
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
    connect(statusWindow, &ParametersStatusWindow::cancelRequested, this,
            &ParameterController::cancelTransfer);
}

ParameterController::~ParameterController()
{
    delete statusWindow;
    delete modificationWindow;
}

bool ParameterController::converterAcceptsTransfers()
{
    // The first field of the ObjSetpointInfos frame holds the converter's mode. Transfers are
    // allowed only in kSettingsMode or kMaintenanceMode.
    const uint32_t mode = catalogueFrame(ObjSetpointInfos)->fields[0].getter();
    return mode == kSettingsMode || mode == kMaintenanceMode;
}

void ParameterController::showBox(int icon, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Icon(icon), title, text, QMessageBox::Ok);
    box.exec();
}

void ParameterController::startBulk(Phase next, const QString& text, int total)
{
    // The phase is set before anything else, so the finish signal of the transfer started next is
    // matched against it.
    phase = next;
    // The offset is reset so that each new transfer's progress bar starts at zero.
    progressOffset = 0;
    statusWindow->setStatusText(text);
    statusWindow->setProgressRange(total);
    statusWindow->armCancel();
    statusWindow->show();
    parameterManager->prepareBulkTransfer();
}

void ParameterController::finishBulk()
{
    phase = Phase::Idle;
    statusWindow->hide();
}

void ParameterController::cancelTransfer()
{
    // This only asks for the transfer to stop. The phase stays as it is until the transfer's
    // finish signal arrives and is handled.
    statusWindow->setStatusText(tr("Arrêt après le paramètre en cours…"));
    parameterManager->cancelBulkTransfer();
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
    // The extension the filter names is added to a name typed without one, so that the
    // open dialog, which shows only that extension, finds the file again.
    QFileDialog dialog(nullptr, tr("Sauvegarde du fichier de paramètres"),
                       RecentFolders::folder(kParameterFolder), tr("Fichiers CSV (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // If the dialog is cancelled, the name is empty and the function returns before any phase
    // change or request.
    csvFileName = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    if (csvFileName.isEmpty())
        return;
    RecentFolders::remember(kParameterFolder, csvFileName);
    uploadInProgress = false;
    // The progress range is the table's size, while the read may end at the converter's own table
    // end.
    startBulk(Phase::Exporting, tr("Réception des paramètres en cours"), ParameterTable.size());
    emit DownloadAllParameters();
}

bool ParameterController::readyToSend()
{
    // fileValues is cleared first, so a start that is refused keeps no values from an earlier
    // file.
    fileValues.clear();
    if (converterAcceptsTransfers())
        return true;
    showBox(QMessageBox::Critical, tr("Erreur"),
            tr("Le convertisseur doit être en mode maintenance pour envoyer les paramètres."));
    return false;
}

void ParameterController::UploadParameters()
{
    if (!readyToSend())
        return;
    const QString fileName = QFileDialog::getOpenFileName(
        nullptr, tr("Ouvrir le fichier de paramètres"), RecentFolders::folder(kParameterFolder),
        tr("Fichiers CSV (*.csv)"));
    if (fileName.isEmpty())
        return;
    RecentFolders::remember(kParameterFolder, fileName);
    startWrite(fileName);
}

void ParameterController::RestoreBackup()
{
    if (!readyToSend())
        return;
    const QString fileName = QFileDialog::getOpenFileName(
        nullptr, tr("Restaurer une sauvegarde"),
        QDir(backups).exists() ? backups : QDir::homePath(), tr("Fichiers CSV (*.csv)"));
    if (!fileName.isEmpty())
        startWrite(fileName);
}

void ParameterController::startWrite(const QString& fileName)
{
    // A file that does not read completely is refused as a whole: sending part of it, or a
    // value that was not in it, would leave the converter in a state nobody chose.
    CsvParameter::Error error;
    // On a failed read, a message that has a line number is shown as it stands. Any other message
    // is prefixed with the file's name.
    if (!CsvParameter::read(fileName, fileValues, &error)) {
        fileValues.clear();
        const QString reason = error.line > 0
                                   ? error.message
                                   : tr("Le fichier « %1 » ne peut pas être importé : %2.")
                                         .arg(fileName, error.message);
        showBox(QMessageBox::Critical, tr("Erreur"),
                reason + QLatin1Char('\n') + tr("Aucun paramètre n'a été envoyé."));
        return;
    }
    // Clearing refusedWrites means the read-back comparison marks only this write's refusals.
    uploadInProgress = true;
    refusedWrites.clear();
    // Nothing is sent yet: the converter's current values are read first, and reviewAndWrite
    // decides what happens next.
    startBulk(Phase::ReadingBeforeWrite, tr("Lecture des valeurs actuelles du convertisseur"),
              ParameterTable.size());
    emit DownloadAllParameters();
}

void ParameterController::reviewAndWrite(const QVector<uint32_t>& converterValues)
{
    const QString nothingSent = tr("Aucun paramètre n'a été envoyé.");
    // A file longer than the converter's table is refused before any backup. For example, 120 rows
    // against 100 values gives an error.
    if (fileValues.size() > converterValues.size()) {
        showBox(QMessageBox::Critical, tr("Erreur"),
                tr("Le fichier contient %1 paramètres, le convertisseur n'en a que %2.")
                        .arg(fileValues.size())
                        .arg(converterValues.size()) +
                    QLatin1Char('\n') + nothingSent);
        return;
    }
    const QVector<ParameterChange> changes = parameterChanges(converterValues, fileValues);
    // When the file changes nothing, nothing is backed up, asked or sent.
    if (changes.isEmpty()) {
        showBox(QMessageBox::Information, tr("Informations"),
                tr("Le fichier ne change aucun paramètre du convertisseur : rien n'a été "
                   "écrit."));
        return;
    }
    QString backupPath;
    QString why;
    const ParameterBackups keeper(backups);
    const QDateTime now = QDateTime::currentDateTime();
    // The backup of the current values must succeed before the user is asked anything. If it
    // fails, the function stops with nothing sent.
    if (!runAside([&] { return keeper.save(converterValues, now, &backupPath, &why); })) {
        showBox(QMessageBox::Critical, tr("Erreur"),
                tr("Les valeurs actuelles n'ont pas pu être sauvegardées dans %1 : %2.")
                        .arg(QDir::toNativeSeparators(backups), why) +
                    QLatin1Char('\n') + nothingSent);
        return;
    }
    QString note = tr("Les valeurs actuelles sont sauvegardées dans %1.")
                       .arg(QDir::toNativeSeparators(backupPath));
    // A shorter file only touches its own rows. With 80 rows against 100 values, the note names
    // parameters 0 to 79.
    if (fileValues.size() < converterValues.size()) {
        note += QLatin1Char('\n') +
                tr("Le fichier ne contient que les paramètres 0 à %1 ; les autres ne sont pas "
                   "modifiés.")
                    .arg(fileValues.size() - 1);
    }
    // If the user declines, the backup written above remains, but nothing is sent.
    if (!confirmParameterChanges(changes, note))
        return;

    // Only the changed identifiers are sent, as two parallel lists.
    QVector<uint32_t> ids;
    QVector<uint32_t> values;
    for (const ParameterChange& c : changes) {
        ids << c.id;
        values << c.newValue;
    }
    // The range covers the writes plus the read-back. With 3 changes and 100 values it is 103, and
    // writeCount later becomes the offset so the read-back continues the bar from 3.
    writeCount = ids.size();
    startBulk(Phase::Writing, tr("Envoi des paramètres en cours"),
              writeCount + converterValues.size());
    emit UploadParameterList(ids, values);
}

QString ParameterController::writtenSentence(const QVector<uint32_t>& written) const
{
    if (written.isEmpty())
        return tr("Aucun paramètre n'a été écrit.");
    return tr("Paramètres écrits : %1.").arg(parameterList(written));
}

void ParameterController::UploadParameterArrayFinished(QVector<uint32_t> written,
                                                       QVector<uint32_t> refused, int end)
{
    // Results that arrive outside Writing are dropped, for example after confirmQuit has already
    // ended the bulk transfer.
    if (phase != Phase::Writing)
        return;
    refusedWrites = refused;
    // A complete write goes straight to ReadingBack without finishBulk, so the status window stays
    // open.
    if (end == ParameterCommunication::BulkComplete) {
        progressOffset = writeCount;
        statusWindow->setProgress(progressOffset);
        statusWindow->setStatusText(tr("Réception des paramètres en cours"));
        phase = Phase::ReadingBack;
        emit DownloadAllParameters();
        return;
    }
    // Any end other than BulkCancelled is reported with the missing-answers text.
    finishBulk();
    const QString why =
        end == ParameterCommunication::BulkCancelled
            ? tr("L'écriture a été annulée après le paramètre en cours.")
            : tr("Le convertisseur ne répond plus : l'écriture a été arrêtée après %1 réponses "
                 "manquantes.")
                  .arg(ParameterCommunication::kMaxMissedAnswers);
    QString text = why + QLatin1Char('\n') + writtenSentence(written);
    if (!refused.isEmpty())
        text += QLatin1Char('\n') + tr("Ecritures refusées : %1.").arg(parameterList(refused));
    showBox(QMessageBox::Critical, tr("Erreur"), text);
}

void ParameterController::showBulkProgress(int done)
{
    // done counts only the current transfer's requests; during the read-back, the offset adds the
    // writes already made.
    statusWindow->setProgress(progressOffset + done);
}

void ParameterController::DownloadAllParametersFinished(QVector<uint32_t> parametersValue, int end)
{
    // The phase is saved before finishBulk resets it to Idle, so the switch acts on the phase the
    // read belonged to.
    const Phase was = phase;
    finishBulk();
    const bool complete = end == ParameterCommunication::BulkComplete;
    const bool cancelled = end == ParameterCommunication::BulkCancelled;
    switch (was) {
    // No read was expected in these phases, so the result is dropped.
    case Phase::Idle:
    case Phase::Writing:
        return;
    case Phase::ReadingBeforeWrite:
        // A read that is incomplete or empty sends nothing, and a cancellation gets its own
        // message.
        if (!complete || parametersValue.isEmpty()) {
            showBox(QMessageBox::Critical, tr("Erreur"),
                    (cancelled ? tr("La lecture des valeurs actuelles a été annulée.")
                               : tr("Les valeurs actuelles du convertisseur n'ont pas pu être "
                                    "lues : le convertisseur ne répond plus ou refuse la "
                                    "lecture.")) +
                        QLatin1Char('\n') + tr("Aucun paramètre n'a été envoyé."));
            return;
        }
        reviewAndWrite(parametersValue);
        return;
    case Phase::ReadingBack:
        if (!complete) {
            showBox(QMessageBox::Critical, tr("Erreur"),
                    tr("Les paramètres ont été écrits mais n'ont pas pu être relus pour "
                       "vérification."));
            return;
        }
        // Identifiers past the file's rows also appear, with the file side shown as missing.
        showComparisonResult(compareParameters(parametersValue, fileValues, refusedWrites));
        return;
    case Phase::Exporting:
        break;
    }
    // Only a complete, non-empty read is written to the file.
    if (!complete || parametersValue.isEmpty()) {
        showBox(QMessageBox::Critical, tr("Erreur"),
                cancelled ? tr("La lecture a été annulée. Aucun fichier n'a été écrit.")
                          : tr("Les paramètres n'ont pas pu être lus : le convertisseur ne "
                               "répond plus ou refuse la lecture. Aucun fichier n'a été "
                               "écrit."));
        return;
    }
    CsvParameter::Error error;
    if (runAside([&] { return CsvParameter::write(csvFileName, parametersValue, &error); })) {
        showBox(QMessageBox::Information, tr("OK"), tr("L'opération s'est déroulée correctement."));
    } else {
        showBox(QMessageBox::Critical, tr("Erreur"),
                tr("Une erreur est apparue lors de l'écriture du fichier.") + QLatin1Char('\n') +
                    tr("« %1 » n'a pas été écrit : %2. Un fichier de ce nom déjà présent reste tel "
                       "qu'il était.")
                        .arg(csvFileName, error.message));
    }
}

bool ParameterController::confirmQuit()
{
    // Only a write in progress needs the question; reads end without asking.
    if (phase != Phase::Writing)
        return true;
    QMessageBox question(QMessageBox::Question, tr("Ecriture en cours"),
                         tr("Des paramètres sont en cours d'écriture dans le convertisseur. "
                            "Arrêter l'écriture et quitter ?"),
                         QMessageBox::Yes | QMessageBox::No);
    question.setDefaultButton(QMessageBox::No);
    if (question.exec() != QMessageBox::Yes)
        return false;
    // The phase is checked again because the event loop ran while the question was open, and the
    // write's finish handler may have run in the meantime.
    if (phase != Phase::Writing)
        return true; // the write ended while the user was deciding; it was verified or reported
    parameterManager->stopTransfers();
    // finishBulk sets Idle after the stop, so any later UploadParameterArrayFinished is dropped by
    // its phase check.
    finishBulk();
    // The report is taken after the stop. An unconfirmed value of zero or more names the parameter
    // that was sent but never answered.
    const ParameterCommunication::WriteReport report = parameterManager->engine()->writeReport();
    QString text =
        tr("L'écriture a été arrêtée.") + QLatin1Char('\n') + writtenSentence(report.written);
    if (!report.refused.isEmpty())
        text +=
            QLatin1Char('\n') + tr("Ecritures refusées : %1.").arg(parameterList(report.refused));
    if (report.unconfirmed >= 0) {
        text += QLatin1Char('\n') + tr("Le paramètre %1 a été envoyé sans que le convertisseur "
                                       "le confirme.")
                                        .arg(parameterLabel(uint32_t(report.unconfirmed)));
    }
    showBox(QMessageBox::Warning, tr("Ecriture arrêtée"), text);
    return true;
}

void ParameterController::SaveParameters()
{
    // The save blocks until the manager returns, and the failure text points to the converter's
    // mode.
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
    // The unit shown is looked up from the parameter name the user typed.
    modificationWindow->setUnit(
        parameterUnitById(ParameterTable, uint32_t(parameterIdByName(ParameterTable, text))));
}

void ParameterController::UpdateSingleParameter(uint32_t id, uint32_t value)
{
    // The value is read back even when the write failed. The window shows the value read back, and
    // success only when both steps succeeded.
    const bool written = parameterManager->writeParameterBlocking(id, value);
    uint32_t readBack = 0;
    const bool read = parameterManager->readParameterBlocking(id, readBack);
    modificationWindow->showResult(id, readBack, written && read);

    // Changes to the CAN address, timeout or bitrate get a reminder to save and restart the
    // converter. The identifiers are looked up by name on each call.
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
    // The flag is stored here and also passed on to the modification window.
    expertMode = on;
    modificationWindow->setExpertMode(on);
}
