// The row of a frame the converter sends: read-only field values, reception count and
// mean period, and a button that resets both.
#ifndef BRELVIK_MESSAGING_RXFRAMEWIDGET_H
#define BRELVIK_MESSAGING_RXFRAMEWIDGET_H

#include "messaging/framewidget.h"

#include <cstdint>
#include <memory>

namespace Ui {
class RxFrameWidget;
}

class RxFrameWidget : public FrameWidget
{
    Q_OBJECT

public:
    RxFrameWidget(Frame* frame, QWidget* parent);
    ~RxFrameWidget() override;

    // Values beyond the field count are ignored; missing ones leave their fields as they are.
    void UpdateReception(const QVector<uint32_t>& values, int meanPeriodMs, int count);
    void UpdateIdentifier();

signals:
    void ResetFrameCounterPeriod();

private:
    std::unique_ptr<Ui::RxFrameWidget> ui;
};

#endif
