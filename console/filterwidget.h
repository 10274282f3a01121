// One frame's row in the console's filter lists: show every frame, or only on change.
#ifndef BRELVIK_CONSOLE_FILTERWIDGET_H
#define BRELVIK_CONSOLE_FILTERWIDGET_H

#include <QWidget>

namespace Ui {
class FilterWidget;
}

class FilterWidget : public QWidget
{
    Q_OBJECT

public:
    FilterWidget(const QString& frameName, QWidget* parent);
    ~FilterWidget() override;

    void flags(bool* display, bool* onChangeOnly) const;
    // Programmatic changes: no signal is emitted.
    void setDisplay(bool on);
    void setOnChange(bool on);

signals:
    void FilterUpdated(bool display, bool onChangeOnly);
    void DisplayFilterUpdated(bool checked);
    void OnChangeFilterUpdated(bool checked);

public slots:
    void FilterChanged();

private:
    Ui::FilterWidget* ui;
};

#endif
