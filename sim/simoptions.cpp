/*
 * Turns the simulator's command line into a SimOptions value. parseSimOptions declares every
 * option with QCommandLineParser and lets it handle --help and --version. It then reads the
 * options in a fixed order, converting numbers with parseUInt and checking each range. The first
 * bad value stops parsing with a message naming the option, and the options read before it stay
 * written in *out. The help text is the description followed by the standard-input command list,
 * which is exported separately.
 */
#include "sim/simoptions.h"

#include "sim/adapterendpoint.h"

#include <QCommandLineParser>

// Exported through the header. parseSimOptions appends it after kDescription, so --help prints the
// description first and then this list.
const char* const kCommandHelp =
    "Commands on standard input, one per line (each answered on standard output with\n"
    "\"ok\" or \"error: REASON\"; the bus log holds every frame up to the answer; the end\n"
    "of standard input leaves the simulator running):\n"
    "  raise NAME                 raise an error or warning by its label (e.g. comIsLost,\n"
    "                             hvilError, highInTempWarning)\n"
    "  raise errors1|errors2|warnings MASK\n"
    "                             raise the bits of MASK (decimal or 0x hex)\n"
    "                             A raised comIsLost holds while \"control\" frames keep\n"
    "                             coming, until \"clear comIsLost\"; the converter's own\n"
    "                             watchdog also raises it when \"control\" stops for the\n"
    "                             CAN time-out parameter, and the next \"control\" ends that\n"
    "                             one\n"
    "  clear NAME | clear errors1|errors2|warnings MASK | clear all\n"
    "                             remove the cause; a latched error bit then goes with the\n"
    "                             next \"alarmReset\", a warning at once\n"
    "  set QUANTITY VALUE         pin a true value: vHigh1 vLow1 vHigh2 vLow2 (V),\n"
    "                             iHigh1 iLow1 iHigh2 iLow2 (A, per power board),\n"
    "                             inTemp outTemp inTemp2 outTemp2 (degrees C)\n"
    "  ramp QUANTITY FROM TO SECONDS\n"
    "                             pin a value that moves linearly from FROM to TO over\n"
    "                             SECONDS, then stays at TO (ended by set or release)\n"
    "  release QUANTITY|all       let the plant drive a pinned value again\n"
    "  source low|high VOLTS      EMF of the battery (low) or DC bus (high) side\n"
    "  refuse read|write ID       parameter ID answers every read (write) with Failure\n"
    "  lose write ID              writes of parameter ID are applied but never answered\n"
    "  accept read|write ID|all   reads (writes) of it succeed again; \"all\" accepts\n"
    "                             every refused read and write and answers every write\n"
    "  silent                     the converter leaves the bus: sends and hears nothing\n"
    "  speak                      the converter comes back on the bus\n"
    "  flood on|off               pause or resume the --flood node\n"
    "  flood rate FPS             its rate from now on, even past the bus's capacity\n"
    "  unplug [ADAPTER]           pull a virtual adapter (all when none is named): its\n"
    "                             clients are disconnected and its socket removed\n"
    "  plug [ADAPTER]             plug it back in\n"
    "  status                     print the status object (see --status) on one line\n"
    "  help                       print this list\n"
    "  quit                       remove the sockets and exit (so do SIGINT and SIGTERM)\n";

