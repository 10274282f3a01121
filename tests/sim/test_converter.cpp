// The simulated converter's logic: parameter protocol answers, state machine, calibration.
#include "can/canstack.h"
#include "sim/converter.h"
#include "sim/framecodec.h"
#include "sim/simparameters.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

struct Rig
{
    // The same two-board flag goes to both the parameter defaults and the converter options, so
    // the parameter table and the converter describe the same hardware.
    explicit Rig(Converter::Options o = {}, bool twoBoards = false)
    {
        simparams::Setup s;
        s.doubleProduct = twoBoards;
        o.doubleProduct = twoBoards;
        // Every frame the converter sends is appended to sent, which the tests inspect and clear.
        conv.reset(new Converter(o, simparams::defaults(s),
                                 [this](const CanMessage& m) { sent.append(m); }));
        // The first poll at the starting time starts the converter's clock.
        conv->poll(now);
    }

    void frame(CanObjectIndex i, const QVector<uint32_t>& v)
    {
        // Each frame is handled at the current value of now; time moves only through advance().
        conv->handleFrame(framecodec::encode(i, 0, v), now);
    }
    void advance(qint64 ms)
    {
        // In steps, as the event loop would.
        for (qint64 t = 0; t < ms; t += 20) {
            // Time moves in 20 ms steps with a poll after each, so a duration that is not a
            // multiple of 20 rounds up: advance(30) polls twice and moves 40 ms.
            now += 20;
            conv->poll(now);
        }
    }
    // The last "paramVal" sent, as {id, value, status}; empty when none.
    QVector<uint32_t> lastAnswer() const
    {
        // Scans from the end so the most recent answer wins.
        for (int i = sent.size() - 1; i >= 0; --i) {
            if (framecodec::indexOf(sent[i], 0) == ObjParamVal)
                return framecodec::decode(ObjParamVal, sent[i]);
        }
        return {};
    }
    QVector<uint32_t> request(uint32_t action, uint32_t id, uint32_t value = 0)
    {
        // Clearing first means only the answer to this request can be found; the result is empty
        // when the converter sent none.
        sent.clear();
        frame(ObjParamReq, {action, id, value});
        return lastAnswer();
    }
    // Maintenance needs the key; with any other value the converter stays where it was, as the
    // state table shows.
    void enterMaintenance() { frame(ObjMaintenanceMode, {1, Converter::DefaultMaintenanceKey}); }
    void enterSettings() { frame(ObjSettingsModeRequest, {1}); }

    qint64 now = 1000;
    QVector<CanMessage> sent;
    QScopedPointer<Converter> conv;
};

// The two-point calibration arithmetic, written out as the calibration procedure does it.
void calibrate(int32_t G, int32_t O, double S, int32_t m1, int32_t m2, int32_t r1, int32_t r2,
               int32_t* newGain, int32_t* newOffset)
{
    const double K = 2999.0 / 4096.0;
    // Inverts the current calibration, m = O + a·(G/S + K), to recover the raw count behind each
    // measured value. For example with G = 0, O = 0 and m1 = 1000: 1000 / 0.7322 gives 1365.8,
    // truncated to 1365.
    const int32_t a1 = int32_t(std::trunc((m1 - O) / (G / S + K)));
    const int32_t a2 = int32_t(std::trunc((m2 - O) / (G / S + K)));
    const float g = float((double(r1 - r2) / double(a1 - a2) - K) * S);
    *newGain = int32_t(std::trunc(g));
    // The new offset makes the first real value come out exactly at its raw count under the new
    // gain; float and truncation toward zero reproduce the precision of the procedure.
    const float o = float(r1 - a1 * double(*newGain) / S - a1 * K);
    *newOffset = int32_t(std::trunc(o));
}

} // namespace

class TestConverter : public QObject
{
    Q_OBJECT
private slots:
    void parameterAnswers_data();
    void parameterAnswers();
    void saveIsConfirmedLaterAndPersists();
    void stateTransitions_data();
    void stateTransitions();
    void lostCommunicationNeedsControlAndReset();
    void periodicFramesAndSilence();
    void plantFollowsTheSetpoint_data();
    void plantFollowsTheSetpoint();
    void rampMovesThePinnedValue();
    void calibrationCorrectsTheReading_data();
    void calibrationCorrectsTheReading();
};

