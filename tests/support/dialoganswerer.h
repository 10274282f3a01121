// Answers whatever modal window the program opens, as a user would: picks the prepared file
// in a file dialog, notes and confirms message boxes and the differences dialog, notes the
// review of a parameter write and answers it, answers a question box as told.
#ifndef BRELVIK_TESTS_DIALOGANSWERER_H
#define BRELVIK_TESTS_DIALOGANSWERER_H

#include "parameters/parametersdiffwindow.h"
#include "parameters/parametersreviewwindow.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class DialogAnswerer : public QObject
{
public:
    DialogAnswerer()
    {
        connect(&timer, &QTimer::timeout, this, &DialogAnswerer::answer);
        timer.start(20);
    }
    QString nextFile;
    QStringList boxes; // "title|text", oldest first
    QStringList diffs;
    QStringList reviews; // the rows of each review, joined by line breaks
    bool acceptReview = true;
    QMessageBox::StandardButton questionAnswer = QMessageBox::Yes;
    int fileDialogs = 0;

private:
    void answer()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            // A dialog that is being shown is not registered as modal yet.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && qobject_cast<QFileDialog*>(top))
                    w = top;
            }
        }
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else if (QAbstractButton* answer = box->button(questionAnswer))
                answer->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
            // The dialog fills its view on a thread of its own and may reset the selection
            // meanwhile: close it only once it holds the file.
            dialog->selectFile(nextFile);
            if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
                edit->setText(nextFile);
            const QString chosen = dialog->selectedFiles().value(0);
            if (chosen == nextFile ||
                (!dialog->defaultSuffix().isEmpty() &&
                 chosen == nextFile + QLatin1Char('.') + dialog->defaultSuffix())) {
                ++fileDialogs;
                static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
            }
        } else if (auto* diff = qobject_cast<ParametersDiffWindow*>(w)) {
            diffs << diff->diffText();
            diff->accept();
        } else if (auto* review = qobject_cast<ParametersReviewWindow*>(w)) {
            reviews << review->rows().join(QLatin1Char('\n'));
            if (acceptReview)
                review->accept();
            else
                review->reject();
        }
    }
    QTimer timer;
};

#endif
