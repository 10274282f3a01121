/*
 * Builds a converter simulator around one virtual bus and answers operator commands for it. start
 * sets up, in order, an optional candump log that observes the bus, a converter node, a flood
 * node, a replay node, adapter sockets in a private runtime directory, an SLCAN TCP listener and a
 * status file rewritten on a timer. The converter's parameters come from factory defaults, then
 * the parameter file, then command-line overrides. Each piece is a raw pointer that stays null
 * when its option is absent. command runs one text line through runCommand and flushes the log
 * before returning the answer, and status merges the converter's JSON with bus, adapter, flood and
 * replay figures.
 */
#include "sim/simulator.h"
#include "sim/simoptions.h"

#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "platform/runtimedir.h"
#include "sim/adapterendpoint.h"
#include "sim/candumplog.h"
#include "sim/converternode.h"
#include "sim/floodnode.h"
#include "sim/framecodec.h"
#include "sim/replaynode.h"
#include "sim/simparameters.h"
#include "sim/tcpendpoint.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <cstdio>

namespace {

// The word and bit of an error or warning label, looked up in the frame catalogue.
bool findLabel(const QString& name, Converter::Word* word, uint32_t* mask)
{
    // Ties a catalogue object and field index to the converter word whose bits that field's labels
    // name.
    struct Where
    {
        CanObjectIndex object;
        int field;
        Converter::Word word;
    };
    // Searched in this order, so a name that appears in more than one field resolves to the first:
    // Errors1, then Errors2, then Warnings.
    const Where places[] = {{ObjErrors, 0, Converter::Word::Errors1},
                            {ObjErrors, 1, Converter::Word::Errors2},
                            {ObjWarnings, 0, Converter::Word::Warnings}};
    for (const Where& w : places) {
        const QMap<uint32_t, QString>& labels = catalogueFrame(w.object)->fields[w.field].labels;
        for (auto it = labels.begin(); it != labels.end(); ++it) {
            // Keys of 0 are skipped, so a name found here always comes with a non-zero mask.
            if (it.key() != 0 && it.value() == name) {
                *word = w.word;
                *mask = it.key();
                return true;
            }
        }
    }
    return false;
}

// Case-sensitive; any other text returns false and leaves *word untouched.
bool parseWord(const QString& text, Converter::Word* word)
{
    if (text == QLatin1String("errors1"))
        *word = Converter::Word::Errors1;
    else if (text == QLatin1String("errors2"))
        *word = Converter::Word::Errors2;
    else if (text == QLatin1String("warnings"))
        *word = Converter::Word::Warnings;
    else
        return false;
    return true;
}

} // namespace

Simulator::Simulator(const SimOptions& options, QObject* parent)
    : QObject(parent), opts(options), virtualBus(options.bitrateKbit)
{
}

Simulator::~Simulator()
{
    // Sockets go first, so no client sees a half-dismantled bus.
    for (AdapterEndpoint* a : adapters)
        delete a;
    adapters.clear();
    delete tcp;
    // The flood node is deleted before the converter because its frame generator reads
    // `converter`.
    delete flood;
    delete replay;
    delete converter;
    // The observer lambda captures this and writes to `log`, so it is removed before the log is
    // deleted.
    virtualBus.setObserver(nullptr);
    delete log;
}

// Linear search by name; the first match wins, and null means no adapter of that name.
AdapterEndpoint* Simulator::adapter(const QString& name) const
{
    for (AdapterEndpoint* a : adapters) {
        if (a->name() == name)
            return a;
    }
    return nullptr;
}

