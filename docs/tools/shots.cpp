// Takes the manual's screenshots from the real program: the main window and its dialogs
// built offscreen, connected through the adapter layer to converter-sim, in one language.
// Usage: brelvik-shots OUTDIR --lang en|fr --sim PATH/converter-sim [--qm DIR]
// HOME and XDG_RUNTIME_DIR should point at scratch folders: the settings file written here
// starts the window in expert mode.
#include "app/application.h"
#include "app/mainwindow.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "console/consolecontroller.h"
#include "console/consolewidget.h"
#include "parameters/parametercomparison.h"
#include "parameters/parametercontroller.h"
#include "parameters/parametermodificationwindow.h"
#include "parameters/parametersdiffwindow.h"
#include "parameters/parametersstatuswindow.h"
#include "plots/plotscontroller.h"
#include "plots/plotswidget.h"
#include "plots/plotview.h"
#include "settings/addresswindow.h"
#include "settings/bitrateselectionwindow.h"
#include "settings/expertmodewindow.h"
#include "settings/langinfo.h"
#include "settings/languagewindow.h"
#include "settings/persistencemanager.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTranslator>

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace {

// Writes the message to standard error with the program's prefix and returns 1, so that main can
// hand it back as its exit status.
int fail(const QString& text)
{
    std::fprintf(stderr, "brelvik-shots: %s\n", qPrintable(text));
    return 1;
}

// Runs the event loop for about ms milliseconds, in slices of at most 20 ms of event handling and
// 10 ms of sleep, so that layouts, repaints and queued signals are done before a widget is
// grabbed; settle(150), for example, loops until 150 ms have passed.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// grab() renders the widget into a pixmap even offscreen, and the ".png" suffix picks the file
// format; a failure is reported here and returned as false, so callers can go on with the other
// pictures.
bool save(QWidget* w, const QDir& out, const QString& name)
{
    const QString path = out.filePath(name + ".png");
    if (w->grab().save(path))
        return true;
    std::fprintf(stderr, "brelvik-shots: cannot write %s\n", qPrintable(path));
    return false;
}

// The dialog must be shown so that it is laid out and painted before the grab; it is hidden again
// whether or not the picture was written.
bool saveDialog(QDialog& dialog, const QDir& out, const QString& name)
{
    dialog.show();
    settle(150);
    const bool ok = save(&dialog, out, name);
    dialog.hide();
    return ok;
}

// The settings the window reads at start: expert mode, so that every tab exists, and three
// measurements on the "Courbes" tab.
bool writeSettings()
{
    // This lives under the home folder, which the run expects to be a scratch folder, so the real
    // user's settings are never touched.
    const QString dir = QDir::homePath() + "/.DORIzoriVIZ";
    if (!QDir().mkpath(dir))
        return false;
    QFile file(dir + "/persistentItems.ini");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The file was opened with Truncate, so it holds only these two groups, whatever an earlier
    // run left there.
    file.write("[Mode]\nmode=1\nmodeEnable=0\n"
               "[Courbes]\nfields=meas4.vHigh1 meas4.vLow1 meas1.iHigh\nspanSeconds=20\n");
    file.close();
    // The result of restricting the file to its owner is the function's result, so a file that
    // cannot be made private fails the run.
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// The parameter windows as the user meets them: one parameter read from the converter, a
// bulk transfer under way, and the differences found after an import.
bool saveParameterWindows(MainWindow& window, const QDir& out)
{
    // Without a parameter controller no window can be shown; false marks the run as failed.
    ParameterController* params = window.parameterController();
    if (!params)
        return false;
    ParameterModificationWindow* single = params->modificationWidget();
    single->show();
    settle(200);
    // The read button is pressed as the user would press it, and 300 ms are left for the answer to
    // appear before the grab.
    single->readButtonPressed();
    settle(300);
    bool ok = save(single, out, "parameters-single");
    single->hide();

    ParametersStatusWindow* status = params->statusWidget();
    // Fixed values, not a real transfer: with a range of 100 and progress 40 the bar is shown
    // partly filled.
    status->setProgressRange(100);
    status->setProgress(40);
    status->setStatusText(
        QCoreApplication::translate("ParameterController", "Réception des paramètres en cours"));
    status->show();
    settle(150);
    // save() is called before ok is read, so every picture is still taken after an earlier one
    // failed; "ok && save(...)" would skip it.
    ok = save(status, out, "parameters-progress") && ok;
    status->hide();

    ParametersDiffWindow diff(&window);
    // Twelve values on each side, equal except at index 3 (converter 20, file 25) and index 7
    // (converter 2500, file 3000), so the comparison finds exactly two differences.
    QVector<uint32_t> converter(12, 0), file(12, 0);
    file[3] = 25;
    converter[3] = 20;
    file[7] = 3000;
    converter[7] = 2500;
    diff.setDiffText(compareParameters(converter, file));
    ok = saveDialog(diff, out, "parameters-diff") && ok;
    return ok;
}

// The "Courbes" tab as the user sees it on a small screen, a cursor reading the curves.
bool saveCurves(MainWindow& window, QTabWidget* tabs, const QDir& out)
{
    auto* page = window.findChild<QWidget*>("tabPlots");
    PlotsController* plots = window.plotsController();
    if (!page || !plots)
        return false;
    // The window size is kept and restored after the grab, so the later pictures keep the 1144 by
    // 621 size set in main.
    const QSize size = window.size();
    window.resize(1024, 768);
    tabs->setCurrentWidget(page);
    settle(800);
    // The cursor signal is emitted as the view would emit it, at 3 s before the recorder's latest
    // time: a nowMs of 42500 puts it at 39.5 s.
    emit plots->plotsWidget()->view()->cursorRequested(plots->recorder()->nowMs() / 1000.0 - 3.0);
    settle(600);
    const bool ok = save(&window, out, "curves");
    window.resize(size);
    return ok;
}

// The console showing a log it opened: the trace taken so far, saved as a candump log and
// opened again, as a service engineer opens a trace from the field.
bool saveOpenedLog(MainWindow& window, QTabWidget* tabs, const QDir& out)
{
    ConsoleController* console = window.consoleController();
    QWidget* tab = window.findChild<QWidget*>("tabConsole");
    if (!console || !tab)
        return fail("the main window has no console");
    // The log goes into the scratch home folder and is read back from there.
    const QString log = QDir::home().filePath("field.log");
    bool saved = false;
    bool opened = false;
    // The handler is connected before saveTo() is called, so the result is caught whether the
    // signal comes during the call or later from the event loop.
    QObject::connect(console->consoleWidget(), &ConsoleWidget::saveFinished,
                     [&](bool ok) { saved = ok; });
    console->consoleWidget()->saveTo(log, true);
    // Waits up to 100 rounds of 100 ms, about 10 s, for a successful save.
    for (int i = 0; i < 100 && !saved; ++i)
        settle(100);
    if (!saved)
        return fail("the console could not save " + log);
    // As for the save, the handler is in place before openLog() is called, and the wait is again
    // about 10 s at most.
    QObject::connect(console, &ConsoleController::logOpened, [&](bool ok) { opened = ok; });
    console->openLog(log);
    for (int i = 0; i < 100 && !opened; ++i)
        settle(100);
    if (!opened)
        return fail("the console could not open " + log);
    // The console tab is shown only once the log is open, so the picture shows the opened trace.
    tabs->setCurrentWidget(tab);
    settle(500);
    return save(&window, out, "console-log");
}

// Owns the converter-sim process for the whole run: start() launches it and waits until it is
// ready, command() feeds it lines, and the destructor stops it.
class Simulator
{
public:
    // A process that never started or has already ended needs nothing; otherwise it is asked to
    // quit on its input, given 5 s, then killed and given 2 s more.
    ~Simulator()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.write("quit\n");
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(2000);
        }
    }
    // One command on the simulator's standard input; its answer is not waited for.
    void command(const QByteArray& line) { process.write(line + '\n'); }
    // The simulator's errors go straight to this program's standard error, while its standard
    // output is read here to find the word "ready".
    bool start(const QString& program)
    {
        process.setProgram(program);
        process.setArguments({"--adapter", "pcan-usb1", "--bitrate", "500", "--address", "0"});
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
        // The program must be running within 10 s, then must print "ready" within 20 s; output is
        // gathered across reads so that a word split between two reads still matches, and a
        // process that exits first makes start() return false.
        if (!process.waitForStarted(10000))
            return false;
        QByteArray output;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000 && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(100);
            output += process.readAllStandardOutput();
            if (output.contains("ready"))
                return true;
        }
        return false;
    }

