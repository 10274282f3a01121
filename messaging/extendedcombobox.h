// A combo box whose tooltip is its current text and whose open list is wide enough for
// every item, however narrow the closed box is.
#ifndef BRELVIK_MESSAGING_EXTENDEDCOMBOBOX_H
#define BRELVIK_MESSAGING_EXTENDEDCOMBOBOX_H

#include <QComboBox>

class ExtendedComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ExtendedComboBox(QWidget* parent = nullptr);

public slots:
    void UpdateTooltip(const QString& itemText);

protected:
    void showPopup() override;
};

#endif
