/*
 * Builds the messaging tab with one row per catalogue frame in either the transmit or the receive
 * column, plus the frame-selection dialog, which a context-menu entry opens. Rows are shown or
 * hidden from the dialog's selection at construction and after each accepted opening. Each resize
 * stacks the two columns when they no longer fit side by side.
 */
#include "messaging/messageboxwidget.h"

#include "can/framecatalogue.h"
#include "messaging/frameselectionwindow.h"
#include "messaging/rxframewidget.h"
#include "messaging/txframewidget.h"
#include "settings/dialogloop.h"
#include "ui_messageboxwidget.h"

#include <QResizeEvent>
#include <QStyle>

#include <QMenu>
#include <QVBoxLayout>

MessageBoxWidget::MessageBoxWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::MessageBoxWidget), contextMenu(new QMenu(this))
{
    ui->setupUi(this);
    contextMenu->addAction(tr("Sélectionner les trames à afficher"), this,
                           &MessageBoxWidget::ShowFrameSelectionWindow);
    connect(this, &QWidget::customContextMenuRequested, this, &MessageBoxWidget::ShowContextMenu);

    auto* txLayout = new QVBoxLayout(ui->txFrameContainer);
    auto* rxLayout = new QVBoxLayout(ui->rxFrameContainer);
    for (Frame* frame : frameCatalogue()) {
        // A frame with received equal to 0 goes to the transmit column; any other value goes to
        // the receive column.
        if (frame->received == 0) {
            auto* row = new TxFrameWidget(frame, ui->txFrameContainer);
            txFrameWidgets.insert(frame, row);
            txLayout->addWidget(row, 0, Qt::AlignTop);
        } else {
            auto* row = new RxFrameWidget(frame, ui->rxFrameContainer);
            rxFrameWidgets.insert(frame, row);
            rxLayout->addWidget(row, 0, Qt::AlignTop);
        }
    }
    // The expanding spacer keeps the rows at the top when a column is taller than its rows.
    txLayout->addItem(new QSpacerItem(0, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
    rxLayout->addItem(new QSpacerItem(0, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // The keys of a map keyed by pointer come in address order, and that is the order of the
    // dialog's check boxes.
    selectionWindow = new FrameSelectionWindow(txFrameWidgets.keys().toVector(),
                                               rxFrameWidgets.keys().toVector(), this);
    ApplyFrameSelection();
}

MessageBoxWidget::~MessageBoxWidget() = default;

void MessageBoxWidget::ApplyFrameSelection()
{
    QMap<Frame*, bool> tx;
    QMap<Frame*, bool> rx;
    selectionWindow->GetSelection(tx, rx);
    // A frame missing from the selection is hidden.
    for (auto it = txFrameWidgets.cbegin(); it != txFrameWidgets.cend(); ++it)
        it.value()->setVisible(tx.value(it.key(), false));
    for (auto it = rxFrameWidgets.cbegin(); it != rxFrameWidgets.cend(); ++it)
        it.value()->setVisible(rx.value(it.key(), false));
}

void MessageBoxWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int needed = ui->txFrameContainer->minimumSizeHint().width() +
                       ui->rxFrameContainer->minimumSizeHint().width() +
                       2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                       ui->splitter->handleWidth() + 2 * ui->txScroll->frameWidth() +
                       2 * ui->rxScroll->frameWidth() + layout()->contentsMargins().left() +
                       layout()->contentsMargins().right();
    // With column widths of 400 and 350, scrollbars of 16, a handle of 5, frames of 1 and margins
    // of 9, needed is 809, so a width of 800 stacks the columns.
    const Qt::Orientation wanted = width() >= needed ? Qt::Horizontal : Qt::Vertical;
    if (ui->splitter->orientation() != wanted)
        ui->splitter->setOrientation(wanted);
}

void MessageBoxWidget::ShowContextMenu(const QPoint& point)
{
    // The point arrives in widget coordinates, but popup takes global ones.
    contextMenu->popup(mapToGlobal(point));
}

void MessageBoxWidget::ShowFrameSelectionWindow()
{
    // The stored map applied by SetFrames is then overridden, so the dialog opens with what the
    // rows actually show.
    selectionWindow->SetFrames(txFrameWidgets.keys().toVector(), rxFrameWidgets.keys().toVector());
    QMap<Frame*, bool> tx;
    QMap<Frame*, bool> rx;
    for (auto it = txFrameWidgets.cbegin(); it != txFrameWidgets.cend(); ++it)
        tx.insert(it.key(), !it.value()->isHidden());
    for (auto it = rxFrameWidgets.cbegin(); it != rxFrameWidgets.cend(); ++it)
        rx.insert(it.key(), !it.value()->isHidden());
    selectionWindow->SetSelection(tx, rx);

    runDialog(*selectionWindow);
    // A cancelled dialog leaves the rows untouched.
    if (selectionWindow->wasAccepted())
        ApplyFrameSelection();
}