// The steps run in a fixed order and stop at the first failure; anything created before it stays
// in its member for the destructor.
bool Simulator::start(QString* error)
{
    if (!opts.logPath.isEmpty()) {
        log = new CandumpLog(this);
        QString why;
        if (!log->open(opts.logPath, &why)) {
            *error = QStringLiteral("cannot open the log %1: %2").arg(opts.logPath, why);
            return false;
        }
        // Installed only after the log opened, so every frame the bus carries from here on goes
        // through log->write.
        virtualBus.setObserver(
            [this](const QString& node, const CanMessage& m) { log->write(node, m); });
    }

    if (opts.converter) {
        simparams::Setup setup;
        setup.address = uint8_t(opts.address);
        setup.bitrateKbit = opts.bitrateKbit;
        setup.doubleProduct = opts.doubleProduct;
        setup.hwVersion = opts.hwVersion;
        // load only overwrites the identifiers the file lists, so the rest keep these defaults; a
        // missing file is not an error here because `missing` is never checked.
        QVector<uint32_t> values = simparams::defaults(setup);
        if (!opts.paramsPath.isEmpty()) {
            bool missing = false;
            QString why;
            if (!simparams::load(opts.paramsPath, &values, &missing, &why)) {
                *error = QStringLiteral("cannot load %1: %2").arg(opts.paramsPath, why);
                return false;
            }
        }
        // What the command line says about the hardware wins over a stored file.
        if (opts.hwVersionGiven)
            values[simparams::HwVersion] = opts.hwVersion;
        // Unlike HwVersion, the double-product flags and the CAN address always follow the
        // options, even when the file stored other values.
        values[simparams::DoubleConverterBoost] = opts.doubleProduct ? 1 : 0;
        values[simparams::DoubleConverterBuck] = opts.doubleProduct ? 1 : 0;
        values[simparams::CanAddr] = uint32_t(opts.address);

        Converter::Options c;
        c.address = uint8_t(opts.address);
        c.doubleProduct = opts.doubleProduct;
        c.maintenanceKey = opts.maintenanceKey;
        c.paramFailFrom = opts.paramFailFrom;
        c.noBuckParams = opts.noBuckParams;
        c.paramsPath = opts.paramsPath;
        c.periodMs = opts.periodMs;
        c.saveDelayMs = opts.saveDelayMs;
        converter = new ConverterNode(c, values, &virtualBus);
    }

    if (opts.floodFps > 0) {
        const uint8_t address = uint8_t(opts.address);
        // With no converter, the generator encodes every object from ObjMeas1 through ObjWarnings
        // with empty content at `address`. That gives the flood something to send. The address is
        // captured by value because `opts` may not be consulted later.
        flood = new FloodNode(opts.floodFps, &virtualBus, [this, address] {
            if (converter)
                return converter->converter().periodicFrames();
            QVector<CanMessage> frames;
            for (int i = ObjMeas1; i <= int(ObjWarnings); ++i)
                frames.append(framecodec::encode(CanObjectIndex(i), address, {}));
            return frames;
        });
        flood->setCopiesOnly(opts.floodCopiesOnly);
    }

    if (!opts.replayPath.isEmpty()) {
        ReplayNode::Log replayLog;
        QString why;
        if (!ReplayNode::load(opts.replayPath, &replayLog, &why)) {
            *error = QStringLiteral("--replay: %1").arg(why);
            return false;
        }
        // Printed and flushed at once, so a process reading stdout sees the counts before the
        // first replayed frame.
        std::printf("converter-sim: replay %d frames (%d malformed lines skipped, %d frames of "
                    "the program left out)\n",
                    replayLog.entries.size(), replayLog.malformedLines, replayLog.programFrames);
        std::fflush(stdout);
        replay =
            new ReplayNode(std::move(replayLog), opts.replaySpeed, opts.replayLoop, &virtualBus);
        connect(replay, &ReplayNode::replayFinished, this, [] {
            std::printf("converter-sim: replay finished\n");
            std::fflush(stdout);
        });
    }

    if (!opts.adapters.isEmpty()) {
        const std::string dir = brelvik::canRuntimeDir();
        // The directory must exist as a private one before any adapter socket is published in it.
        if (!brelvik::ensurePrivateDir(dir)) {
            *error = QStringLiteral("%1 cannot be created as a private directory (mode 0700, "
                                    "owned by this user)")
                         .arg(QString::fromStdString(dir));
            return false;
        }
        for (const QString& name : opts.adapters) {
            const QString path =
                QString::fromStdString(brelvik::adapterSocketPath(name.toStdString()));
            auto* a = new AdapterEndpoint(name, path, &virtualBus, opts.clientBufferBytes);
            // The adapter is appended before plug, so one that fails to publish is still deleted
            // by the destructor.
            adapters.append(a);
            QString why;
            if (!a->plug(&why)) {
                *error = QStringLiteral("cannot publish %1: %2").arg(name, why);
                return false;
            }
        }
    }

    if (!opts.slcanTcp.isEmpty()) {
        tcp = new TcpEndpoint(&virtualBus, opts.clientBufferBytes);
        QString why;
        if (!tcp->listen(opts.slcanTcp, &why)) {
            *error = QStringLiteral("--slcan-tcp: %1").arg(why);
            return false;
        }
    }

    if (!opts.statusPath.isEmpty()) {
        // Rewritten every 100 ms; the first write happens at once, so the file exists as soon as
        // start returns true.
        statusTimer.setInterval(100);
        connect(&statusTimer, &QTimer::timeout, this, &Simulator::writeStatus);
        statusTimer.start();
        writeStatus();
    }
    return true;
}

