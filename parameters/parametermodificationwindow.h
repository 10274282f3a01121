// Reads, changes and saves one parameter at a time. Values are shown as signed 32-bit numbers,
// so 4294967295 reads -1 and entering -1 writes 4294967295.
#ifndef BRELVIK_PARAMETERS_PARAMETERMODIFICATIONWINDOW_H
#define BRELVIK_PARAMETERS_PARAMETERMODIFICATIONWINDOW_H

#include <QWidget>

#include <cstdint>

namespace Ui {
class ParameterModificationWindow;
}

class ParameterModificationWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ParameterModificationWindow(QWidget* parent = nullptr);
    ~ParameterModificationWindow() override;

    void setExpertMode(bool on);
    void showResult(uint32_t id, uint32_t value, bool ok);
    void setUnit(const QString& text);

signals:
    void ReadParamRequest(uint32_t parameterId);
    void UpdateParameterRequest(uint32_t parameterId, uint32_t value);
    void SaveParameterRequest();
    void UpdateUnitFieldRequest(QString text);

public slots:
    void readButtonPressed();
    void updateButtonPressed();
    void on_paramComboBox_currentIndexChanged(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The error box goes through here, so that tests can answer it without a modal loop.
    virtual void showError(const QString& title, const QString& text);

private:
    uint32_t currentId() const;
    void updateWriteButton();

    Ui::ParameterModificationWindow* ui;
    bool expertMode = false;
};

#endif
