/*
 * Makes a QComboBox behave as a list of check boxes: each row holds a label, a bit mask in
 * MaskRole and a check state, GetValue() ORs together the masks of the checked rows, and
 * SetValue() checks rows from a value. User clicks reach valueChanged() through the model's
 * itemChanged signal, which SetValue() disconnects while it works, and the tooltip is rebuilt
 * after every change. widenComboPopup() sizes the open list for this class and for
 * ExtendedComboBox.
 */
#include "messaging/checkboxlist.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

CheckBoxList::CheckBoxList(const QMap<uint32_t, QString>& labels, QWidget* parent)
    : QComboBox(parent), itemModel(new QStandardItemModel(this))
{
    for (auto it = labels.cbegin(); it != labels.cend(); ++it) {
        auto* item = new QStandardItem(it.value());
        // The map key becomes the row's mask; because a QMap is ordered, the rows are listed by
        // ascending mask.
        item->setData(uint(it.key()), MaskRole);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setData(Qt::Unchecked, Qt::CheckStateRole);
        itemModel->appendRow(item);
    }
    setModel(itemModel);
    view()->setTextElideMode(Qt::ElideNone);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMaximumWidth(70);

    connectModel();
    connect(this, &CheckBoxList::valueChanged, this, &CheckBoxList::UpdateTooltip);
    UpdateTooltip();
}

// Checked masks 0x1 and 0x4 give 0x5; bits that no row's mask covers can never come back out.
uint32_t CheckBoxList::GetValue() const
{
    uint32_t value = 0;
    for (int row = 0; row < itemModel->rowCount(); ++row) {
        const QStandardItem* item = itemModel->item(row);
        bool ok = false;
        const int state = item->data(Qt::CheckStateRole).toInt(&ok);
        if (ok && state == Qt::Checked)
            value |= item->data(MaskRole).toUInt();
    }
    return value;
}

void CheckBoxList::SetValue(uint32_t value)
{
    // Programmatic changes are not the user's: they must not come back as valueChanged().
    disconnectModel();
    for (int row = 0; row < itemModel->rowCount(); ++row) {
        QStandardItem* item = itemModel->item(row);
        const uint32_t mask = item->data(MaskRole).toUInt();
        // A value of 0 checks only a row whose mask is 0; otherwise a row is checked when its mask
        // is non-zero and all of its bits are set. For 0x6, the masks 0x2, 0x4 and 0x6 are checked
        // and 0x1 is not.
        const bool checked = value == 0 ? mask == 0 : mask != 0 && (mask & value) == mask;
        item->setData(checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    connectModel();
    // Called directly because valueChanged(), which normally drives it, was not emitted.
    UpdateTooltip();
}

void CheckBoxList::SetReadOnly(bool readOnly)
{
    // Without ItemIsEnabled the rows are still drawn with their check marks but cannot be clicked.
    const Qt::ItemFlags flags =
        readOnly ? Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    for (int row = 0; row < itemModel->rowCount(); ++row)
        itemModel->item(row)->setFlags(flags);
}

void CheckBoxList::SetDisplayText(const QString& text)
{
    displayText = text;
    update();
}

void CheckBoxList::UpdateTooltip()
{
    QStringList checked;
    for (int row = 0; row < itemModel->rowCount(); ++row) {
        if (itemModel->item(row)->checkState() == Qt::Checked)
            checked << itemModel->item(row)->text();
    }
    setToolTip(checked.join(QLatin1Char('\n')));
}

void CheckBoxList::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The closed box never shows a row: it shows the display text, or "..." if none was ever set,
    // and no icon.
    option.currentText = displayText.isNull() ? QStringLiteral("...") : displayText;
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void CheckBoxList::showPopup()
{
    widenComboPopup(this);
    QComboBox::showPopup();
}

void CheckBoxList::connectModel()
{
    // itemChanged fires for any change to an item's data, including its check state, so each click
    // emits valueChanged().
    connect(itemModel, &QStandardItemModel::itemChanged, this, &CheckBoxList::valueChanged);
}

void CheckBoxList::disconnectModel()
{
    disconnect(itemModel, &QStandardItemModel::itemChanged, this, &CheckBoxList::valueChanged);
}

// The width comes from the widest item text, plus the icon width and 4 pixels where a row has an
// icon; the style turns that into a combo width, and the popup never gets narrower than the closed
// box.
void widenComboPopup(QComboBox* combo)
{
    const QFontMetrics metrics(combo->font());
    int contentWidth = 0;
    for (int i = 0; i < combo->count(); ++i) {
        int width = metrics.horizontalAdvance(combo->itemText(i));
        if (!combo->itemIcon(i).isNull())
            width += combo->iconSize().width() + 4;
        contentWidth = std::max(contentWidth, width);
    }
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    int width = combo->style()
                    ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(contentWidth, 0), combo)
                    .width();
    // The popup view is an item view, hence always a scroll area: leave room for its bar.
    QAbstractItemView* view = combo->view();
    width += view->verticalScrollBar()->sizeHint().width();
    view->window()->setFixedWidth(std::max(width, combo->width()));
}
