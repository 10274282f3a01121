// The messaging tab: transmitted frames on the left, received frames on the right, each in
// its own scroll column; a context menu chooses which rows are shown.
#ifndef BRELVIK_MESSAGING_MESSAGEBOXWIDGET_H
#define BRELVIK_MESSAGING_MESSAGEBOXWIDGET_H

#include "can/frame.h"

#include <QMap>
#include <QWidget>

#include <memory>

namespace Ui {
class MessageBoxWidget;
}
class FrameSelectionWindow;
class QMenu;
class RxFrameWidget;
class TxFrameWidget;

class MessageBoxWidget : public QWidget
{
    Q_OBJECT

public:
    // Builds one row per catalogue frame and shows the rows the stored selection keeps.
    explicit MessageBoxWidget(QWidget* parent);
    ~MessageBoxWidget() override;

    const QMap<Frame*, TxFrameWidget*>& TxFrameWidgets() const { return txFrameWidgets; }
    const QMap<Frame*, RxFrameWidget*>& RxFrameWidgets() const { return rxFrameWidgets; }
    FrameSelectionWindow* SelectionWindow() const { return selectionWindow; }

    // Shows the rows the dialog has checked and hides the others.
    void ApplyFrameSelection();

public slots:
    void ShowContextMenu(const QPoint& point);
    // Opens the dialog on what is displayed and waits for it; only OK changes the rows.
    void ShowFrameSelectionWindow();

protected:
    // Side by side when both columns fit whole, one above the other when they do not, so
    // that no row is cut on a small screen.
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<Ui::MessageBoxWidget> ui;
    QMenu* contextMenu;
    QMap<Frame*, TxFrameWidget*> txFrameWidgets;
    QMap<Frame*, RxFrameWidget*> rxFrameWidgets;
    FrameSelectionWindow* selectionWindow = nullptr;
};

#endif
