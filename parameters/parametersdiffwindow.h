// Lists the differences found between an imported file and the converter's values.
#ifndef BRELVIK_PARAMETERS_PARAMETERSDIFFWINDOW_H
#define BRELVIK_PARAMETERS_PARAMETERSDIFFWINDOW_H

#include <QDialog>

namespace Ui {
class ParametersDiffWindow;
}

class ParametersDiffWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ParametersDiffWindow(QWidget* parent = nullptr);
    ~ParametersDiffWindow() override;

    void setDiffText(const QString& text);
    QString diffText() const;

private:
    Ui::ParametersDiffWindow* ui;
};

// The end of an import: a success box when `diff` is empty, else the differences dialog,
// waited for in a local event loop.
void showComparisonResult(const QString& diff);

#endif
