/*
 * Fills a frame row: one FieldWidget per field, added to the container's layout and kept in
 * fieldWidgets, then the frame's name on the label and its identifier in the line edit.
 */
#include "messaging/framewidget.h"

#include "messaging/fieldwidget.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>

FrameWidget::FrameWidget(Frame* frame, QWidget* parent) : QWidget(parent), frame(frame) {}

void FrameWidget::BuildFields(QWidget* fieldsContainer, QLabel* nameLabel, QLineEdit* idLineEdit,
                              bool readOnly)
{
    for (Field& field : frame->fields) {
        auto* widget = new FieldWidget(&field, readOnly, fieldsContainer);
        fieldsContainer->layout()->addWidget(widget);
        fieldWidgets.append(widget);
    }
    nameLabel->setText(frame->name);
    nameLabel->setBuddy(idLineEdit);
    ShowIdentifier(idLineEdit);
}

void FrameWidget::ShowIdentifier(QLineEdit* idLineEdit) const
{
    // Upper-case hex after a lower-case prefix: identifier 421 shows as 0x1A5.
    idLineEdit->setText(QStringLiteral("0x") + QString::number(frame->identifier, 16).toUpper());
}
