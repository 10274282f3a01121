// Asks for the expert-mode password; the caller decides whether it is right.
#ifndef BRELVIK_SETTINGS_EXPERTMODEWINDOW_H
#define BRELVIK_SETTINGS_EXPERTMODEWINDOW_H

#include <QDialog>

namespace Ui {
class ExpertModeWindow;
}

class ExpertModeWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ExpertModeWindow(QWidget* parent = nullptr);
    ~ExpertModeWindow() override;

    bool wasAccepted() const { return acceptedByUser; }
    QString GetPassword() const;

public slots:
    void accept() override;
    void reject() override;

private:
    Ui::ExpertModeWindow* ui;
    bool acceptedByUser = false;
};

#endif
