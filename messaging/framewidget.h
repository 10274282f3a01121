// One row of the messaging tab: a frame's name, identifier and one FieldWidget per field.
#ifndef BRELVIK_MESSAGING_FRAMEWIDGET_H
#define BRELVIK_MESSAGING_FRAMEWIDGET_H

#include "can/frame.h"

#include <QVector>
#include <QWidget>

class FieldWidget;
class QLabel;
class QLayout;
class QLineEdit;

class FrameWidget : public QWidget
{
    Q_OBJECT

public:
    Frame* GetFrame() const { return frame; }
    const QVector<FieldWidget*>& FieldWidgets() const { return fieldWidgets; }

protected:
    FrameWidget(Frame* frame, QWidget* parent);

    // Fills the row once its form is set up: field editors, name and identifier.
    void BuildFields(QWidget* fieldsContainer, QLabel* nameLabel, QLineEdit* idLineEdit,
                     bool readOnly);
    void ShowIdentifier(QLineEdit* idLineEdit) const;

    Frame* frame;
    QVector<FieldWidget*> fieldWidgets;
};

#endif
