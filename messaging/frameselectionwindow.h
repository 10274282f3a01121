// The dialog that chooses which frame rows the messaging tab shows, one check list per
// column. The choice is kept in the settings file between runs.
#ifndef BRELVIK_MESSAGING_FRAMESELECTIONWINDOW_H
#define BRELVIK_MESSAGING_FRAMESELECTIONWINDOW_H

#include "can/frame.h"
#include "settings/abstractpersistentitem.h"

#include <QDialog>
#include <QMap>
#include <QVector>

#include <memory>

namespace Ui {
class FrameSelectionWindow;
}
class CheckBoxList;

class FrameSelectionWindow : public QDialog, public AbstractPersistentItem
{
    Q_OBJECT

public:
    FrameSelectionWindow(const QVector<Frame*>& txFrames, const QVector<Frame*>& rxFrames,
                         QWidget* parent);
    ~FrameSelectionWindow() override;

    // Rebuilds both check lists; position i of a column is bit i of its list.
    void SetFrames(const QVector<Frame*>& txFrames, const QVector<Frame*>& rxFrames);
    // Frames absent from a map count as not selected.
    void SetSelection(const QMap<Frame*, bool>& txSelection, const QMap<Frame*, bool>& rxSelection);
    void GetSelection(QMap<Frame*, bool>& txSelection, QMap<Frame*, bool>& rxSelection) const;

    bool wasAccepted() const { return acceptedByUser; }
    CheckBoxList* TxList() const { return txList; }
    CheckBoxList* RxList() const { return rxList; }

    QString groupName() const override;
    // What the check lists show now: frame name to "1" or "0". A cancelled choice is undone
    // by reject(), so it is never what gets saved.
    QMap<QString, QString> toMap() const override;
    // Only keeps the map; SetFrames applies it.
    void fromMap(const QMap<QString, QString>& map) override;

public slots:
    void accept() override;
    // Also puts back the selection the dialog opened with.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyStoredSelection();

    std::unique_ptr<Ui::FrameSelectionWindow> ui;
    CheckBoxList* txList = nullptr;
    CheckBoxList* rxList = nullptr;
    QVector<Frame*> txFrames;
    QVector<Frame*> rxFrames;
    bool acceptedByUser = false;
    uint32_t shownTxBits = 0; // the check lists' values when the dialog opened
    uint32_t shownRxBits = 0;
    QMap<QString, QString> storedSelection;
};

#endif
