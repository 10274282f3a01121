/*
 * Shows one field of a frame: a name label from the generated form and, below it, an editor chosen
 * by the field's type. The label's tooltip gathers the name, the translated description and the
 * field's byte and bit ranges, and GetValue() and SetValue() pass straight through to the editor.
 */
#include "messaging/fieldwidget.h"

#include "messaging/bitfieldwidget.h"
#include "messaging/listwidget.h"
#include "messaging/numericwidget.h"
#include "messaging/unsignededit.h"
#include "ui_fieldwidget.h"

#include <QCoreApplication>
#include <QDebug>

FieldWidget::FieldWidget(Field* field, bool readOnly, QWidget* parent)
    : QWidget(parent), ui(new Ui::FieldWidget), field(field)
{
    ui->setupUi(this);

    switch (field->type) {
    case Unsigned:
    case Signed:
    case Float:
        editor = new NumericWidget(field, readOnly, this);
        break;
    case Enumeration:
        editor = new ListWidget(field, readOnly, this);
        break;
    case Bitfield:
        editor = new BitfieldWidget(field, readOnly, this);
        break;
    // For any other type no editor is built, and every later use of the editor is guarded by a
    // check.
    default:
        qDebug() << "Unknown field type given";
        break;
    }

    ui->fieldNameLabel->setText(field->name);
    if (editor) {
        ui->verticalLayout->addWidget(editor);
        // The name labels both inputs: the edit as buddy, the typed input by name.
        ui->fieldNameLabel->setBuddy(editor->Edit());
        editor->Edit()->setAccessibleName(field->name);
        editor->Input()->setAccessibleName(field->name);
        // A list takes the width of its longest label rather than the column's.
        if (field->type == Enumeration)
            setMaximumWidth(QWIDGETSIZE_MAX);
    }

    // An empty description stays empty; any other is looked up in the FrameCatalogue translation
    // context.
    const QString description =
        field->description.isEmpty()
            ? QString()
            : QCoreApplication::translate("FrameCatalogue",
                                          field->description.toUtf8().constData());
    // For bytes 2 to 3 and bits 0 to 15 the last two lines read "B: 2 - 3 " and "b: 0 - 15".
    ui->fieldNameLabel->setToolTip(
        QStringLiteral("%0\n%1\nB: %2 - %3 \nb: %4 - %5")
            .arg(field->name, description, QString::number(field->firstByte),
                 QString::number(field->lastByte), QString::number(field->firstBit),
                 QString::number(field->lastBit)));
}

FieldWidget::~FieldWidget() = default;

// Without an editor the value is always 0.
uint32_t FieldWidget::GetValue() const
{
    return editor ? editor->GetValue() : 0;
}

void FieldWidget::SetValue(uint32_t value)
{
    if (editor)
        editor->SetValue(value);
}