void TestConverter::parameterAnswers_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("options");
    QTest::addColumn<uint>("action");
    QTest::addColumn<uint>("id");
    QTest::addColumn<uint>("value");
    QTest::addColumn<uint>("answerId");
    QTest::addColumn<uint>("answerValue");
    QTest::addColumn<uint>("status");

    // Reads work in every state; 58 is the communication timeout (20 × 100 ms).
    QTest::newRow("read standby") << "standby"
                                  << "" << 1u << 58u << 0u << 58u << 20u << 1u;
    // A constant of the parameter table, readable in standby.
    QTest::newRow("read hw version") << "standby"
                                     << "" << 1u << 1u << 0u << 1u << 3u << 1u;
    QTest::newRow("read last id") << "standby"
                                  << "" << 1u << 128u << 0u << 128u << 10000u << 1u;
    // 128 is the last id; one past it is answered with value 0 and status 0.
    QTest::newRow("read past the table") << "standby"
                                         << "" << 1u << 129u << 0u << 129u << 0u << 0u;
    QTest::newRow("read from fail id") << "standby"
                                       << "failfrom 40" << 1u << 40u << 0u << 40u << 0u << 0u;
    // With failures from id 40 on, id 39 still reads normally.
    QTest::newRow("read below fail id") << "standby"
                                        << "failfrom 40" << 1u << 39u << 0u << 39u << 800u << 1u;
    // With the buck parameters removed, their ids read as unknown, while the boost gain next to
    // them stays readable.
    QTest::newRow("buck probe unknown") << "standby"
                                        << "nobuck" << 1u << 95u << 0u << 95u << 0u << 0u;
    QTest::newRow("buck gain unknown") << "standby"
                                       << "nobuck" << 1u << 103u << 0u << 103u << 0u << 0u;
    QTest::newRow("boost gain with nobuck") << "standby"
                                            << "nobuck" << 1u << 94u << 0u << 94u << 1u << 1u;
    // Updates only in the settings and maintenance states.
    QTest::newRow("update standby") << "standby"
                                    << "" << 2u << 58u << 30u << 58u << 20u << 0u;
    // In settings the update is accepted and the answer echoes the new value; in standby the row
    // above is refused and answers with the stored 20.
    QTest::newRow("update settings") << "settings"
                                     << "" << 2u << 58u << 30u << 58u << 30u << 1u;
    QTest::newRow("update maintenance") << "maintenance"
                                        << "" << 2u << 5u << 1234u << 5u << 1234u << 1u;
    // An id outside the table is refused even in maintenance.
    QTest::newRow("update unknown id") << "maintenance"
                                       << "" << 2u << 200u << 1u << 200u << 0u << 0u;
    // Action 6 is accepted in standby and echoes id and value.
    QTest::newRow("enableCal") << "standby"
                               << "" << 6u << 2u << 0xFFFFu << 2u << 0xFFFFu << 1u;
    // A save outside settings is answered at once with id 0xFFFF and status 0; in settings the
    // answer comes later, as the save test shows.
    QTest::newRow("save outside settings") << "standby"
                                           << "" << 3u << 0u << 0u << 0xFFFFu << 0u << 0u;
    // Actions 0, 4 and 5 answer with value 0 and status 0.
    QTest::newRow("noAction") << "maintenance"
                              << "" << 0u << 3u << 0u << 3u << 0u << 0u;
    QTest::newRow("readCpuLoad") << "maintenance"
                                 << "" << 4u << 3u << 0u << 3u << 0u << 0u;
    QTest::newRow("enableCpuLoad") << "maintenance"
                                   << "" << 5u << 3u << 0u << 3u << 0u << 0u;
}