QJsonObject Simulator::status() const
{
    QJsonObject o;
    // A converter contributes its own status object, and "bus" is added to it; without one, only
    // state "none" stands beside "bus".
    if (converter)
        o = converter->converter().status();
    else
        o["state"] = QStringLiteral("none");
    QJsonObject bus;
    bus["bitrate"] = virtualBus.bitrateKbit();
    // QJsonValue stores every number as a double.
    bus["framesCarried"] = double(virtualBus.framesCarried());
    bus["nodes"] = virtualBus.nodeCount();
    QJsonArray list;
    for (const AdapterEndpoint* a : adapters) {
        list.append(QJsonObject{
            {"name", a->name()}, {"plugged", a->isPlugged()}, {"clients", a->clientCount()}});
    }
    bus["adapters"] = list;
    if (flood)
        bus["floodRate"] = flood->rate();
    if (replay) {
        bus["replay"] = QJsonObject{{"sent", double(replay->sent())},
                                    {"finished", replay->isFinished()},
                                    {"malformedLines", replay->malformedLines()}};
    }
    o["bus"] = bus;
    return o;
}

void Simulator::writeStatus()
{
    // QSaveFile writes to a temporary file that commit puts in place, so readers never see half a
    // document; a failed open is silently skipped until the next tick.
    QSaveFile f(opts.statusPath);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(QJsonDocument(status()).toJson(QJsonDocument::Indented));
    if (!f.commit()) {
        // Static, so a commit failure is reported once per process, shared by every Simulator
        // instance, rather than every 100 ms.
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "converter-sim: cannot write %s: %s\n",
                         qPrintable(opts.statusPath), qPrintable(f.errorString()));
        told = true;
    }
}

QString Simulator::command(const QString& line, bool* quit)
{
    const QString answer = runCommand(line, quit);
    // Flushed after the command runs, so frames the command caused are in the log before the
    // caller gets the answer.
    if (log)
        log->flush();
    return answer;
}

