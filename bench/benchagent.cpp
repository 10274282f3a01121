// Loaded into the real program by bench_console (LD_PRELOAD), it does what the operator would
// and reports what the window shows, over a TCP port named by BRELVIK_BENCH_AGENT_PORT. It
// uses only the window's widgets, found by their object names, and the signals of their
// meta-objects; the program itself is the one the user runs. Commands, one a line:
//   ready    -> "ready" once the main window is shown
//   trace    -> shows the console tab, switches tracing on, ticks "Affichage" of both columns
//   lines    -> "lines N": lines the console traced (kept and dropped as the oldest)
//   save P   -> "saving" at once, "saved 1|0" when the file P is written or has failed
// Message boxes are answered with their default button as they appear.
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

namespace {

template <typename T> T* find(const char* name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* w = top->findChild<T*>(QLatin1String(name)))
            return w;
    }
    return nullptr;
}

QMainWindow* mainWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* w = qobject_cast<QMainWindow*>(top))
            return w;
    }
    return nullptr;
}

class Agent : public QObject
{
    Q_OBJECT

public:
    Agent()
    {
        server.listen(QHostAddress::LocalHost,
                      quint16(qEnvironmentVariableIntValue("BRELVIK_BENCH_AGENT_PORT")));
        connect(&server, &QTcpServer::newConnection, this, [this] {
            client = server.nextPendingConnection();
            connect(client, &QTcpSocket::readyRead, this, &Agent::read);
        });
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, this, &Agent::answerDialogs);
        poll.start();
    }

public slots:
    void saved(bool ok)
    {
        std::fprintf(stderr, "agent: save finished (%s)\n", ok ? "written" : "failed");
        savePath.clear();
        reply(ok ? "saved 1" : "saved 0");
    }

private:
    void reply(const QByteArray& text)
    {
        if (client) {
            client->write(text + '\n');
            client->flush();
        }
    }

    void read()
    {
        while (client->canReadLine())
            command(client->readLine().trimmed());
    }

    void command(const QByteArray& line)
    {
        if (line == "ready") {
            waitingReady = true;
            answerDialogs();
        } else if (line == "trace") {
            trace();
        } else if (line == "lines") {
            reply("lines " + QByteArray::number(linesTraced()));
        } else if (line.startsWith("save ")) {
            savePath = QString::fromUtf8(line.mid(5));
            answered = false;
            QWidget* console = find<QWidget>("ConsoleWidget");
            auto* button = find<QPushButton>("saveConsoleButton");
            if (!console || !button) {
                reply("saved 0");
                return;
            }
            if (!savedConnected)
                savedConnected =
                    connect(console, SIGNAL(saveFinished(bool)), this, SLOT(saved(bool)));
            reply("saving");
            QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        } else {
            reply("error");
        }
    }

    void trace()
    {
        auto* tabs = find<QTabWidget>("tabs");
        auto* page = find<QWidget>("tabConsole");
        auto* enable = find<QPushButton>("enableTraceButton");
        auto* rx = find<QCheckBox>("displayAllRx");
        auto* tx = find<QCheckBox>("displayAllTx");
        if (!tabs || !page || !enable || !rx || !tx) {
            reply("error: console not found");
            return;
        }
        tabs->setCurrentWidget(page);
        if (!enable->isChecked())
            enable->click();
        if (!rx->isChecked())
            rx->click();
        if (!tx->isChecked())
            tx->click();
        reply("ok");
    }

    qint64 linesTraced() const
    {
        auto* view = find<QTableView>("console");
        auto* dropped = find<QLabel>("droppedLabel");
        qint64 n = view && view->model() ? view->model()->rowCount() : 0;
        if (dropped && !dropped->isHidden()) {
            QString digits;
            for (QChar c : dropped->text()) {
                if (c.isDigit())
                    digits += c;
            }
            n += digits.toLongLong();
        }
        return n;
    }

    void answerDialogs()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            if (auto* box = qobject_cast<QMessageBox*>(top)) {
                std::fprintf(stderr, "agent: message box: %s\n", qPrintable(box->text()));
                box->accept();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(top)) {
                // Answered again at every poll until it closes: a busy window's dialog may
                // refill its name field from its file list before the answer is read.
                if (!savePath.isEmpty()) {
                    if (!answered)
                        std::fprintf(stderr, "agent: file dialog answered with %s\n",
                                     qPrintable(savePath));
                    answered = true;
                    dialog->selectFile(savePath);
                    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                }
            }
        }
        if (waitingReady && mainWindow() && mainWindow()->isVisible()) {
            waitingReady = false;
            reply("ready");
        }
    }

    QTcpServer server;
    QTcpSocket* client = nullptr;
    QTimer poll;
    QString savePath;
    bool waitingReady = false;
    bool answered = false;
    bool savedConnected = false;
};

void startAgent()
{
    QTimer::singleShot(0, [] { new Agent; });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startAgent)

#include "benchagent.moc"
