/*
 * Builds the review dialog from a list of changes: a read-only five-column table (id, name, unit,
 * current value, new value), the caller's note, and Ecrire/Annuler buttons with Annuler as the
 * default. confirmParameterChanges runs it through runDialog and turns its result into a yes or
 * no. rows() reads the table back as text, one string per change.
 */
#include "parameters/parametersreviewwindow.h"

#include "parameters/parametertable.h"
#include "settings/dialogloop.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

ParametersReviewWindow::ParametersReviewWindow(const QVector<ParameterChange>& changes,
                                               const QString& note, QWidget* parent)
    : QDialog(parent), noteLabel(new QLabel(this)), table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("ParametersReviewWindow"));
    setWindowTitle(tr("Paramètres modifiés par le fichier"));
    resize(640, 400);
    auto* layout = new QVBoxLayout(this);

    auto* label =
        new QLabel(tr("&Paramètres que l'écriture va modifier (%1) :").arg(changes.size()), this);
    label->setObjectName(QStringLiteral("label"));
    // The buddy makes the label's &P shortcut move focus to the table.
    label->setBuddy(table);
    layout->addWidget(label);

    table->setObjectName(QStringLiteral("changesTable"));
    table->setColumnCount(5);
    table->setHorizontalHeaderLabels(
        {tr("Id"), tr("Paramètre"), tr("Unité"), tr("Valeur actuelle"), tr("Nouvelle valeur")});
    table->setRowCount(changes.size());
    // Cells cannot be edited: what gets written comes from `changes`, so an edited cell would show
    // a value that is not sent.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    for (int r = 0; r < changes.size(); ++r) {
        const ParameterChange& c = changes[r];
        // Names and units always come from the full table, even outside expert mode. An id absent
        // from it gets a default-constructed descriptor, so its name and unit cells show that
        // descriptor's texts instead of failing.
        const ParameterDescriptor d = ParameterTable.value(c.id);
        const QStringList cells = {QString::number(c.id), d.name, d.unit,
                                   parameterValueText(c.oldValue), parameterValueText(c.newValue)};
        for (int col = 0; col < cells.size(); ++col)
            table->setItem(r, col, new QTableWidgetItem(cells[col]));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table);

    noteLabel->setObjectName(QStringLiteral("noteLabel"));
    noteLabel->setWordWrap(true);
    noteLabel->setText(note);
    noteLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(noteLabel);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Ecrire"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Annuler"));
    // Writing is the choice that must be made on purpose.
    buttons->button(QDialogButtonBox::Cancel)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QStringList ParametersReviewWindow::rows() const
{
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        // Column 0, the id, is placed before a space, and columns 1 to 4 are joined with '|'. A
        // row for id 49 therefore starts "49 PAR_PARAM_VHIGH_MAX|mV|", followed by the old and new
        // value texts.
        for (int col = 1; col < table->columnCount(); ++col)
            cells << table->item(r, col)->text();
        rows << table->item(r, 0)->text() + QLatin1Char(' ') + cells.join(QLatin1Char('|'));
    }
    return rows;
}

bool confirmParameterChanges(const QVector<ParameterChange>& changes, const QString& note)
{
    ParametersReviewWindow window(changes, note);
    runDialog(window);
    // Escape, the window's close button and Annuler all leave the result Rejected, so only an
    // explicit Ecrire returns true.
    return window.result() == QDialog::Accepted;
}