QString Simulator::runCommand(const QString& line, bool* quit)
{
    *quit = false;
    // Runs of whitespace collapse and the line is split on spaces; a blank line gets an empty
    // answer.
    const QStringList w = line.simplified().split(' ', Qt::SkipEmptyParts);
    if (w.isEmpty())
        return QString();
    const QString& cmd = w[0];
    const auto needConverter = [this]() { return converter != nullptr; };
    const QString noConverter = QStringLiteral("error: there is no converter on this bus");

    // quit, help and status accept no arguments; with extra words they fall through to the
    // unknown-command error.
    if (cmd == QLatin1String("quit") && w.size() == 1) {
        *quit = true;
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("help") && w.size() == 1)
        return QString::fromLatin1(kCommandHelp).trimmed();
    if (cmd == QLatin1String("status") && w.size() == 1)
        return QString::fromUtf8(QJsonDocument(status()).toJson(QJsonDocument::Compact));

    if (cmd == QLatin1String("raise") || cmd == QLatin1String("clear")) {
        if (!needConverter())
            return noConverter;
        Converter& c = converter->converter();
        Converter::Word word;
        uint32_t mask = 0;
        // Clears every bit of all three words.
        if (cmd == QLatin1String("clear") && w.size() == 2 && w[1] == QLatin1String("all")) {
            for (Converter::Word x :
                 {Converter::Word::Errors1, Converter::Word::Errors2, Converter::Word::Warnings})
                c.clearCause(x, 0xFFFFFFFFu);
            return QStringLiteral("ok");
        }
        // Two accepted forms: a catalogue label, as in "raise NAME", or a word with a number, as
        // in "clear warnings 4". The empty branches only accept the input, because `word` and
        // `mask` were already filled by whichever test succeeded.
        if (w.size() == 2 && findLabel(w[1], &word, &mask)) {
        } else if (w.size() == 3 && parseWord(w[1], &word) && parseUInt(w[2], &mask)) {
        } else {
            return QStringLiteral("error: expected %1 NAME or %1 errors1|errors2|warnings MASK")
                .arg(cmd);
        }
        if (cmd == QLatin1String("raise"))
            c.raiseCause(word, mask);
        else
            c.clearCause(word, mask);
        return QStringLiteral("ok");
    }
    // pin returns false for an unknown quantity, and that shares the error with a value that is
    // not a number.
    if (cmd == QLatin1String("set") && w.size() == 3) {
        if (!needConverter())
            return noConverter;
        bool ok = false;
        const double v = w[2].toDouble(&ok);
        if (!ok || !converter->converter().pin(w[1], v))
            return QStringLiteral("error: unknown quantity or bad value");
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("ramp") && w.size() == 5) {
        if (!needConverter())
            return noConverter;
        bool ok1 = false, ok2 = false, ok3 = false;
        const double from = w[2].toDouble(&ok1);
        const double to = w[3].toDouble(&ok2);
        const double seconds = w[4].toDouble(&ok3);
        // ramp gets the raw seconds; any range rule on them is left to Converter::ramp.
        if (!ok1 || !ok2 || !ok3 || !converter->converter().ramp(w[1], from, to, seconds))
            return QStringLiteral("error: expected ramp QUANTITY FROM TO SECONDS");
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("release") && w.size() == 2) {
        if (!needConverter())
            return noConverter;
        if (!converter->converter().release(w[1]))
            return QStringLiteral("error: %1 is not pinned").arg(w[1]);
        return QStringLiteral("ok");
    }
    // Traces: "lose write 7" sets loseWriteAnswers(7, true), and "accept write 7" clears both
    // refuseWrites and loseWriteAnswers for 7. "refuse read 7" sets refuseReads(7, true), and
    // "lose read 7" is rejected.
    if ((cmd == QLatin1String("refuse") || cmd == QLatin1String("accept") ||
         cmd == QLatin1String("lose")) &&
        w.size() == 3) {
        if (!needConverter())
            return noConverter;
        Converter& c = converter->converter();
        const bool refuse = cmd == QLatin1String("refuse");
        const bool lose = cmd == QLatin1String("lose");
        const bool write = w[1] == QLatin1String("write");
        if (lose && !write)
            return QStringLiteral("error: expected lose write ID");
        if (!write && w[1] != QLatin1String("read"))
            return QStringLiteral("error: expected %1 read|write ID").arg(cmd);
        // For any command but refuse, the word all calls acceptAll; "refuse read all" falls to the
        // identifier parse and fails there.
        if (!refuse && w[2] == QLatin1String("all")) {
            c.acceptAll();
            return QStringLiteral("ok");
        }
        uint32_t id = 0;
        // Identifiers run 0..128, so simparams::Count (129) and above are rejected.
        if (!parseUInt(w[2], &id) || id >= simparams::Count)
            return QStringLiteral("error: expected a parameter identifier 0..128");
        if (lose) {
            c.loseWriteAnswers(id, true);
        } else if (write) {
            c.refuseWrites(id, refuse);
            if (!refuse)
                c.loseWriteAnswers(id, false);
        } else
            c.refuseReads(id, refuse);
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("source") && w.size() == 3) {
        if (!needConverter())
            return noConverter;
        bool ok = false;
        const double v = w[2].toDouble(&ok);
        // The voltage must lie in (0, 2000]; it replaces the plant's low-side or high-side source
        // voltage.
        if (!ok || v <= 0.0 || v > 2000.0)
            return QStringLiteral("error: bad voltage");
        Plant& p = converter->converter().plant();
        if (w[1] == QLatin1String("low"))
            p.emfLow = v;
        else if (w[1] == QLatin1String("high"))
            p.emfHigh = v;
        else
            return QStringLiteral("error: expected source low|high VOLTS");
        return QStringLiteral("ok");
    }
    if ((cmd == QLatin1String("silent") || cmd == QLatin1String("speak")) && w.size() == 1) {
        if (!needConverter())
            return noConverter;
        converter->converter().setSilent(cmd == QLatin1String("silent"));
        return QStringLiteral("ok");
    }
    // Both flood forms need a flood node, which only exists when start got a positive --flood
    // rate.
    if (cmd == QLatin1String("flood") && w.size() == 2 &&
        (w[1] == QLatin1String("on") || w[1] == QLatin1String("off"))) {
        if (!flood)
            return QStringLiteral("error: no flood (start with --flood FPS)");
        flood->setRunning(w[1] == QLatin1String("on"));
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("flood") && w.size() == 3 && w[1] == QLatin1String("rate")) {
        if (!flood)
            return QStringLiteral("error: no flood (start with --flood FPS)");
        bool ok = false;
        const int fps = w[2].toInt(&ok);
        if (!ok || fps <= 0 || fps > 1000000)
            return QStringLiteral("error: a rate is 1 to 1000000 frames per second");
        flood->setRate(fps);
        return QStringLiteral("ok");
    }
    // Targets one named adapter, or every adapter when no name is given. Plugging stops at the
    // first failure and leaves later adapters as they were, while unplug always goes through the
    // whole list.
    if ((cmd == QLatin1String("unplug") || cmd == QLatin1String("plug")) && w.size() <= 2) {
        QVector<AdapterEndpoint*> targets;
        if (w.size() == 2) {
            AdapterEndpoint* a = adapter(w[1]);
            if (!a)
                return QStringLiteral("error: no adapter %1").arg(w[1]);
            targets.append(a);
        } else {
            targets = adapters;
        }
        for (AdapterEndpoint* a : targets) {
            if (cmd == QLatin1String("unplug")) {
                a->unplug();
                continue;
            }
            QString why;
            if (!a->plug(&why))
                return QStringLiteral("error: %1: %2").arg(a->name(), why);
        }
        return QStringLiteral("ok");
    }
    // The echoed line is the simplified one, so the message shows single spaces whatever was
    // typed.
    return QStringLiteral("error: unknown command \"%1\" (try help)").arg(line.simplified());
}
