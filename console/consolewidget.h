// The console tab: per-frame filter rows for transmitted and received frames above, the trace
// below. The trace is a bounded list of records that the view formats only for the rows on
// screen, so tracing a full bus leaves the window responsive.
#ifndef BRELVIK_CONSOLE_CONSOLEWIDGET_H
#define BRELVIK_CONSOLE_CONSOLEWIDGET_H

#include "can/frame.h"
#include "console/consolerecord.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>

namespace Ui {
class ConsoleWidget;
}
class ConsoleModel;
class FilterWidget;
class QThread;

class ConsoleWidget : public QWidget
{
    Q_OBJECT

public:
    ConsoleWidget(const QVector<Frame*>& txFrames, const QVector<Frame*>& rxFrames,
                  QWidget* parent);
    ~ConsoleWidget() override;

    bool tracingEnabled() const;
    // The frame's row, received frames first; false (both flags off) for a frame without one.
    bool filterFlags(Frame* frame, bool* display, bool* onChangeOnly) const;
    void appendLine(ConsoleRecord record);

    ConsoleModel* lines() const { return model; }
    // Saves the kept lines away from the GUI thread; "Enregistrer" is disabled meanwhile and
    // saveFinished() comes once the file is complete or has failed.
    void saveTo(const QString& path, bool candump);
    FilterWidget* rxFilter(Frame* frame) const { return rxFilters.value(frame); }
    FilterWidget* txFilter(Frame* frame) const { return txFilters.value(frame); }

    // Empties the trace, as "Effacer" does.
    void clearLines();
    void setTracingEnabled(bool on);
    // While a log is read: its progress in percent, or -1 once it is over.
    void showLoadProgress(int percent);
    // What the last opened log held, or why it could not be read.
    void showLogSummary(const QString& text);

signals:
    void FilterUpdated(Frame* frame, bool display, bool onChangeOnly);
    // "Ouvrir": the user chose a candump log to show.
    void openLogRequested(const QString& path);
    // "Annuler" while a log is read.
    void cancelLoadRequested();
    void saveFinished(bool ok);
    // "Effacer" emptied the trace.
    void cleared();

public slots:
    void FilterWidgetUpdate(bool display, bool onChangeOnly);
    void displayAllRxchecked(bool checked);
    void displayOnChangeRxChecked(bool checked);
    void displayAllTxchecked(bool checked);
    void displayOnChangeTxChecked(bool checked);

protected:
    // The file dialog of "Enregistrer"; tests answer it without a modal loop.
    virtual QString askSavePath(bool* candump);
    // The file dialog of "Ouvrir".
    virtual QString askOpenPath();
    virtual void showError(const QString& text);
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addRows(const QVector<Frame*>& frames, QWidget* container,
                 QMap<Frame*, FilterWidget*>* filters);
    void batchShown(int shifted);
    void fitColumn();
    void updateDroppedLabel();
    void save();
    void open();
    // Goes on with "Suivant": scans a slice of the rows, so a long trace never holds the window.
    void searchStep();
    void applyFilter();

    Ui::ConsoleWidget* ui;
    QMap<Frame*, FilterWidget*> rxFilters;
    QMap<Frame*, FilterWidget*> txFilters;
    ConsoleModel* model;
    QPointer<QThread> saver;         // the save under way, if any
    bool following = true;           // the view shows the newest line until the user scrolls up
    bool behindView = false;         // batches came while hidden: scroll and label are to catch up
    int widestLine = 0;              // pixels of the widest line since the last clear
    QHash<Frame*, int> longestLines; // per frame, characters of its longest line
    QTimer searchTimer;
    QString searchText; // the search under way
    int searchFrom = 0; // its next row
    int searchLeft = 0; // rows it has still to look at
};

#endif
