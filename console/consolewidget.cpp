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
#include <QMessageBox>
#include <QScrollBar>
#include <QThread>

#include <algorithm>
#include <memory>

ConsoleWidget::ConsoleWidget(const QVector<Frame*>& txFrames, const QVector<Frame*>& rxFrames,
                             QWidget* parent)
    : QWidget(parent), ui(new Ui::ConsoleWidget), model(new ConsoleModel(this))
{
    ui->setupUi(this);
    addRows(txFrames, ui->txCheckboxContainer, &txFilters);
    addRows(rxFrames, ui->rxCheckboxContainer, &rxFilters);
    connect(ui->displayAllRx, &QCheckBox::clicked, this, &ConsoleWidget::displayAllRxchecked);
    connect(ui->displayChangeRx, &QCheckBox::clicked, this,
            &ConsoleWidget::displayOnChangeRxChecked);
    connect(ui->displayAllTx, &QCheckBox::clicked, this, &ConsoleWidget::displayAllTxchecked);
    connect(ui->displayChangeTx, &QCheckBox::clicked, this,
            &ConsoleWidget::displayOnChangeTxChecked);

    // One column of one-line rows of a fixed height: the view then needs no per-row layout,
    // whatever the number of lines.
    QTableView* view = ui->console;
    view->setModel(model);
    view->setItemDelegate(new ConsoleLineDelegate(view));
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* rowsHeader = view->verticalHeader();
    rowsHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowsHeader->setMinimumSectionSize(1);
    rowsHeader->setDefaultSectionSize(view->fontMetrics().height() + 2);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setStretchLastSection(false);

    connect(model, &ConsoleModel::batchShown, this, &ConsoleWidget::batchShown);
    connect(model, &ConsoleModel::modelReset, this, [this] {
        following = true;
        widestLine = 0;
        fitColumnToVisibleLines();
        updateDroppedLabel();
    });
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        following = value >= ui->console->verticalScrollBar()->maximum();
        fitColumnToVisibleLines();
    });
    connect(ui->clearConsoleButton, &QPushButton::clicked, model, &ConsoleModel::clear);
    connect(ui->saveConsoleButton, &QPushButton::clicked, this, &ConsoleWidget::save);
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
    auto* layout = qobject_cast<QBoxLayout*>(container->layout());
    for (Frame* frame : frames) {
        auto* row = new FilterWidget(frame->name, container);
        layout->addWidget(row, 32);
        filters->insert(frame, row);
        connect(row, &FilterWidget::FilterUpdated, this, &ConsoleWidget::FilterWidgetUpdate);
    }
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
    model->append(std::move(record));
}

void ConsoleWidget::FilterWidgetUpdate(bool display, bool onChangeOnly)
{
    auto* row = qobject_cast<FilterWidget*>(sender());
    Frame* frame = rxFilters.key(row, nullptr);
    if (!frame)
        frame = txFilters.key(row, nullptr);
    if (frame)
        emit FilterUpdated(frame, display, onChangeOnly);
}

void ConsoleWidget::displayAllRxchecked(bool checked)
{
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
    QScrollBar* bar = ui->console->verticalScrollBar();
    if (following) {
        ui->console->scrollToBottom();
    } else if (shifted > 0) {
        // The oldest lines left the top: keep the lines the user reads where they are.
        bar->setValue(std::max(0, bar->value() - shifted));
    }
    fitColumnToVisibleLines();
    updateDroppedLabel();
}

void ConsoleWidget::fitColumnToVisibleLines()
{
    // Widen the column for the longest line seen on screen, so a long line can be scrolled to;
    // lines off screen are never measured.
    QTableView* view = ui->console;
    const int rows = model->rowCount();
    if (rows > 0) {
        int first = view->rowAt(0);
        int last = view->rowAt(view->viewport()->height() - 1);
        first = first < 0 ? 0 : first;
        last = last < 0 ? rows - 1 : last;
        for (int r = first; r <= last; ++r) {
            const QString tagged =
                model->data(model->index(r), ConsoleModel::TaggedLineRole).toString();
            widestLine = std::max(widestLine, ConsoleLineDelegate::lineWidth(tagged, view->font()));
        }
    }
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
    QString path =
        QFileDialog::getSaveFileName(this, tr("Enregistrer la console"),
                                     RecentFolders::folder(QStringLiteral("console")),
                                     textFilter + QStringLiteral(";;") + candumpFilter, &chosen);
    if (path.isEmpty())
        return path;
    RecentFolders::remember(QStringLiteral("console"), path);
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
    if (saver)
        return;
    // Formatting a million lines takes seconds: the GUI thread, which also runs the control
    // panel's 20 ms transmissions, only copies the records.
    auto records = std::make_shared<std::deque<ConsoleRecord>>(model->snapshot());
    const ConsoleFileFormat format = candump ? ConsoleFileFormat::Candump : ConsoleFileFormat::Text;
    ui->saveConsoleButton->setEnabled(false);
    saver = QThread::create([this, records, path, format] {
        QString error;
        const bool ok = saveConsoleRecords(*records, path, format, &error);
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
    connect(saver, &QThread::finished, saver, &QObject::deleteLater);
    saver->start();
}
