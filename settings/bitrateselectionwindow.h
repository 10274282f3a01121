// Offers the CAN bitrates by their code in the settings file.
#ifndef BRELVIK_SETTINGS_BITRATESELECTIONWINDOW_H
#define BRELVIK_SETTINGS_BITRATESELECTIONWINDOW_H

#include <QDialog>

namespace Ui {
class BitrateSelectionWindow;
}

class BitrateSelectionWindow : public QDialog
{
    Q_OBJECT

public:
    explicit BitrateSelectionWindow(QWidget* parent = nullptr);
    ~BitrateSelectionWindow() override;

    bool wasAccepted() const { return acceptedByUser; }
    int GetBitrate() const;
    // Selects the item carrying this code; an unknown code leaves the selection alone.
    void SetBitrate(int code);

public slots:
    void accept() override;
    void reject() override;

private:
    Ui::BitrateSelectionWindow* ui;
    bool acceptedByUser = false;
};

#endif
