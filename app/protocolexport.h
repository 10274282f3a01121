// "Fichier > Exporter la description du protocole": the converter's frames as a DBC file
// for other CAN tools.
#ifndef BRELVIK_APP_PROTOCOLEXPORT_H
#define BRELVIK_APP_PROTOCOLEXPORT_H

#include <QObject>

class QMenu;
class QAction;
class QWidget;

class ProtocolExport : public QObject
{
    Q_OBJECT

public:
    // Adds the action to `menu`, before `before` (at the end when null).
    ProtocolExport(QMenu* menu, QAction* before, QWidget* dialogParent);

    QAction* action() const { return exportAction; }

    // Writes the description to `fileName` (".dbc" added when it has no suffix) and tells
    // the user how it went. Returns whether the file was written.
    bool exportTo(QString fileName);

public slots:
    void run();

private:
    QAction* exportAction;
    QWidget* parentWidget;
};

#endif