void TestConverter::parameterAnswers()
{
    QFETCH(QString, state);
    QFETCH(QString, options);
    QFETCH(uint, action);
    QFETCH(uint, id);
    QFETCH(uint, value);
    QFETCH(uint, answerId);
    QFETCH(uint, answerValue);
    QFETCH(uint, status);

    Converter::Options o;
    // The options column is either "failfrom N", which sets the first failing id, or "nobuck".
    if (options.startsWith("failfrom"))
        o.paramFailFrom = options.section(' ', 1).toUInt();
    o.noBuckParams = options == "nobuck";
    Rig rig(o);
    if (state == "settings")
        rig.enterSettings();
    if (state == "maintenance")
        rig.enterMaintenance();
    // The row's starting state is checked first, so a wrong answer cannot come from a wrong state.
    QCOMPARE(Converter::stateName(rig.conv->state()), state);

    const QVector<uint32_t> a = rig.request(action, id, value);
    QCOMPARE(a, (QVector<uint32_t>{answerId, answerValue, status}));
    // Exactly one frame answers a request: the paramVal frame, with this id and seven bytes.
    QCOMPARE(rig.sent.size(), 1);
    QCOMPARE(rig.sent[0].id, 0x8D00000u);
    QCOMPARE(int(rig.sent[0].length), 7);
}

void TestConverter::saveIsConfirmedLaterAndPersists()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("params.txt");
    Converter::Options o;
    o.paramsPath = path;
    Rig rig(o);
    rig.enterSettings();
    // The update is answered at once with the new value.
    QCOMPARE(rig.request(2, 58, 35), (QVector<uint32_t>{58, 35, 1}));
    // The save gets no immediate answer.
    QVERIFY(rig.request(3, 0).isEmpty()); // not at once
    rig.advance(1500);                    // well within the 2 s the protocol allows
    // The late confirmation has id 0xFFFF, value 0 and status 1.
    QCOMPARE(rig.lastAnswer(), (QVector<uint32_t>{0xFFFF, 0, 1}));

    // Loading starts from the defaults and overrides them with the file's values; missing stays
    // false only when the file was there.
    QVector<uint32_t> loaded = simparams::defaults({});
    bool missing = true;
    QString error;
    QVERIFY2(simparams::load(path, &loaded, &missing, &error), qPrintable(error));
    QVERIFY(!missing);
    QCOMPARE(loaded[58], 35u);
    // The whole saved table matches what the converter holds, not just the changed entry.
    QCOMPARE(loaded, rig.conv->parameters());

    // A save that cannot be written is reported as a failure, not as a success.
    Converter::Options bad;
    // The directory does not exist, so the write must fail and the confirmation carries status 0.
    bad.paramsPath = dir.filePath("missing-dir/params.txt");
    Rig broken(bad);
    broken.enterSettings();
    broken.request(3, 0);
    broken.advance(1500);
    QCOMPARE(broken.lastAnswer(), (QVector<uint32_t>{0xFFFF, 0, 0}));
}

