// The real main window for end-to-end tests: its message boxes are recorded instead of
// waiting in a modal loop, so a test can drive the window and then read what it said.
#ifndef BRELVIK_TESTS_RECORDINGWINDOW_H
#define BRELVIK_TESTS_RECORDINGWINDOW_H

#include "app/mainwindow.h"

#include <QStringList>

class RecordingWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    // "title: text" of every box the window showed, oldest first.
    QStringList messages;
    // "title: text" of every yes/no question, oldest first, and the answer the test gives.
    QStringList questions;
    bool answerYes = true;

protected:
    void showMessage(int, const QString& title, const QString& text) override
    {
        messages << title + ": " + text;
    }
    bool askQuestion(const QString& title, const QString& text) override
    {
        questions << title + ": " + text;
        return answerYes;
    }
};

// A RecordingWindow whose operator knows the expert password: expert mode opens at once,
// without the prompt's modal loop.
class ExpertRecordingWindow : public RecordingWindow
{
public:
    using RecordingWindow::RecordingWindow;

protected:
    bool askExpertPassword(QString* entered) override
    {
        *entered = QStringLiteral("QUILL_ACCESS");
        return true;
    }
};

#endif
