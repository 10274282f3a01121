// Offers the interface languages by their value in the settings file.
#ifndef BRELVIK_SETTINGS_LANGUAGEWINDOW_H
#define BRELVIK_SETTINGS_LANGUAGEWINDOW_H

#include <QDialog>

#include <cstdint>

namespace Ui {
class LanguageWindow;
}

class LanguageWindow : public QDialog
{
    Q_OBJECT

public:
    explicit LanguageWindow(QWidget* parent = nullptr);
    ~LanguageWindow() override;

    bool wasAccepted() const { return acceptedByUser; }
    // 0 English, 1 French.
    uint32_t GetLanguage() const;
    // Selects the item carrying this value; an unknown value leaves the selection alone.
    void SetLanguage(uint32_t language);

public slots:
    void accept() override;
    void reject() override;

private:
    Ui::LanguageWindow* ui;
    bool acceptedByUser = false;
};

#endif