void TestConverter::stateTransitions_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("state");

    // Steps: mode M T | control START SETPOINT LIMIT | settings R | maint R KEY | reset |
    // raise WORD MASK | clear WORD MASK | wait MS
    const QString key = QString::number(Converter::DefaultMaintenanceKey);
    // Mode 1 with control type 7, then a start with setpoint 500, is enough to run.
    QTest::newRow("start") << "mode 1 7; control 1 500 0"
                           << "running";
    // A mode request with control type 0 leaves the start without effect.
    QTest::newRow("start needs a control type") << "mode 1 0; control 1 500 0"
                                                << "standby";
    QTest::newRow("stop powers down") << "mode 1 7; control 1 500 0; wait 400; control 0 500 0"
                                      << "powerdown";
    // Stopping gives powerdown first, and only a further second of waiting gives standby.
    QTest::newRow("then standby")
        << "mode 1 7; control 1 500 0; wait 400; control 0 500 0; control 0 500 0; wait 1000"
        << "standby";
    QTest::newRow("settings") << "settings 1"
                              << "settings";
    QTest::newRow("settings exit") << "settings 1; settings 0"
                                   << "standby";
    QTest::newRow("no settings while running") << "mode 1 7; control 1 500 0; settings 1"
                                               << "running";
    QTest::newRow("maintenance") << "maint 1 " + key << "maintenance";
    QTest::newRow("maintenance wrong key") << "maint 1 12345"
                                           << "standby";
    QTest::newRow("maintenance from settings") << "settings 1; maint 1 " + key << "maintenance";
    QTest::newRow("maintenance leave") << "maint 1 " + key + "; maint 2 0"
                                       << "standby";
    QTest::newRow("no start in maintenance") << "maint 1 " + key + "; mode 1 7; control 1 500 0"
                                             << "maintenance";
    QTest::newRow("error stops") << "mode 1 7; control 1 500 0; raise errors1 0x40; wait 40"
                                 << "emergency";
    // A reset while the cause is still raised leaves the converter in emergency.
    QTest::newRow("reset with cause") << "raise errors1 0x40; wait 40; reset"
                                      << "emergency";
    QTest::newRow("reset without cause") << "raise errors1 0x40; wait 40; clear errors1 0x40; reset"
                                         << "standby";
    QTest::newRow("warning does not stop")
        << "mode 1 7; control 1 500 0; raise warnings 0x1; wait 40"
        << "running";
    // After this disable frame the same cause no longer stops the converter.
    QTest::newRow("disabled alarm") << "disable 0x40 0; raise errors1 0x40; wait 40"
                                    << "standby";
    // After recovery, a start that is merely repeated does not restart; a stop followed by a start
    // does, as the next row shows.
    QTest::newRow("no restart on a held start")
        << "mode 1 7; control 1 500 0; raise errors1 0x40; wait 40; clear errors1 0x40; reset; "
           "control 1 500 0"
        << "standby";
    QTest::newRow("restart after release")
        << "mode 1 7; control 1 500 0; raise errors1 0x40; wait 40; clear errors1 0x40; reset; "
           "control 0 500 0; control 1 500 0"
        << "running";
}

void TestConverter::stateTransitions()
{
    QFETCH(QString, steps);
    QFETCH(QString, state);
    Rig rig;
    for (const QString& step : steps.split(';')) {
        // Each step is a verb and its numbers; base 0 lets values be written in hex with 0x.
        const QStringList w = step.simplified().split(' ');
        QVector<uint32_t> v;
        for (int i = 2; i < w.size(); ++i)
            v.append(w[i].toUInt(nullptr, 0));
        // The first number is used on its own by "wait"; for "raise" and "clear" the word name
        // gives 0 here and v goes unused.
        const uint32_t first = w.size() > 1 ? w[1].toUInt(nullptr, 0) : 0;
        v.prepend(first);
        if (w[0] == "mode")
            rig.frame(ObjModeRequest, v);
        else if (w[0] == "control")
            rig.frame(ObjControl, v);
        else if (w[0] == "settings")
            rig.frame(ObjSettingsModeRequest, v);
        else if (w[0] == "maint")
            rig.frame(ObjMaintenanceMode, v);
        else if (w[0] == "disable")
            rig.frame(ObjDisAlarms, v);
        else if (w[0] == "reset")
            rig.frame(ObjAlarmReset, {});
        else if (w[0] == "wait")
            rig.advance(first);
        else if (w[0] == "raise" || w[0] == "clear") {
            // Any name other than errors1 and errors2 selects the warnings word.
            const Converter::Word word = w[1] == "errors1"   ? Converter::Word::Errors1
                                         : w[1] == "errors2" ? Converter::Word::Errors2
                                                             : Converter::Word::Warnings;
            const uint32_t mask = w[2].toUInt(nullptr, 0);
            if (w[0] == "raise")
                rig.conv->raiseCause(word, mask);
            else
                rig.conv->clearCause(word, mask);
        } else {
            // An unknown verb fails the row instead of being skipped silently.
            QFAIL(qPrintable("bad step " + step));
        }
    }
    QCOMPARE(Converter::stateName(rig.conv->state()), state);
}

