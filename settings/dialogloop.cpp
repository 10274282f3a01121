#include "settings/dialogloop.h"

#include <QDialog>
#include <QEventLoop>

void runDialog(QDialog& dialog)
{
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    loop.exec();
}
