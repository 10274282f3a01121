// The row of a frame this program sends: editable field values, a period, and buttons to
// send the frame once or periodically. The controller does the sending.
#ifndef BRELVIK_MESSAGING_TXFRAMEWIDGET_H
#define BRELVIK_MESSAGING_TXFRAMEWIDGET_H

#include "messaging/framewidget.h"

#include <cstdint>
#include <memory>

namespace Ui {
class TxFrameWidget;
}

class TxFrameWidget : public FrameWidget
{
    Q_OBJECT

public:
    TxFrameWidget(Frame* frame, QWidget* parent);
    ~TxFrameWidget() override;

    QVector<uint32_t> GetFieldValues() const;
    void UpdateIdentifier();

signals:
    void sendRequest();
    void periodicSendRequest(bool startTx, int msPeriod);

public slots:
    // Also run when the period changes, so a running transmission takes the new period at
    // once and an idle one receives a stop request.
    void periodicButtonClicked();

private:
    std::unique_ptr<Ui::TxFrameWidget> ui;
};

#endif
