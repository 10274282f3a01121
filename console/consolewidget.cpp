/*
 * Builds the console tab and connects its controls to the ConsoleModel that holds the trace.
 * Records arrive through appendLine, which tracks the widest line so that fitColumn can size the
 * single column. The model's batchShown signal then either keeps the view at the bottom while
 * following or holds the reader's place when old lines drop off, and this work waits while the tab
 * is hidden. Search scans the model in slices, driven by a zero-delay single-shot timer. Saving
 * takes a snapshot of the model, writes it on a separate thread and reports back through a queued
 * call.
 */
#include "console/consolewidget.h"

#include "ui_consolewidget.h"

#include "console/consolelinedelegate.h"
#include "console/consolemodel.h"
#include "console/consolesave.h"
#include "console/filterwidget.h"
#include "settings/recentfolders.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QThread>

#include <algorithm>

ConsoleWidget::ConsoleWidget(const QVector<Frame*>& txFrames, const QVector<Frame*>& rxFrames,
                             QWidget* parent)
    : QWidget(parent), ui(new Ui::ConsoleWidget), model(new ConsoleModel(this))
{
    // The filter containers, check boxes and view used below exist only after setupUi.
    ui->setupUi(this);
    addRows(txFrames, ui->txCheckboxContainer, &txFilters);
    addRows(rxFrames, ui->rxCheckboxContainer, &rxFilters);
    // On the state change: mouse, keyboard and an assistive tool's "toggle" (which clicks
    // nothing) all reach the rows.
    connect(ui->displayAllRx, &QCheckBox::toggled, this, &ConsoleWidget::displayAllRxchecked);
    connect(ui->displayChangeRx, &QCheckBox::toggled, this,
            &ConsoleWidget::displayOnChangeRxChecked);
    connect(ui->displayAllTx, &QCheckBox::toggled, this, &ConsoleWidget::displayAllTxchecked);
    connect(ui->displayChangeTx, &QCheckBox::toggled, this,
            &ConsoleWidget::displayOnChangeTxChecked);

    // One column of one-line rows of a fixed height: the view then needs no per-row layout,
    // whatever the number of lines.
    QTableView* view = ui->console;
    view->setModel(model);
    view->setItemDelegate(new ConsoleLineDelegate(view));
    // ScrollPerItem makes the vertical bar count rows, which the row shift in batchShown relies
    // on.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* rowsHeader = view->verticalHeader();
    rowsHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowsHeader->setMinimumSectionSize(1);
    // Each row is the font's height plus 2 pixels; with Fixed sections every row keeps it.
    rowsHeader->setDefaultSectionSize(view->fontMetrics().height() + 2);
    // The row header is the direction column.
    rowsHeader->setVisible(true);
    rowsHeader->setDefaultAlignment(Qt::AlignCenter);
    // Twice the width of "Tx" plus 8 pixels, independent of the number of rows.
    rowsHeader->setFixedWidth(view->fontMetrics().horizontalAdvance(QStringLiteral("Tx")) * 2 + 8);
    // The column's width is set only by fitColumn.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setStretchLastSection(false);

    connect(model, &ConsoleModel::batchShown, this, &ConsoleWidget::batchShown);
    // A reset discards the width records of the old lines: following resumes and the column
    // shrinks back to the viewport's width.
    connect(model, &ConsoleModel::modelReset, this, [this] {
        following = true;
        widestLine = 0;
        longestLines.clear();
        fitColumn();
        updateDroppedLabel();
    });
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Following holds only while the bar is at its maximum, so scrolling up stops it and
        // returning to the bottom, by hand or by scrollToBottom, resumes it.
        following = value >= ui->console->verticalScrollBar()->maximum();
    });
    connect(ui->clearConsoleButton, &QPushButton::clicked, this, &ConsoleWidget::clearLines);
    connect(ui->saveConsoleButton, &QPushButton::clicked, this, &ConsoleWidget::save);
    connect(ui->openLogButton, &QPushButton::clicked, this, &ConsoleWidget::open);
    connect(ui->cancelLoadButton, &QPushButton::clicked, this, &ConsoleWidget::cancelLoadRequested);
    connect(ui->pauseButton, &QPushButton::toggled, this, [this](bool on) {
        model->setPaused(on);
        // On resume, a view that was following goes back to the newest line.
        if (!on && following)
            ui->console->scrollToBottom();
    });
    connect(ui->findNextButton, &QPushButton::clicked, this, [this] {
        searchText = ui->searchEdit->text();
        if (searchText.isEmpty())
            return;
        const QModelIndex current = ui->console->currentIndex();
        // The search starts after the current row, or at row 0 if none is current, and covers each
        // row once because searchLeft starts at the row count.
        searchFrom = current.isValid() ? current.row() + 1 : 0;
        searchLeft = model->rowCount();
        ui->logLabel->setText(tr("Recherche de « %1 »…").arg(searchText));
        // A zero delay runs the first slice from the event loop rather than inside the click.
        searchTimer.start(0);
    });
    connect(ui->searchEdit, &QLineEdit::returnPressed, ui->findNextButton, &QPushButton::click);
    searchTimer.setSingleShot(true);
    connect(&searchTimer, &QTimer::timeout, this, &ConsoleWidget::searchStep);
    connect(ui->filterCheckBox, &QCheckBox::toggled, this, &ConsoleWidget::applyFilter);
    // While filtering is on, every edit of the search text refilters; with it off, the text is
    // used only by Suivant.
    connect(ui->searchEdit, &QLineEdit::textChanged, this, [this] {
        if (ui->filterCheckBox->isChecked())
            applyFilter();
    });
    // The summary of a log may be long: it gives way to the search field and shows whole in
    // its tooltip.
    const int chars = ui->searchEdit->fontMetrics().averageCharWidth();
    ui->searchEdit->setMinimumWidth(chars * 20);
    ui->searchEdit->setMaximumWidth(chars * 36);
    ui->logLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ui->searchLayout->setStretchFactor(ui->logLabel, 1);
    // -1 hides the progress bar and Annuler and enables Ouvrir.
    showLoadProgress(-1);
    updateDroppedLabel();
}

