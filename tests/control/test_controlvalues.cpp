// Conversions between the converter's wire values and what the control panel shows.
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "control/controlwidgetcontroller.h"

#include <QtTest>

using C = ControlWidgetController;

class TestControlValues : public QObject
{
    Q_OBJECT

private slots:
    void setpointToDisplay_data();
    void setpointToDisplay();
    void displayToSetpoint_data();
    void displayToSetpoint();
    void currentLimit_data();
    void currentLimit();
    void bitsToText_data();
    void bitsToText();
    void limitationText_data();
    void limitationText();
};

void TestControlValues::setpointToDisplay_data()
{
    QTest::addColumn<uint>("controlType");
    QTest::addColumn<uint>("raw");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<double>("step");

    // NotSet cannot be shown: ok is false, with value 0, no suffix and a step of 1.
    QTest::newRow("NotSet") << 0u << 4870u << false << 0.0 << "" << 1.0;
    // The power types show the raw value in watts with a step of 500.
    QTest::newRow("PLow") << 1u << 1500u << true << 1500.0 << " W" << 500.0;
    QTest::newRow("PHigh") << 2u << 7u << true << 7.0 << " W" << 500.0;
    QTest::newRow("MPPTPLow") << 3u << 250u << true << 250.0 << " W" << 500.0;
    QTest::newRow("MPPTPHigh") << 4u << 250u << true << 250.0 << " W" << 500.0;
    // Raw tenths lose their fraction: 487 is 48.7 A, shown as 48.
    QTest::newRow("ILow drops the tenths") << 5u << 487u << true << 48.0 << " A" << 1.0;
    // 9 tenths is 0.9 A, which truncates to 0.
    QTest::newRow("IHigh") << 6u << 9u << true << 0.0 << " A" << 1.0;
    QTest::newRow("VLow drops the tenths") << 7u << 487u << true << 48.0 << " V" << 1.0;
    QTest::newRow("VHigh") << 8u << 8000u << true << 800.0 << " V" << 1.0;
    QTest::newRow("VHighILim") << 9u << 4870u << true << 487.0 << " V" << 1.0;
    QTest::newRow("VLowILim") << 10u << 4870u << true << 487.0 << " V" << 1.0;
    // OpenLoop raw is in hundredths: 1001 is 10.01 %.
    QTest::newRow("OpenLoop keeps hundredths") << 122u << 1001u << true << 10.01 << " %" << 1.0;
    // A code that matches no type falls back to the power display.
    QTest::newRow("unknown code reads as power") << 42u << 12u << true << 12.0 << " W" << 500.0;
}

void TestControlValues::setpointToDisplay()
{
    QFETCH(uint, controlType);
    QFETCH(uint, raw);
    const SetpointDisplay d = C::setpointToDisplay(raw, controlType);
    QTEST(d.ok, "ok");
    QTEST(d.value, "value");
    QTEST(d.suffix, "suffix");
    QTEST(d.step, "step");
}

void TestControlValues::displayToSetpoint_data()
{
    QTest::addColumn<uint>("controlType");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<uint>("raw");

    QTest::newRow("NotSet fails") << 0u << 48.7 << false << 0u;
    // Watts are truncated, not rounded: 1500.9 becomes 1500.
    QTest::newRow("PLow truncates") << 1u << 1500.9 << true << 1500u;
    QTest::newRow("MPPTPHigh") << 4u << 200000.0 << true << 200000u;
    // The display value is first cut to whole units, then scaled to tenths: 12.9 becomes 12, sent
    // as 120.
    QTest::newRow("ILow whole amperes") << 5u << 12.9 << true << 120u;
    QTest::newRow("IHigh") << 6u << 3.0 << true << 30u;
    QTest::newRow("VLow 48.7 V sent as 480") << 7u << 48.7 << true << 480u;
    QTest::newRow("VHigh") << 8u << 800.0 << true << 8000u;
    QTest::newRow("VHighILim") << 9u << 1.0 << true << 10u;
    QTest::newRow("VLowILim") << 10u << 0.0 << true << 0u;
    QTest::newRow("OpenLoop 10.01 %") << 122u << 10.01 << true << 1001u;
    // 0.29 * 100 is 28.999... in binary; the operator typed 0.29 and expects 29.
    QTest::newRow("OpenLoop 0.29 % not 28") << 122u << 0.29 << true << 29u;
    QTest::newRow("OpenLoop truncates beyond hundredths") << 122u << 5.678 << true << 567u;
    // The raw value is clamped to the uint32 range, 0 up to 0xFFFFFFFF.
    QTest::newRow("negative clipped to 0") << 1u << -3.0 << true << 0u;
    QTest::newRow("beyond 32 bits clipped") << 1u << 1e12 << true << 0xFFFFFFFFu;
}

