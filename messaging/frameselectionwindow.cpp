/*
 * Keeps the dialog's two check lists, transmit and receive, in step with frame vectors and a
 * stored map of frame name to flag. Position i in a column's vector is bit i of that column's
 * list, so SetFrames, SetSelection and GetSelection all translate through bitOf, using the vectors
 * kept since the last SetFrames. A map given to fromMap waits in storedSelection until SetFrames
 * rebuilds the lists and applies it. showEvent records the lists' values so that reject can put
 * them back.
 */
#include "messaging/frameselectionwindow.h"

#include "messaging/checkboxlist.h"
#include "settings/persistencemanager.h"
#include "ui_frameselectionwindow.h"

#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// One bit per frame: a column holds at most 32 frames.
constexpr int kMaxFramesPerColumn = 32;

uint32_t bitOf(int position)
{
    // Position 3 gives 0x8. Position 32 or more gives 0 rather than shifting a 32-bit value by its
    // full width, so such a frame has no box and always reads back as unselected.
    return position < kMaxFramesPerColumn ? uint32_t(1) << position : 0;
}

CheckBoxList* replaceList(CheckBoxList* old, const QVector<Frame*>& frames, QWidget* container,
                          QLabel* label)
{
    // The old list is deleted before the new one is added, so the container's layout holds only
    // the new list. The container's layout must be a QVBoxLayout.
    delete old;
    QMap<uint32_t, QString> labels;
    for (int i = 0; i < frames.size() && i < kMaxFramesPerColumn; ++i)
        labels.insert(bitOf(i), frames[i]->name);
    auto* list = new CheckBoxList(labels, container);
    static_cast<QVBoxLayout*>(container->layout())->addWidget(list, 4);
    // The label's shortcut moves focus to the rebuilt list.
    label->setBuddy(list);
    return list;
}

uint32_t selectionBits(const QVector<Frame*>& frames, const QMap<Frame*, bool>& selection)
{
    uint32_t bits = 0;
    for (int i = 0; i < frames.size(); ++i) {
        if (selection.value(frames[i], false))
            bits |= bitOf(i);
    }
    return bits;
}

void readSelection(const QVector<Frame*>& frames, const CheckBoxList* list,
                   QMap<Frame*, bool>& selection)
{
    // With no list, every frame reads as unselected.
    const uint32_t bits = list ? list->GetValue() : 0;
    for (int i = 0; i < frames.size(); ++i)
        selection[frames[i]] = (bits & bitOf(i)) != 0;
}

} // namespace

FrameSelectionWindow::FrameSelectionWindow(const QVector<Frame*>& txFrames,
                                           const QVector<Frame*>& rxFrames, QWidget* parent)
    : QDialog(parent), ui(new Ui::FrameSelectionWindow)
{
    ui->setupUi(this);
    // Registered before SetFrames, so a map that has reached fromMap by then is applied when the
    // lists are built.
    PersistenceManager::instance()->registerItem(this);
    SetFrames(txFrames, rxFrames);
}

FrameSelectionWindow::~FrameSelectionWindow() = default;

void FrameSelectionWindow::SetFrames(const QVector<Frame*>& tx, const QVector<Frame*>& rx)
{
    txFrames = tx;
    rxFrames = rx;
    txList = replaceList(txList, txFrames, ui->txContainer, ui->label_2);
    rxList = replaceList(rxList, rxFrames, ui->rxContainer, ui->label3);
    // Each rebuild applies the stored map, not the choice the old lists showed.
    ApplyStoredSelection();
}

void FrameSelectionWindow::ApplyStoredSelection()
{
    // A frame is shown unless the file says 0 for it; text that is not a number says 0 too.
    auto fromStore = [this](const QVector<Frame*>& frames) {
        QMap<Frame*, bool> selection;
        for (Frame* frame : frames) {
            const auto stored = storedSelection.constFind(frame->name);
            // A frame stored as "0" is hidden; a frame the map does not name is shown.
            selection[frame] = stored == storedSelection.constEnd() ||
                               AbstractPersistentItem::decimalValue(stored.value(), 0) != 0;
        }
        return selection;
    };
    SetSelection(fromStore(txFrames), fromStore(rxFrames));
}

void FrameSelectionWindow::SetSelection(const QMap<Frame*, bool>& txSelection,
                                        const QMap<Frame*, bool>& rxSelection)
{
    txList->SetValue(selectionBits(txFrames, txSelection));
    rxList->SetValue(selectionBits(rxFrames, rxSelection));
}

void FrameSelectionWindow::GetSelection(QMap<Frame*, bool>& txSelection,
                                        QMap<Frame*, bool>& rxSelection) const
{
    readSelection(txFrames, txList, txSelection);
    readSelection(rxFrames, rxList, rxSelection);
}

QString FrameSelectionWindow::groupName() const
{
    return QStringLiteral("MessageBoxWidget.FrameSelectionWindow");
}

QMap<QString, QString> FrameSelectionWindow::toMap() const
{
    QMap<Frame*, bool> tx;
    QMap<Frame*, bool> rx;
    GetSelection(tx, rx);
    QMap<QString, QString> map;
    // Both columns go into one map. For a name that appears in both, the receive entry wins
    // because it is inserted last.
    for (const QMap<Frame*, bool>* column : {&tx, &rx}) {
        for (auto it = column->cbegin(); it != column->cend(); ++it)
            map.insert(it.key()->name, it.value() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return map;
}

void FrameSelectionWindow::fromMap(const QMap<QString, QString>& map)
{
    storedSelection = map;
}

void FrameSelectionWindow::accept()
{
    acceptedByUser = true;
    QDialog::accept();
}

void FrameSelectionWindow::reject()
{
    acceptedByUser = false;
    // The recorded values belong to the current opening only while the dialog is visible. A reject
    // while hidden leaves the lists unchanged.
    if (isVisible()) {
        txList->SetValue(shownTxBits);
        rxList->SetValue(shownRxBits);
    }
    QDialog::reject();
}

void FrameSelectionWindow::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) { // not when the window system merely maps it again
        shownTxBits = txList->GetValue();
        shownRxBits = rxList->GetValue();
    }
    QDialog::showEvent(event);
}
