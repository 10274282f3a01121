/*
 * Shows the current item's text as the combo box's tooltip and widens the open list with
 * widenComboPopup() before it appears.
 */
#include "messaging/extendedcombobox.h"

#include "messaging/checkboxlist.h"

ExtendedComboBox::ExtendedComboBox(QWidget* parent) : QComboBox(parent)
{
    // QOverload picks the int form of currentIndexChanged; the tooltip follows each change of the
    // current item.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { UpdateTooltip(itemText(index)); });
}

void ExtendedComboBox::UpdateTooltip(const QString& itemText)
{
    setToolTip(itemText);
}

void ExtendedComboBox::showPopup()
{
    widenComboPopup(this);
    QComboBox::showPopup();
}