void TestConverter::lostCommunicationNeedsControlAndReset()
{
    Rig rig;
    // No watchdog before the first "control": an idle converter stays in standby.
    rig.advance(5000);
    // The watchdog starts only with the first control frame, so five idle seconds change nothing.
    QCOMPARE(rig.conv->state(), Converter::Standby);

    rig.frame(ObjModeRequest, {1, 7});
    rig.frame(ObjControl, {1, 500, 0});
    QCOMPARE(rig.conv->state(), Converter::Running);
    // 1800 ms is still under the 2000 ms timeout.
    rig.advance(1800); // PAR_PARAM_CAN_TIMEOUT is 20 × 100 ms
    QCOMPARE(rig.conv->state(), Converter::Running);
    rig.advance(400);
    // At 2200 ms without control the timeout has passed, and the loss is recorded in the second
    // error word.
    QCOMPARE(rig.conv->state(), Converter::Emergency);
    QCOMPARE(rig.conv->word(Converter::Word::Errors2), Converter::ComIsLost);

    // A reset alone does not clear the loss; a fresh control frame must come first, as the next
    // lines show.
    rig.frame(ObjAlarmReset, {}); // cause still there: no control frame yet
    QCOMPARE(rig.conv->state(), Converter::Emergency);
    rig.frame(ObjControl, {0, 0, 0});
    rig.frame(ObjAlarmReset, {});
    QCOMPARE(rig.conv->state(), Converter::Standby);
    QCOMPARE(rig.conv->word(Converter::Word::Errors2), 0u);

    // A loss raised by the simulator's operator holds while "control" keeps coming.
    rig.conv->raiseCause(Converter::Word::Errors2, Converter::ComIsLost);
    rig.frame(ObjControl, {0, 0, 0});
    rig.advance(100);
    QCOMPARE(rig.conv->state(), Converter::Emergency);
    rig.frame(ObjControl, {0, 0, 0});
    rig.frame(ObjAlarmReset, {});
    QCOMPARE(rig.conv->state(), Converter::Emergency);
    QCOMPARE(rig.conv->word(Converter::Word::Errors2), Converter::ComIsLost);
    rig.conv->clearCause(Converter::Word::Errors2, Converter::ComIsLost);
    rig.frame(ObjControl, {0, 0, 0});
    rig.frame(ObjAlarmReset, {});
    QCOMPARE(rig.conv->state(), Converter::Standby);
}

void TestConverter::periodicFramesAndSilence()
{
    for (bool twoBoards : {false, true}) {
        Rig rig({}, twoBoards);
        rig.sent.clear();
        // 100 ms is five polls, and in that time each of the eight periodic frames goes out once,
        // in this order.
        rig.advance(100);
        QCOMPARE(rig.sent.size(), 8);
        // The fourth frame (measures4) has eight bytes with two boards and four with one.
        const uint32_t ids[] = {0x3300000, 0x3D00000, 0x4700000, 0x4800000,
                                0x6F00000, 0x7900000, 0x1F00000, 0x5500000};
        const int lengths[] = {8, 8, 8, twoBoards ? 8 : 4, 7, 8, 8, 4};
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(rig.sent[i].id, ids[i]);
            QCOMPARE(int(rig.sent[i].length), lengths[i]);
        }
        // infoRequest 6 (measures4) answers at once.
        rig.sent.clear();
        // Info request 6 is answered at once with the measures4 frame.
        rig.frame(ObjInfoRequest, {6});
        QCOMPARE(rig.sent.size(), 1);
        QCOMPARE(rig.sent[0].id, 0x4800000u);

        // A silent converter neither sends nor answers, and speaks again when told.
        rig.conv->setSilent(true);
        // While silent, neither the periodic frames nor the answer to a request are sent.
        rig.sent.clear();
        rig.advance(300);
        QVERIFY(rig.request(1, 0).isEmpty());
        QVERIFY(rig.sent.isEmpty());
        rig.conv->setSilent(false);
        rig.advance(100);
        // Once spoken to again, the same 100 ms yields the eight frames again.
        QCOMPARE(rig.sent.size(), 8);
    }
}

