// The small window shown while a whole set of parameters travels to or from the converter.
#ifndef BRELVIK_PARAMETERS_PARAMETERSSTATUSWINDOW_H
#define BRELVIK_PARAMETERS_PARAMETERSSTATUSWINDOW_H

#include <QWidget>

namespace Ui {
class ParametersStatusWindow;
}

class ParametersStatusWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ParametersStatusWindow(QWidget* parent = nullptr);
    ~ParametersStatusWindow() override;

    void setStatusText(const QString& text);
    void setProgress(int value);
    // The bar counts parameters: `total` of them make it full.
    void setProgressRange(int total);

    // The Cancel button takes a click once per transfer; showing the window arms it again.
    void armCancel();

    QString statusText() const;
    int progress() const;
    int progressMaximum() const;

signals:
    void cancelRequested();

private:
    Ui::ParametersStatusWindow* ui;
};

#endif