void TestControlValues::displayToSetpoint()
{
    QFETCH(uint, controlType);
    QFETCH(double, value);
    // raw starts at 12345, so the NotSet row's expected 0 shows that the call writes raw even when
    // it fails.
    uint32_t raw = 12345;
    QTEST(C::displayToSetpoint(value, controlType, &raw), "ok");
    QTEST(uint(raw), "raw");
}

void TestControlValues::currentLimit_data()
{
    QTest::addColumn<uint>("controlType");
    QTest::addColumn<double>("amperes");
    QTest::addColumn<uint>("raw");
    QTest::addColumn<double>("shownFromRaw");

    QTest::newRow("NotSet sends and shows 0") << 0u << 12.3 << 0u << 0.0;
    // Current limits keep their tenths for every type but NotSet, unlike the ILow setpoint: 2.3 A
    // is sent as 23 and shown back as 2.3.
    QTest::newRow("2.3 A is 23 tenths") << 5u << 2.3 << 23u << 2.3;
    // 12.39 A is truncated to 123 tenths, which reads back as 12.3.
    QTest::newRow("truncated") << 1u << 12.39 << 123u << 12.3;
    QTest::newRow("800 A") << 122u << 800.0 << 8000u << 800.0;
    QTest::newRow("zero") << 7u << 0.0 << 0u << 0.0;
}

void TestControlValues::currentLimit()
{
    QFETCH(uint, controlType);
    QFETCH(double, amperes);
    QFETCH(uint, raw);
    QCOMPARE(uint(C::currentLimitToRaw(amperes, controlType)), raw);
    QTEST(C::currentLimitToDisplay(raw, controlType), "shownFromRaw");
}

void TestControlValues::bitsToText_data()
{
    QTest::addColumn<uint>("object");
    QTest::addColumn<int>("field");
    QTest::addColumn<uint>("value");
    QTest::addColumn<QString>("text");

    // Each set bit with a label adds that label and a newline, in key order: 0x5 has bits 0 and 2.
    QTest::newRow("no error is empty") << uint(ObjErrors) << 0 << 0u << "";
    QTest::newRow("two bits in key order")
        << uint(ObjErrors) << 0 << 0x5u << "u12VMin\nuHighMaxCritical\n";
    QTest::newRow("highest errors1 label") << uint(ObjErrors) << 0 << 0x400000u << "powerMap\n";
    // 0x40000001 sets bits 0 and 30, each with its own label in errors2.
    QTest::newRow("errors2 bit 30 after the gap")
        << uint(ObjErrors) << 1 << 0x40000001u << "uHighMin\nillegalModeChangeReq\n";
    // Set bits without a label add nothing, so the text stays empty.
    QTest::newRow("unlabelled bits ignored") << uint(ObjErrors) << 1 << 0x80100000u << "";
    QTest::newRow("warnings") << uint(ObjWarnings) << 0 << 0x401u
                              << "highInTempWarning\nregTypeChangeNotAllowed\n";
}

void TestControlValues::bitsToText()
{
    QFETCH(uint, object);
    QFETCH(int, field);
    QFETCH(uint, value);
    // fields[0] and fields[1] are the first and second fields of the object's catalogue frame.
    QTEST(C::bitsToText(catalogueFrame(object)->fields[field], value), "text");
}

void TestControlValues::limitationText_data()
{
    QTest::addColumn<uint>("bits");
    QTest::addColumn<QString>("text");

    // With no known bit set the text is "No limitation".
    QTest::newRow("none") << 0u << "No limitation";
    QTest::newRow("temperature") << 1u << "Temperature ";
    QTest::newRow("ramp") << 2u << "Ramp ";
    QTest::newRow("power") << 4u << "Power ";
    // Labels go from the highest bit down, Power then Temperature, each followed by a space.
    QTest::newRow("power before temperature") << 5u << "Power Temperature ";
    QTest::newRow("all three") << 7u << "Power Ramp Temperature ";
    // Bit 8 is not one of the three known bits, so it counts as no limitation.
    QTest::newRow("unknown bit only") << 8u << "No limitation";
}

void TestControlValues::limitationText()
{
    QFETCH(uint, bits);
    QTEST(C::limitationText(bits), "text");
}

QTEST_GUILESS_MAIN(TestControlValues)
#include "test_controlvalues.moc"
