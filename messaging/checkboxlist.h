// A combo box whose popup is a list of check boxes, one per bit mask; the closed box shows a
// fixed text and the tooltip lists the checked entries.
#ifndef BRELVIK_MESSAGING_CHECKBOXLIST_H
#define BRELVIK_MESSAGING_CHECKBOXLIST_H

#include <QComboBox>
#include <QMap>
#include <QString>

#include <cstdint>

class QStandardItemModel;

class CheckBoxList : public QComboBox
{
    Q_OBJECT

public:
    static constexpr int MaskRole = Qt::UserRole + 1;

    CheckBoxList(const QMap<uint32_t, QString>& labels, QWidget* parent = nullptr);

    uint32_t GetValue() const;
    void SetValue(uint32_t value);
    void SetReadOnly(bool readOnly);
    void SetDisplayText(const QString& text);

signals:
    void valueChanged();

public slots:
    void UpdateTooltip();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showPopup() override;

private:
    void connectModel();
    void disconnectModel();

    QStandardItemModel* itemModel;
    QString displayText;
};

// Sizes an open combo popup so that no item text is cut, however narrow the closed box is.
void widenComboPopup(QComboBox* combo);

#endif