namespace {

// Used only for the help text. It ends with a blank line, so the appended command list starts as
// its own paragraph.
const char* const kDescription =
    "Virtual CAN bus with a simulated Brelvik converter on it.\n"
    "\n"
    "Each --adapter publishes a Unix socket of that name in $XDG_RUNTIME_DIR/brelvik-can/\n"
    "(or /tmp/brelvik-can-UID/), a directory of mode 0700; only processes of the same user\n"
    "are let in. Clients speak SLCAN from the host side: S4..S8 (125, 250, 500, 800,\n"
    "1000 kbit/s), O (open), L (open listen-only), C (close), Tiiiiiiiildd.. and tiiildd..\n"
    "(frames), Riiiiiiiil / riiil (remote frames), V, N, F, Z0/Z1, M/m (accepted, no\n"
    "filtering). Answers: \\r accepted, \\a refused; frames from the bus arrive as T...\\r.\n"
    "A node that sends no S runs at the bus's bitrate; a node at another bitrate sends and\n"
    "hears nothing.\n"
    "\n"
    "Once every socket listens, one line \"converter-sim: ready\" is printed on standard\n"
    "output; with --slcan-tcp the line \"converter-sim: tcp HOST:PORT\" (the actual port,\n"
    "useful with port 0) comes just before it.\n"
    "\n"
    "The --log file has one line per frame that crosses the bus, candump log format:\n"
    "  (SECONDS.MICROSECONDS) NODE IIIIIIII#DATA\n"
    "wall-clock time, NODE the adapter name the frame came in through, \"tcp\",\n"
    "\"converter\" or \"flood\"; extended identifiers as 8 hex digits (standard ones as 3),\n"
    "data as upper-case hex (empty for no data, R for a remote frame). Flushed every 100 ms.\n"
    "\n"
    "The --params file holds \"IDENTIFIER VALUE\" lines (decimal, values as unsigned 32 bits),\n"
    "written on each saved \"paramReq\" save; missing identifiers keep their defaults.\n"
    "\n";

} // namespace

bool parseUInt(const QString& text, uint32_t* out)
{
    // A case-insensitive 0x prefix selects base 16 for the rest of the text; otherwise base 10 is
    // used. "0x1f" gives 31.
    bool ok = false;
    const qulonglong v = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                             ? text.mid(2).toULongLong(&ok, 16)
                             : text.toULongLong(&ok, 10);
    // Parsing in 64 bits lets oversized values be caught: 4294967295 passes, while 4294967296 is
    // refused. On failure *out keeps its previous value.
    if (!ok || v > 0xFFFFFFFFull)
        return false;
    *out = uint32_t(v);
    return true;
}

