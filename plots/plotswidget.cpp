/*
 * Lays out the tab: on the left a tree of frames with checkable fields and the manual axis boxes
 * below it, on the right the commands, the PlotView, the cursor line and the status line. User
 * edits become signals for the controller, while the setters refresh the controls from the
 * controller's state. The filling flag is raised around those setters so that a change made in
 * code is not sent back as a user edit. shownChanged follows show and hide events, which starts
 * and stops the redraw timer.
 */
#include "plots/plotswidget.h"

#include "plots/plotview.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each field item keeps its "frame.field" key under this role in column 0; frame rows have none.
constexpr int kKeyRole = Qt::UserRole;
// Marked for translation in the PlotsWidget context and translated by tr() where they are used.
const char* const kAxisNames[2] = {QT_TRANSLATE_NOOP("PlotsWidget", "Axe gauche"),
                                   QT_TRANSLATE_NOOP("PlotsWidget", "Axe droit")};
const char* const kAxisShortNames[2] = {QT_TRANSLATE_NOOP("PlotsWidget", "Gauche"),
                                        QT_TRANSLATE_NOOP("PlotsWidget", "Droit")};

} // namespace

PlotsWidget::PlotsWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlotsWidget"));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(splitter);

    // This pane later also receives the grid of axis boxes, through chooserLayout.
    auto* chooser = new QWidget(splitter);
    auto* chooserLayout = new QVBoxLayout(chooser);
    chooserLayout->setContentsMargins(0, 0, 0, 0);
    auto* treeLabel = new QLabel(tr("&Champs tracés"), chooser);
    tree = new QTreeWidget(chooser);
    tree->setObjectName(QStringLiteral("fieldTree"));
    tree->setColumnCount(2);
    tree->setHeaderLabels({tr("Trame / champ"), tr("Unité")});
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(false);
    tree->setMinimumWidth(180);
    tree->setAccessibleName(tr("Champs tracés"));
    treeLabel->setBuddy(tree);
    chooserLayout->addWidget(treeLabel);
    chooserLayout->addWidget(tree);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* commands = new QHBoxLayout;
    pauseButton = new QPushButton(tr("&Pause"), right);
    pauseButton->setObjectName(QStringLiteral("pauseButton"));
    pauseButton->setCheckable(true);
    followButton = new QPushButton(tr("&Suivre"), right);
    followButton->setObjectName(QStringLiteral("followButton"));
    followButton->setToolTip(tr("Revenir aux dernières valeurs (touche Fin)"));
    auto* spanLabel = new QLabel(tr("&Durée affichée"), right);
    spanBox = new QSpinBox(right);
    spanBox->setObjectName(QStringLiteral("spanBox"));
    // The same thirty-minute ceiling the settings accept for a stored span.
    spanBox->setRange(1, 30 * 60);
    spanBox->setSuffix(tr(" s"));
    spanBox->setAccessibleName(tr("Durée affichée"));
    spanLabel->setBuddy(spanBox);
    autoscaleBox = new QCheckBox(tr("Échelle &automatique"), right);
    autoscaleBox->setObjectName(QStringLiteral("autoscaleBox"));
    saveButton = new QPushButton(tr("&Enregistrer"), right);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setToolTip(tr("Enregistre les valeurs gardées en CSV et la vue en PNG"));
    commands->addWidget(pauseButton);
    commands->addWidget(followButton);
    commands->addWidget(spanLabel);
    commands->addWidget(spanBox);
    commands->addWidget(autoscaleBox);
    commands->addStretch(1);
    commands->addWidget(saveButton);
    rightLayout->addLayout(commands);

    // The manual ranges of the value axes, used when autoscale is off; below the tree, so the
    // tab stays narrow enough for a small screen.
    auto* axes = new QGridLayout;
    // Parented to chooser, the pane whose layout receives this grid.
    auto* axesTitle = new QLabel(tr("Échelle manuelle des axes"), chooser);
    axes->addWidget(axesTitle, 0, 0, 1, 2);
    for (int a = 0; a < 2; ++a) {
        const QString axisName = tr(kAxisNames[a]);
        const QString shortName = tr(kAxisShortNames[a]);
        auto* minLabel = new QLabel(tr("%1 min").arg(shortName), chooser);
        auto* maxLabel = new QLabel(tr("%1 max").arg(shortName), chooser);
        minBox[a] = new QDoubleSpinBox(chooser);
        maxBox[a] = new QDoubleSpinBox(chooser);
        for (QDoubleSpinBox* box : {minBox[a], maxBox[a]}) {
            // One decimal between -10 000 000 and 10 000 000; the settings accept wider values,
            // which the boxes cannot show.
            box->setRange(-1e7, 1e7);
            box->setDecimals(1);
            // Without keyboard tracking, valueChanged fires on Enter, focus loss or a step, so
            // typing "150" sends one range instead of 1, 15 and 150.
            box->setKeyboardTracking(false);
            connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                    [this, a] { emitAxisRange(a); });
        }
        minBox[a]->setObjectName(a == 0 ? QStringLiteral("leftMinBox")
                                        : QStringLiteral("rightMinBox"));
        maxBox[a]->setObjectName(a == 0 ? QStringLiteral("leftMaxBox")
                                        : QStringLiteral("rightMaxBox"));
        minBox[a]->setAccessibleName(tr("%1 minimum").arg(axisName));
        maxBox[a]->setAccessibleName(tr("%1 maximum").arg(axisName));
        minLabel->setBuddy(minBox[a]);
        maxLabel->setBuddy(maxBox[a]);
        // Row 0 holds the title, rows 1 and 2 the left axis, rows 3 and 4 the right one.
        axes->addWidget(minLabel, 2 * a + 1, 0);
        axes->addWidget(minBox[a], 2 * a + 1, 1);
        axes->addWidget(maxLabel, 2 * a + 2, 0);
        axes->addWidget(maxBox[a], 2 * a + 2, 1);
    }
    axes->setColumnStretch(1, 1);
    chooserLayout->addLayout(axes);

    plotView = new PlotView(right);
    plotView->setObjectName(QStringLiteral("plotView"));
    plotView->setAccessibleName(tr("Courbes"));
    plotView->setAccessibleDescription(
        tr("Molette ou +/- : zoom ; glisser ou flèches : déplacement ; clic : curseur ; Fin : "
           "suivre"));
    rightLayout->addWidget(plotView, 1);
    cursorLabel = new QLabel(right);
    cursorLabel->setObjectName(QStringLiteral("cursorLabel"));
    cursorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cursorLabel->setWordWrap(true);
    statusLabel = new QLabel(right);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setWordWrap(true);
    rightLayout->addWidget(cursorLabel);
    rightLayout->addWidget(statusLabel);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The tree pane starts at a quarter of the width and does not grow; the plot takes any extra
    // width.
    splitter->setSizes({250, 750});
    splitter->setChildrenCollapsible(false);

    // itemChanged also fires for text changes and for frame rows; column 0 and a non-empty key
    // keep only field ticks, and filling drops changes made by the setters.
    connect(tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        const QString key = item->data(0, kKeyRole).toString();
        if (!filling && column == 0 && !key.isEmpty())
            emit fieldToggled(key, item->checkState(0) == Qt::Checked);
    });
    connect(pauseButton, &QPushButton::toggled, this, &PlotsWidget::pauseToggled);
    connect(followButton, &QPushButton::clicked, this, &PlotsWidget::followRequested);
    connect(plotView, &PlotView::followRequested, this, &PlotsWidget::followRequested);
    connect(spanBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        if (!filling)
            emit spanChanged(v);
    });
    // Like the axis boxes, a typed span is sent once, when it is committed.
    spanBox->setKeyboardTracking(false);
    connect(autoscaleBox, &QCheckBox::toggled, this, [this](bool on) {
        for (int a = 0; a < 2; ++a) {
            // A box is editable only with autoscale off on an axis in use; the axisUsed property
            // comes from setAxisEnabled and reads false before its first call.
            minBox[a]->setEnabled(!on && minBox[a]->property("axisUsed").toBool());
            maxBox[a]->setEnabled(minBox[a]->isEnabled());
        }
        if (!filling)
            emit autoscaleToggled(on);
    });
    connect(saveButton, &QPushButton::clicked, this, &PlotsWidget::saveRequested);
}