ConsoleWidget::~ConsoleWidget()
{
    // A save under way reads only its own copy of the lines; let it finish its file.
    if (saver)
        saver->wait();
    delete ui;
}

void ConsoleWidget::addRows(const QVector<Frame*>& frames, QWidget* container,
                            QMap<Frame*, FilterWidget*>* filters)
{
    // The container must have a box layout; 32 is the stretch factor of each frame's row.
    auto* layout = qobject_cast<QBoxLayout*>(container->layout());
    for (Frame* frame : frames) {
        auto* row = new FilterWidget(frame->name, container);
        layout->addWidget(row, 32);
        filters->insert(frame, row);
        connect(row, &FilterWidget::FilterUpdated, this, &ConsoleWidget::FilterWidgetUpdate);
    }
}

void ConsoleWidget::clearLines()
{
    model->clear();
    emit cleared();
}

void ConsoleWidget::setTracingEnabled(bool on)
{
    ui->enableTraceButton->setChecked(on);
}

void ConsoleWidget::showLoadProgress(int percent)
{
    const bool loading = percent >= 0;
    ui->loadProgress->setVisible(loading);
    ui->cancelLoadButton->setVisible(loading);
    ui->openLogButton->setEnabled(!loading);
    if (loading)
        ui->loadProgress->setValue(percent);
}

void ConsoleWidget::showLogSummary(const QString& text)
{
    ui->logLabel->setText(text);
    ui->logLabel->setToolTip(text);
}

QString ConsoleWidget::askOpenPath()
{
    return QFileDialog::getOpenFileName(this, tr("Ouvrir un journal"), QString(),
                                        tr("Journal candump (*.log)") + QStringLiteral(";;") +
                                            tr("Tous les fichiers (*)"));
}

void ConsoleWidget::open()
{
    const QString path = askOpenPath();
    // A cancelled dialog gives an empty path, and no signal is sent.
    if (!path.isEmpty())
        emit openLogRequested(path);
}