void TestConverter::plantFollowsTheSetpoint_data()
{
    QTest::addColumn<uint>("converterMode");
    QTest::addColumn<uint>("controlType");
    QTest::addColumn<uint>("setpoint");
    QTest::addColumn<int>("chain");
    QTest::addColumn<double>("expected");

    // Setpoints are in tenths: 500 gives 50.0 on the chosen chain.
    QTest::newRow("buck V Low") << 1u << 7u << 500u << int(chains::VLow1) << 50.0;
    QTest::newRow("buck I Low") << 1u << 5u << 200u << int(chains::ILow1) << 20.0;
    QTest::newRow("buck V High (input)") << 1u << 8u << 3900u << int(chains::VHigh1) << 390.0;
    QTest::newRow("boost V High") << 2u << 8u << 4200u << int(chains::VHigh1) << 420.0;
    QTest::newRow("boost I High") << 2u << 6u << 50u << int(chains::IHigh1) << 5.0;
}

void TestConverter::plantFollowsTheSetpoint()
{
    QFETCH(uint, converterMode);
    QFETCH(uint, controlType);
    QFETCH(uint, setpoint);
    QFETCH(int, chain);
    QFETCH(double, expected);
    Rig rig;
    rig.frame(ObjModeRequest, {converterMode, controlType});
    // A start with the row's setpoint; the converter must be running before the plant is checked.
    rig.frame(ObjControl, {1, setpoint, 0});
    QCOMPARE(rig.conv->state(), Converter::Running);
    rig.advance(200);
    const double early = rig.conv->trueValue(chains::Chain(chain));
    // Control is repeated every 200 ms because the four seconds of this loop are longer than the 2
    // s communication timeout.
    for (int i = 0; i < 20; ++i) {
        rig.advance(200);
        rig.frame(ObjControl, {1, setpoint, 0});
    }
    const double late = rig.conv->trueValue(chains::Chain(chain));
    // After about four seconds the true value is within 1 % of the target.
    QVERIFY2(std::abs(late - expected) < 0.01 * expected, qPrintable(QString::number(late)));
    QVERIFY(std::abs(early - expected) > std::abs(late - expected)); // it ramps
    QVERIFY(rig.conv->plant().inTemp > 25.0);                        // losses warm it
}

void TestConverter::rampMovesThePinnedValue()
{
    Rig rig;
    const auto vHigh = [&] {
        return rig.conv->status()
            .value("measurements")
            .toObject()
            .value("vHigh1")
            .toObject()
            .value("true")
            .toDouble();
    };
    // A zero duration and an unknown quantity are both refused.
    QVERIFY(!rig.conv->ramp("vHigh1", 100.0, 200.0, 0.0));
    QVERIFY(!rig.conv->ramp("noSuchQuantity", 100.0, 200.0, 1.0));
    QVERIFY(rig.conv->ramp("vHigh1", 100.0, 200.0, 1.0));
    // The ramp runs from 100 to 200 over one second.
    QCOMPARE(vHigh(), 100.0); // pinned at FROM until the first poll starts the clock
    // This first poll starts the ramp's clock, so the value is still 100.
    rig.advance(20);
    QCOMPARE(vHigh(), 100.0);
    rig.advance(500);
    // 500 ms into a one-second ramp is halfway: 150.
    QCOMPARE(vHigh(), 150.0);
    rig.advance(1000);
    // Past its end the ramp holds its final value.
    QCOMPARE(vHigh(), 200.0);                // and there it stays
    QVERIFY(rig.conv->pin("vHigh1", 120.0)); // a new pin ends the ramp
    rig.advance(100);
    QCOMPARE(vHigh(), 120.0);
}