void PlotsWidget::setFields(const QStringList& frames, const QVector<QStringList>& fields,
                            const QVector<QStringList>& units)
{
    // Building the tree sets check states, which fire itemChanged; filling keeps them from
    // reaching the controller as user unticks.
    filling = true;
    tree->clear();
    for (int f = 0; f < frames.size(); ++f) {
        auto* frameItem = new QTreeWidgetItem(tree, {frames[f]});
        // Frame rows are enabled only: neither checkable nor selectable.
        frameItem->setFlags(Qt::ItemIsEnabled);
        for (int i = 0; i < fields[f].size(); ++i) {
            // An empty unit is shown as "brut", the word the controller's messages use.
            const QString unit = units[f][i].isEmpty() ? tr("brut") : units[f][i];
            auto* item = new QTreeWidgetItem(frameItem, {fields[f][i], unit});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(0, Qt::Unchecked);
            // Built as PlotField builds its key, frame name, dot, field name, so setChecked and
            // the recorder find the same item.
            item->setData(0, kKeyRole, frames[f] + QLatin1Char('.') + fields[f][i]);
        }
    }
    filling = false;
}

void PlotsWidget::setChecked(const QString& key, bool checked)
{
    // Walks every field item; a key absent from the tree changes nothing, and a ticked field's
    // frame is expanded so the choice is visible.
    filling = true;
    for (int f = 0; f < tree->topLevelItemCount(); ++f) {
        QTreeWidgetItem* frameItem = tree->topLevelItem(f);
        for (int i = 0; i < frameItem->childCount(); ++i) {
            QTreeWidgetItem* item = frameItem->child(i);
            if (item->data(0, kKeyRole).toString() == key) {
                item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
                if (checked)
                    frameItem->setExpanded(true);
            }
        }
    }
    filling = false;
}

