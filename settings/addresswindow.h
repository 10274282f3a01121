// Asks for the CAN node address.
#ifndef BRELVIK_SETTINGS_ADDRESSWINDOW_H
#define BRELVIK_SETTINGS_ADDRESSWINDOW_H

#include <QDialog>

#include <cstdint>

namespace Ui {
class AddressWindow;
}

class AddressWindow : public QDialog
{
    Q_OBJECT

public:
    explicit AddressWindow(QWidget* parent = nullptr);
    ~AddressWindow() override;

    bool wasAccepted() const { return acceptedByUser; }
    // Decimal or "0x" hexadecimal, as the edit reads it.
    uint32_t GetValue() const;
    void SetValue(uint32_t value);

public slots:
    void accept() override;
    void reject() override;

private:
    Ui::AddressWindow* ui;
    bool acceptedByUser = false;
};

#endif