void TestConverter::calibrationCorrectsTheReading_data()
{
    // The offset parameter is the one right after gainId; scale and sign go into the calibration
    // arithmetic.
    QTest::addColumn<int>("chain");
    QTest::addColumn<bool>("twoBoards");
    QTest::addColumn<uint>("converterMode");
    QTest::addColumn<uint>("gainId");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("sign");
    QTest::addColumn<double>("true1");
    QTest::addColumn<double>("true2");

    QTest::newRow("V High") << int(chains::VHigh1) << false << 1u << 5u << 4096.0 << 1 << 350.0
                            << 120.0;
    QTest::newRow("V Low") << int(chains::VLow1) << false << 1u << 3u << 4096.0 << 1 << 56.0
                           << 24.0;
    QTest::newRow("I Low buck") << int(chains::ILow1) << false << 1u << 96u << 4096.0 << 1 << 150.0
                                << 20.0;
    // Boost: the I Low sign is -1, and so is I High's for the Pelo variant.
    QTest::newRow("I Low boost") << int(chains::ILow1) << false << 2u << 7u << 4096.0 << -1 << 150.0
                                 << 20.0;
    QTest::newRow("I High boost") << int(chains::IHigh1) << false << 2u << 11u << 8192.0 << -1
                                  << 22.0 << 3.0;
    QTest::newRow("I High2 buck") << int(chains::IHigh2) << true << 1u << 102u << 8192.0 << 1
                                  << 11.0 << 2.0;
    QTest::newRow("V High2") << int(chains::VHigh2) << true << 1u << 107u << 4096.0 << 1 << 700.0
                             << 300.0;
}

void TestConverter::calibrationCorrectsTheReading()
{
    QFETCH(int, chain);
    QFETCH(bool, twoBoards);
    QFETCH(uint, converterMode);
    QFETCH(uint, gainId);
    QFETCH(double, scale);
    QFETCH(int, sign);
    QFETCH(double, true1);
    QFETCH(double, true2);
    const chains::Chain c = chains::Chain(chain);
    const QString name = chains::name(c);

    Rig rig({}, twoBoards);
    rig.frame(ObjModeRequest, {converterMode, 7});
    // Pins the chain's true value and returns the raw reading the converter reports, in tenths:
    // 350.0 should read 3500.
    const auto raw = [&](double t) {
        rig.conv->pin(name, t);
        return int32_t(rig.conv->reportedRaw(c));
    };
    // Uncalibrated, the converter reads a few percent off.
    QVERIFY(std::abs(raw(true1) - std::lround(true1 * 10)) > 2);

    // The calibration in place now, as the arithmetic needs it.
    const int32_t G = int32_t(rig.conv->parameter(gainId));
    const int32_t O = int32_t(rig.conv->parameter(gainId + 1));
    // Measured values in mV/mA from the frames, real values in mV/mA, both signed.
    const int32_t m1 = sign * raw(true1) * 100;
    // Raw tenths times 100 give mV or mA, and real values times 1000 give the same unit: 350.0
    // gives 350000 for both when calibrated. The sign turns the readings of negative chains
    // positive.
    const int32_t m2 = sign * raw(true2) * 100;
    const int32_t r1 = sign * int32_t(true1 * 1000);
    const int32_t r2 = sign * int32_t(true2 * 1000);
    int32_t gain = 0;
    int32_t offset = 0;
    calibrate(G, O, scale, m1, m2, r1, r2, &gain, &offset);

    // Updates are accepted only in maintenance; status 1 in the answer means the new gain and
    // offset were taken, and the uint32_t casts keep the bits of negative values.
    rig.enterMaintenance();
    QCOMPARE(rig.request(2, gainId, uint32_t(gain)).value(2), 1u);
    QCOMPARE(rig.request(2, gainId + 1, uint32_t(offset)).value(2), 1u);

    // Now the reading matches the true value to the frame's resolution, at both points and
    // between them.
    for (double t : {true1, true2, (true1 + true2) / 2, true2 + (true1 - true2) * 0.9})
        QVERIFY2(std::abs(raw(t) - std::lround(t * 10)) <= 1,
                 qPrintable(QString("%1 at %2: %3").arg(name).arg(t).arg(raw(t))));
}

QTEST_GUILESS_MAIN(TestConverter)
#include "test_converter.moc"
