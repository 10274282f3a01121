// The "Courbes" tab: the tree of received fields to choose from, the commands of the view,
// the curves and the cursor's reading. It shows what its controller gives it and reports
// the user's requests.
#ifndef BRELVIK_PLOTS_PLOTSWIDGET_H
#define BRELVIK_PLOTS_PLOTSWIDGET_H

#include <QWidget>

class PlotView;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

class PlotsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PlotsWidget(QWidget* parent = nullptr);

    PlotView* view() const { return plotView; }
    // One top-level row per frame, one checkable child per field, keyed "frame.field".
    void setFields(const QStringList& frames, const QVector<QStringList>& fields,
                   const QVector<QStringList>& units);
    void setChecked(const QString& key, bool checked);
    void setSpan(int seconds);
    void setAutoscale(bool on);
    void setAxisRange(int axis, double min, double max);
    void setAxisEnabled(int axis, bool enabled);
    void setPaused(bool paused);
    void setCursorText(const QString& text);
    void showStatus(const QString& text);
    // While a save runs, "Enregistrer" waits for it.
    void setSaving(bool saving);

signals:
    void fieldToggled(const QString& key, bool checked);
    void pauseToggled(bool paused);
    void followRequested();
    void spanChanged(int seconds);
    void autoscaleToggled(bool on);
    void axisRangeChanged(int axis, double min, double max);
    void saveRequested();
    // The tab appeared on or left the screen.
    void shownChanged(bool shown);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void emitAxisRange(int axis);

    QTreeWidget* tree;
    PlotView* plotView;
    QPushButton* pauseButton;
    QPushButton* followButton;
    QSpinBox* spanBox;
    QCheckBox* autoscaleBox;
    QDoubleSpinBox* minBox[2];
    QDoubleSpinBox* maxBox[2];
    QPushButton* saveButton;
    QLabel* cursorLabel;
    QLabel* statusLabel;
    bool filling = false;
};

#endif