private:
    QProcess process;
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    registerBrelvikMetaTypes();
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString lang = "en", sim, qmDir = QCoreApplication::applicationDirPath();
    QString outPath;
    // Each argument that is not an option followed by its value becomes the output folder, the
    // last one winning; with "out --lang" the trailing "--lang" has no value, so it becomes the
    // output folder.
    for (int i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--lang" && hasValue)
            lang = args[++i];
        else if (args[i] == "--sim" && hasValue)
            sim = args[++i];
        else if (args[i] == "--qm" && hasValue)
            qmDir = args[++i];
        else
            outPath = args[i];
    }
    if (outPath.isEmpty() || sim.isEmpty() || (lang != "en" && lang != "fr"))
        return fail("usage: brelvik-shots OUTDIR --lang en|fr --sim CONVERTER_SIM [--qm DIR]");
    QDir out(outPath);
    if (!out.mkpath("."))
        return fail("cannot create " + outPath);

    // XDG_RUNTIME_DIR must be set, must exist or be creatable, and is made readable only by its
    // owner (mode 0700); failing any of these stops the run.
    const QByteArray run = qgetenv("XDG_RUNTIME_DIR");
    if (run.isEmpty() || !QDir().mkpath(QString::fromLocal8Bit(run)) ||
        ::chmod(run.constData(), 0700) != 0)
        return fail("XDG_RUNTIME_DIR must name a private scratch folder");
    if (!writeSettings())
        return fail("cannot write the settings file under " + QDir::homePath());

    // Both translators live until main returns, so they stay installed for as long as any window
    // exists; French also loads a Qt translation through loadQtFrenchTranslation.
    QTranslator ours, qt;
    if (lang == "en") {
        if (!ours.load("BrelvikHMI_en", qmDir))
            return fail("BrelvikHMI_en.qm not found in " + qmDir);
        QCoreApplication::installTranslator(&ours);
    } else {
        if (!ours.load("BrelvikHMI_fr", qmDir))
            return fail("BrelvikHMI_fr.qm not found in " + qmDir);
        QCoreApplication::installTranslator(&ours);
        loadQtFrenchTranslation(qt);
        QCoreApplication::installTranslator(&qt);
    }
    QCoreApplication::setApplicationVersion("v00.00.02.09");

    // Declared before the window's block, so the simulator outlives the window and is stopped only
    // when main returns, including on the early returns inside the block.
    Simulator simulator;
    if (!simulator.start(sim))
        return fail("converter-sim did not start: " + sim);
    // Moving measurements for the curves, taken last.
    simulator.command("ramp vHigh1 380 420 9");
    simulator.command("ramp vLow1 52 46 11");
    simulator.command("ramp iHigh1 4 16 10");

    // 0 selects English and 1 French; the window receives a pointer to this object, which is
    // declared outside the block and so outlives the window.
    LangInfo langItem;
    langItem.lang = lang == "en" ? 0 : 1;
    // The CAN adapter is chosen before the window is built; the block below ends before
    // CanStack_Close(), so the window is destroyed before the stack is closed.
    CanStack_SetAdapter(Can_LayerOps());
    bool ok = true;
    {
        MainWindow window(&langItem);
        window.resize(1144, 621);
        window.show();
        // 2.5 s for the window to show and start up before the first picture.
        settle(2500);
        auto* tabs = window.findChild<QTabWidget*>("tabs");
        if (!tabs)
            return fail("the main window has no tab widget");
        // The console traces the received frames while its picture is taken.
        auto* traceAll = window.findChild<QCheckBox*>("displayAllRx");
        auto* trace = window.findChild<QPushButton*>("enableTraceButton");
        // If either control is missing, the trace is simply not started; this is not counted as a
        // failure.
        if (traceAll && trace) {
            traceAll->click();
            trace->click();
        }
        // Each tab is saved as "expert-" followed by its object name; the first tab is already on
        // screen after the wait above, so it gets 300 ms and each later tab 1200 ms.
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            settle(i == 0 ? 300 : 1200);
            ok = save(&window, out, "expert-" + tabs->widget(i)->objectName()) && ok;
        }
        ok = saveCurves(window, tabs, out) && ok;
        ok = saveOpenedLog(window, tabs, out) && ok;
        // The first tab is shown again before the parameter windows are opened over the window.
        tabs->setCurrentIndex(0);
        ok = saveParameterWindows(window, out) && ok;
        window.displayExpertMode(); // leaves expert mode without a question
        settle(1500);
        ok = save(&window, out, "operator") && ok;

        // Each dialog takes the main window as parent and is destroyed when the block ends.
        ExpertModeWindow password(&window);
        ok = saveDialog(password, out, "dialog-password") && ok;
        BitrateSelectionWindow bitrate(&window);
        ok = saveDialog(bitrate, out, "dialog-bitrate") && ok;
        AddressWindow address(&window);
        ok = saveDialog(address, out, "dialog-address") && ok;
        LanguageWindow language(&window);
        ok = saveDialog(language, out, "dialog-language") && ok;
    }
    // Runs after the window's block has closed, so nothing in the window still uses the stack;
    // clearing the adapter afterwards leaves none set.
    CanStack_Close();
    CanStack_SetAdapter(nullptr);
    return ok ? 0 : 1;
}