bool parseSimOptions(const QStringList& arguments, SimOptions* out, QString* error)
{
    QCommandLineParser p;
    p.setApplicationDescription(QString::fromLatin1(kDescription) +
                                QString::fromLatin1(kCommandHelp));
    p.addHelpOption();
    p.addVersionOption();
    // The fourth argument is the text value() returns when the option is absent. Bitrate, address,
    // period, save delay, hardware version, key, buffer and speed therefore always have text to
    // check below.
    const QCommandLineOption bitrate(
        "bitrate", "Bus bitrate: 125, 250, 500, 800 or 1000 (default 500).", "KBITS", "500");
    // value() would give only the last occurrence, so the adapters are read with values() to keep
    // them all.
    const QCommandLineOption adapter(
        "adapter",
        "Publish a virtual adapter: pcan-usb1 (the default) or nican-CAN0 .. "
        "nican-CAN9. Repeatable.",
        "NAME");
    const QCommandLineOption tcp("slcan-tcp",
                                 "Also accept SLCAN clients over TCP on a loopback address, e.g. "
                                 "127.0.0.1:29536 (port 0: any free port).",
                                 "HOST:PORT");
    const QCommandLineOption log(
        "log", "Write every frame on the bus to FILE (candump log format).", "FILE");
    // Options without a value name are flags, read only with isSet.
    const QCommandLineOption noConverter("no-converter",
                                         "A bare bus without the simulated converter.");
    const QCommandLineOption address(
        "address", "Node address of the converter, 0..255 (default 0).", "N", "0");
    const QCommandLineOption period(
        "period-ms", "Period of the converter's status frames (default 100).", "MS", "100");
    const QCommandLineOption saveDelay(
        "save-delay-ms", "How long the converter takes to confirm a parameter save (default 300).",
        "MS", "300");
    const QCommandLineOption twoBoards("double",
                                       "A double product: two power boards, 8-byte meas4.");
    const QCommandLineOption hw("hw-version", "Hardware version, parameter 1 (default 3).", "N",
                                "3");
    const QCommandLineOption failFrom(
        "param-fail-from", "Answer Failure for every parameter identifier from ID up.", "ID");
    const QCommandLineOption noBuck("no-buck-params",
                                    "The BUCK current gains and offsets (96..103) and "
                                    "PAR_PARAM_DOUBLE_CONVERTER_BUCK (95) answer Failure.");
    const QCommandLineOption params("params",
                                    "Load parameters from FILE at start and store them there on "
                                    "each save.",
                                    "FILE");
    const QCommandLineOption key("maintenance-key",
                                 "Key that opens the maintenance mode (default 0x7A3C19E5).", "KEY",
                                 "0x7A3C19E5");
    const QCommandLineOption status("status",
                                    "Rewrite FILE every 100 ms with a JSON object: state, true and "
                                    "reported measurements, errors, warnings and the working "
                                    "parameters.",
                                    "FILE");
    const QCommandLineOption flood("flood",
                                   "Add another node sending FPS frames per second (capped at the "
                                   "bus's capacity, about 7600 at 1000 kbit/s).",
                                   "FPS");
    const QCommandLineOption floodCopies(
        "flood-copies", "Every --flood frame is a copy of one of the converter's status frames "
                        "(by default half are identifiers the converter does not use).");
    const QCommandLineOption buffer("client-buffer-kib",
                                    "Drop a client once this much output waits for it (default "
                                    "1024).",
                                    "KIB", "1024");
    const QCommandLineOption replay(
        "replay",
        "Put the frames of a candump log (as candump -l, python-can or the program's console "
        "write it) on the bus at their recorded pace, instead of the simulated converter: the "
        "converter model is left out, so nothing answers requests (parameters, mode changes); "
        "the frames the program sends (control, requests) are left out of the replay. Set the "
        "program's node address to the log's. Malformed lines are skipped and counted.",
        "FILE");
    const QCommandLineOption loop("loop", "With --replay: start again after the last frame.");
    const QCommandLineOption speed("speed",
                                   "With --replay: pace factor, e.g. 2 for twice as fast, 0.5 "
                                   "for half (0.01..1000, default 1).",
                                   "X", "1");
    // Each declared option must be registered here; parse() rejects any option on the command line
    // that is not, as unknown.
    p.addOptions({bitrate,   adapter,   tcp,         log,      noConverter, address, period,
                  saveDelay, twoBoards, hw,          failFrom, noBuck,      params,  key,
                  status,    flood,     floodCopies, buffer,   replay,      loop,    speed});
    // A parse failure, such as an unknown option or a missing value, returns the parser's own
    // message.
    if (!p.parse(arguments)) {
        *error = p.errorText();
        return false;
    }
    // showHelp and showVersion print their text and exit the process, so nothing after them runs
    // when either option is given.
    if (p.isSet("help"))
        p.showHelp(0);
    if (p.isSet("version"))
        p.showVersion();
    // No positional arguments are taken; the first stray one is named in the message.
    if (!p.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument: %1").arg(p.positionalArguments().first());
        return false;
    }

    uint32_t v = 0;
    // A number outside the five bitrates fails even though it parses, for example 600.
    if (!parseUInt(p.value(bitrate), &v) ||
        !(v == 125 || v == 250 || v == 500 || v == 800 || v == 1000)) {
        *error = QStringLiteral("--bitrate must be 125, 250, 500, 800 or 1000");
        return false;
    }
    out->bitrateKbit = int(v);
    out->adapters = p.values(adapter);
    // The default adapter is added only when none was named. Duplicates are removed before
    // validation, so naming pcan-usb1 twice publishes it once.
    if (out->adapters.isEmpty())
        out->adapters << QStringLiteral("pcan-usb1");
    out->adapters.removeDuplicates();
    // Every name must pass AdapterEndpoint::isValidName; the first that fails stops parsing.
    for (const QString& a : out->adapters) {
        if (!AdapterEndpoint::isValidName(a)) {
            *error = QStringLiteral("unknown adapter \"%1\" (pcan-usb1 or nican-CAN0..9)").arg(a);
            return false;
        }
    }
    // Both are stored as given and are empty when the option is absent.
    out->slcanTcp = p.value(tcp);
    out->logPath = p.value(log);
    // Overridden below when --replay is given.
    out->converter = !p.isSet(noConverter);
    if (!parseUInt(p.value(address), &v) || v > 255) {
        *error = QStringLiteral("--address must be 0..255");
        return false;
    }
    out->address = int(v);
    // Zero is refused for the period but allowed for the save delay below.
    if (!parseUInt(p.value(period), &v) || v < 1 || v > 60000) {
        *error = QStringLiteral("--period-ms must be 1..60000");
        return false;
    }
    out->periodMs = int(v);
    if (!parseUInt(p.value(saveDelay), &v) || v > 60000) {
        *error = QStringLiteral("--save-delay-ms must be 0..60000");
        return false;
    }
    out->saveDelayMs = int(v);
    out->doubleProduct = p.isSet(twoBoards);
    // The hardware version always has a value because of its default, so hwVersionGiven records
    // separately whether it was on the command line.
    if (!parseUInt(p.value(hw), &out->hwVersion)) {
        *error = QStringLiteral("--hw-version must be a number");
        return false;
    }
    out->hwVersionGiven = p.isSet(hw);
    // Parsed only when given; otherwise paramFailFrom keeps its SimOptions default.
    if (p.isSet(failFrom) && !parseUInt(p.value(failFrom), &out->paramFailFrom)) {
        *error = QStringLiteral("--param-fail-from must be a number");
        return false;
    }
    out->noBuckParams = p.isSet(noBuck);
    out->paramsPath = p.value(params);
    // Any 32-bit number is accepted as the key, in decimal or 0x hex.
    if (!parseUInt(p.value(key), &out->maintenanceKey)) {
        *error = QStringLiteral("--maintenance-key must be a 32-bit number");
        return false;
    }
    out->statusPath = p.value(status);
    // floodFps stays 0 unless --flood is given, and this check accepts up to 1,000,000.
    if (p.isSet(flood)) {
        if (!parseUInt(p.value(flood), &v) || v > 1000000) {
            *error = QStringLiteral("--flood must be a number of frames per second");
            return false;
        }
        out->floodFps = int(v);
    }
    out->floodCopiesOnly = p.isSet(floodCopies);
    if (!parseUInt(p.value(buffer), &v) || v < 4 || v > 1024 * 1024) {
        *error = QStringLiteral("--client-buffer-kib must be 4..1048576");
        return false;
    }
    // Kibibytes become bytes in 64 bits. The default 1024 gives 1048576, and the largest value,
    // 1048576, gives 1 GiB.
    out->clientBufferBytes = int64_t(v) * 1024;
    out->replayPath = p.value(replay);
    out->replayLoop = p.isSet(loop);
    bool speedOk = false;
    // The range test is written negated, so a NaN, which fails every comparison, is refused as
    // well.
    out->replaySpeed = p.value(speed).toDouble(&speedOk);
    if (!speedOk || !(out->replaySpeed >= 0.01 && out->replaySpeed <= 1000)) {
        *error = QStringLiteral("--speed must be 0.01..1000");
        return false;
    }
    // isSet is true only for options given explicitly, so the default speed of 1 does not trip
    // this test. A bad --speed without --replay is reported by the range check first.
    if ((p.isSet(loop) || p.isSet(speed)) && out->replayPath.isEmpty()) {
        *error = QStringLiteral("--loop and --speed go with --replay");
        return false;
    }
    // --replay replaces the converter model, whatever --no-converter says.
    if (!out->replayPath.isEmpty())
        out->converter = false;
    return true;
}
