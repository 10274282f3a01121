/*
 * Adds a menu entry that asks for a path and writes the frame catalogue, stamped with the
 * application's version, as a DBC file, then reports the outcome in a modal box. The object is
 * parented to the menu, so it lives as long as the menu does. `run` reaches `exportTo` only when
 * the dialog returns a name, and `exportTo` can also be called on its own.
 */
#include "app/protocolexport.h"

#include "can/dbcexport.h"
#include "can/framecatalogue.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

// The action is also parented to the menu, so both go when the menu is deleted.
ProtocolExport::ProtocolExport(QMenu* menu, QAction* before, QWidget* dialogParent)
    : QObject(menu), exportAction(new QAction(tr("Exporter la description du protocole"), menu)),
      parentWidget(dialogParent)
{
    exportAction->setObjectName(QStringLiteral("actionExportProtocol"));
    menu->insertAction(before, exportAction);
    connect(exportAction, &QAction::triggered, this, &ProtocolExport::run);
}

void ProtocolExport::run()
{
    const QString fileName =
        QFileDialog::getSaveFileName(parentWidget, tr("Exporter la description du protocole"),
                                     QDir::homePath(), tr("Fichiers DBC (*.dbc)"));
    // An empty name means the dialog was cancelled, so nothing is written and no box appears.
    if (!fileName.isEmpty())
        exportTo(fileName);
}

// Only an empty suffix is completed: "proto" becomes "proto.dbc", while "proto.txt" keeps its
// name.
bool ProtocolExport::exportTo(QString fileName)
{
    // The dialog's filter only shows files with the suffix it names.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".dbc");
    QString error;
    // On failure, `error` carries the reason that the box below shows.
    if (!writeDbcFile(fileName, frameCatalogue(), QCoreApplication::applicationVersion(), &error)) {
        QMessageBox box(QMessageBox::Critical, tr("Erreur"),
                        tr("La description du protocole n'a pas pu être écrite dans « %1 » : %2\n"
                           "Un fichier existant à cet endroit n'a pas été modifié.")
                            .arg(QDir::toNativeSeparators(fileName), error),
                        QMessageBox::Ok, parentWidget);
        // `exec` blocks until the box is dismissed, so the return value comes only after the user
        // has seen the result.
        box.exec();
        return false;
    }
    QMessageBox box(QMessageBox::Information, tr("Informations"),
                    tr("La description du protocole a été écrite dans « %1 ».")
                        .arg(QDir::toNativeSeparators(fileName)),
                    QMessageBox::Ok, parentWidget);
    box.exec();
    return true;
}
