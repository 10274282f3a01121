/*
 * Helpers for waiting on dialogs: runDialog blocks its caller in a local event loop until the
 * dialog emits finished, and rejectOpenDialogs ends every visible top-level dialog, which makes
 * such waits return.
 */
#include "settings/dialogloop.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>

void runDialog(QDialog& dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    loop.exec();
}

void rejectOpenDialogs()
{
    // Guarded pointers: a dialog deleted by an earlier reject reads as null here and is skipped.
    QList<QPointer<QDialog>> open;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog && dialog->isVisible())
            open.append(dialog);
    }
    // A reject may run code that closes or deletes other dialogs.
    for (const QPointer<QDialog>& dialog : open) {
        if (dialog && dialog->isVisible())
            dialog->reject();
    }
}