void PlotsWidget::setSpan(int seconds)
{
    filling = true;
    spanBox->setValue(seconds);
    filling = false;
}

void PlotsWidget::setAutoscale(bool on)
{
    filling = true;
    autoscaleBox->setChecked(on);
    filling = false;
}

void PlotsWidget::setAxisRange(int axis, double min, double max)
{
    filling = true;
    minBox[axis]->setValue(min);
    maxBox[axis]->setValue(max);
    filling = false;
}

void PlotsWidget::setAxisEnabled(int axis, bool enabled)
{
    minBox[axis]->setProperty("axisUsed", enabled);
    // The same rule the autoscale handler applies; the max box mirrors the min box.
    minBox[axis]->setEnabled(enabled && !autoscaleBox->isChecked());
    maxBox[axis]->setEnabled(minBox[axis]->isEnabled());
}

void PlotsWidget::setPaused(bool paused)
{
    // Blocking toggled keeps the controller's zoom, pan and follow handlers from triggering
    // pauseToggled when they set the button.
    const QSignalBlocker block(pauseButton);
    pauseButton->setChecked(paused);
}

void PlotsWidget::setCursorText(const QString& text)
{
    cursorLabel->setText(text);
}

void PlotsWidget::showStatus(const QString& text)
{
    statusLabel->setText(text);
}

void PlotsWidget::setSaving(bool saving)
{
    // With the button off, no second save can be asked from the tab while one is running.
    saveButton->setEnabled(!saving);
}

void PlotsWidget::emitAxisRange(int axis)
{
    // Both values are sent even when one changed; the controller refuses a maximum not above the
    // minimum.
    if (!filling)
        emit axisRangeChanged(axis, minBox[axis]->value(), maxBox[axis]->value());
}

void PlotsWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Emitted after the base handling, so the recorder starts its redraw timer once the widget
    // counts as visible.
    emit shownChanged(true);
}

void PlotsWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit shownChanged(false);
}