void ConsoleWidget::searchStep()
{
    const int rows = model->rowCount();
    // An empty model, or every row already scanned, ends the search with the not-found message.
    if (rows == 0 || searchLeft <= 0) {
        ui->logLabel->setText(tr("« %1 » introuvable").arg(searchText));
        return;
    }
    // Example: 50000 rows from row 10 are scanned as slices of 20000, 20000 and 10000, with
    // searchFrom going 10, 20010, 40010 until searchLeft reaches 0.
    const int slice = std::min(searchLeft, 20000);
    // The modulo handles Suivant on the last row, which gives searchFrom equal to the row count,
    // and a trace that has shrunk since the last step.
    const int row = model->findRow(searchText, searchFrom % rows, slice);
    if (row >= 0) {
        ui->logLabel->clear();
        // Following stops so that the next batch does not scroll the match away.
        following = false;
        ui->console->setCurrentIndex(model->index(row));
        ui->console->scrollTo(model->index(row), QAbstractItemView::PositionAtCenter);
        return;
    }
    searchFrom = (searchFrom + slice) % rows;
    searchLeft -= slice;
    searchTimer.start(0);
}

void ConsoleWidget::applyFilter()
{
    model->setFilter(ui->filterCheckBox->isChecked() ? ui->searchEdit->text() : QString());
    // After refiltering, the view follows the newest line again.
    following = true;
}

bool ConsoleWidget::tracingEnabled() const
{
    return ui->enableTraceButton->isChecked();
}

bool ConsoleWidget::filterFlags(Frame* frame, bool* display, bool* onChangeOnly) const
{
    FilterWidget* row = rxFilters.value(frame);
    if (!row)
        row = txFilters.value(frame);
    if (!row) {
        *display = false;
        *onChangeOnly = false;
        return false;
    }
    row->flags(display, onChangeOnly);
    return true;
}

void ConsoleWidget::appendLine(ConsoleRecord record)
{
    // The column is as wide as the widest line seen. Counting a line's characters is cheap;
    // only a line longer than any of its frame's before is formatted and measured, which
    // happens a few times per frame, not per line.
    const int length = consoleLineLength(record);
    // operator[] inserts 0 for a frame not seen before, so the first non-empty line of each frame
    // is measured.
    int& longest = longestLines[record.frame];
    if (length > longest) {
        longest = length;
        const int width = ConsoleLineDelegate::lineWidth(consoleLine(record), ui->console->font());
        // widestLine only grows here; a model reset sets it back to 0.
        widestLine = std::max(widestLine, width);
    }
    model->append(std::move(record));
}

void ConsoleWidget::FilterWidgetUpdate(bool display, bool onChangeOnly)
{
    // QMap::key is a linear search over the values, and received rows are tried before transmitted
    // ones.
    auto* row = qobject_cast<FilterWidget*>(sender());
    Frame* frame = rxFilters.key(row, nullptr);
    if (!frame)
        frame = txFilters.key(row, nullptr);
    if (frame)
        emit FilterUpdated(frame, display, onChangeOnly);
}

void ConsoleWidget::displayAllRxchecked(bool checked)
{
    // Applies to every received frame's row; the three slots below do the same for the other check
    // boxes.
    for (FilterWidget* row : qAsConst(rxFilters))
        row->setDisplay(checked);
}

void ConsoleWidget::displayOnChangeRxChecked(bool checked)
{
    for (FilterWidget* row : qAsConst(rxFilters))
        row->setOnChange(checked);
}

void ConsoleWidget::displayAllTxchecked(bool checked)
{
    for (FilterWidget* row : qAsConst(txFilters))
        row->setDisplay(checked);
}

void ConsoleWidget::displayOnChangeTxChecked(bool checked)
{
    for (FilterWidget* row : qAsConst(txFilters))
        row->setOnChange(checked);
}

void ConsoleWidget::batchShown(int shifted)
{
    // Nobody sees a hidden console: it catches up when shown.
    if (!isVisible()) {
        behindView = true;
        return;
    }
    QScrollBar* bar = ui->console->verticalScrollBar();
    if (following) {
        ui->console->scrollToBottom();
    } else if (shifted > 0) {
        // The oldest lines left the top: keep the lines the user reads where they are.
        bar->setValue(std::max(0, bar->value() - shifted));
    }
    // The lines of this batch may have raised widestLine.
    fitColumn();
    updateDroppedLabel();
}

void ConsoleWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A single catch-up replaces every batch that arrived while the tab was hidden.
    if (behindView) {
        behindView = false;
        if (following)
            ui->console->scrollToBottom();
        fitColumn();
        updateDroppedLabel();
    }
}

void ConsoleWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The column is at least the viewport's width, which a resize changes.
    fitColumn();
}

void ConsoleWidget::fitColumn()
{
    // At least the view's width, so that the rows' background spans it.
    QTableView* view = ui->console;
    const int width = std::max(widestLine, view->viewport()->width());
    if (view->columnWidth(0) != width)
        view->setColumnWidth(0, width);
}

void ConsoleWidget::updateDroppedLabel()
{
    const qint64 dropped = model->droppedCount();
    ui->droppedLabel->setVisible(dropped > 0);
    if (dropped > 0)
        ui->droppedLabel->setText(tr("%L1 lignes plus anciennes retirées").arg(dropped));
}

QString ConsoleWidget::askSavePath(bool* candump)
{
    const QString textFilter = tr("Texte (*.txt)");
    const QString candumpFilter = tr("Journal candump (*.log)");
    QString chosen = textFilter;
    // chosen starts as the text filter, and the dialog sets it to the filter the user picked.
    QString path =
        QFileDialog::getSaveFileName(this, tr("Enregistrer la console"),
                                     RecentFolders::folder(QStringLiteral("console")),
                                     textFilter + QStringLiteral(";;") + candumpFilter, &chosen);
    if (path.isEmpty())
        return path;
    // The folder is remembered before any suffix is added; adding one does not change the folder.
    RecentFolders::remember(QStringLiteral("console"), path);
    // A typed suffix wins over the chosen filter: "trace.log" saved under Texte is still candump,
    // "trace" saved under the candump filter becomes "trace.log", and "trace.csv" gives text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty())
        path += chosen == candumpFilter ? QStringLiteral(".log") : QStringLiteral(".txt");
    *candump = suffix == QLatin1String("log") || (suffix.isEmpty() && chosen == candumpFilter);
    return path;
}

void ConsoleWidget::showError(const QString& text)
{
    QMessageBox::critical(this, tr("Erreur"), text);
}

void ConsoleWidget::save()
{
    bool candump = false;
    const QString path = askSavePath(&candump);
    if (!path.isEmpty())
        saveTo(path, candump);
}

void ConsoleWidget::saveTo(const QString& path, bool candump)
{
    // One save at a time: a call made while a save runs is ignored, even though saveTo is public
    // and bypasses the disabled button.
    if (saver)
        return;
    // Formatting a million lines takes seconds: the GUI thread, which also runs the control
    // panel's 20 ms transmissions, only takes a snapshot, which copies no line.
    const ConsoleSnapshot records = model->snapshot();
    const ConsoleFileFormat format = candump ? ConsoleFileFormat::Candump : ConsoleFileFormat::Text;
    ui->saveConsoleButton->setEnabled(false);
    // The lambda captures the snapshot by value, so the thread keeps its blocks alive whatever the
    // store does meanwhile.
    saver = QThread::create([this, records, path, format] {
        QString error;
        const bool ok = saveConsoleSnapshot(records, path, format, &error);
        // The result goes back to this widget's thread through a queued call, because the button
        // and the message box must only be touched there.
        QMetaObject::invokeMethod(
            this,
            [this, ok, path, error] {
                ui->saveConsoleButton->setEnabled(true);
                if (!ok)
                    showError(
                        tr("La console n'a pas pu être enregistrée dans %1 : %2").arg(path, error));
                emit saveFinished(ok);
            },
            Qt::QueuedConnection);
    });
    // The thread object deletes itself once finished, which nulls saver and allows the next save.
    connect(saver, &QThread::finished, saver, &QObject::deleteLater);
    saver->start();
}
