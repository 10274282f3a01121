// Shows what a parameter file would change in the converter, before anything is written:
// one row per parameter with its name, unit, the converter's value and the file's, both as the
// file writes them. It only displays; the caller writes on acceptance.
#ifndef BRELVIK_PARAMETERS_PARAMETERSREVIEWWINDOW_H
#define BRELVIK_PARAMETERS_PARAMETERSREVIEWWINDOW_H

#include "parameters/parametercomparison.h"

#include <QDialog>

class QLabel;
class QTableWidget;

class ParametersReviewWindow : public QDialog
{
    Q_OBJECT

public:
    ParametersReviewWindow(const QVector<ParameterChange>& changes, const QString& note,
                           QWidget* parent = nullptr);

    // One "name|unit|old|new" text per row, as shown.
    QStringList rows() const;

private:
    QLabel* noteLabel;
    QTableWidget* table;
};

// Runs the window and tells whether the user chose to write.
bool confirmParameterChanges(const QVector<ParameterChange>& changes, const QString& note);

#endif
