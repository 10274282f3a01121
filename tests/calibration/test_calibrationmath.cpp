// The calibration's arithmetic and the rules that pick chains, signs and parameters.
#include "calibration/calibrationmath.h"

#include <QtTest>

using namespace calibration;

Q_DECLARE_METATYPE(calibration::CalibrationResult::Status)

class TestCalibrationMath : public QObject
{
    Q_OBJECT

private slots:
    void gainAndOffset_data();
    void gainAndOffset();
    void fitMakesTheChainTrue_data();
    void fitMakesTheChainTrue();
    void absurdTrueValues_data();
    void absurdTrueValues();
    void currentSigns_data();
    void currentSigns();
    void chainsOfEachIndex();
    void measurements();
};

void TestCalibrationMath::gainAndOffset_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("m1");
    QTest::addColumn<int>("m2");
    QTest::addColumn<int>("r1");
    QTest::addColumn<int>("r2");
    QTest::addColumn<CalibrationResult::Status>("status");
    QTest::addColumn<int>("newGain");
    QTest::addColumn<int>("newOffset");

    // In this first row, with K about 0.732 (the zero-slope row puts it at 2999 / 4096), the true
    // slope is 1200 / 1366 ≈ 0.8785 per count. The gain is then (0.8785 − K) × 4096 ≈ 599. The
    // offset is 1100 − 1365 × (599 / 4096 + K) ≈ −99.04, which truncates to −99.
    const auto ok = CalibrationResult::Ok;
    // a1 = 1365, a2 = 2731.
    QTest::newRow("example") << 4096 << 0 << 0 << 1000 << 2000 << 1100 << 2300 << ok << 599 << -99;
    // Here 1000 over 1366 counts is ≈ 0.7321 per count, just under K, so the gain (0.7321 − K) ×
    // 4096 ≈ −0.3 truncates toward zero to 0. The offset 1100 − 1365 × K ≈ 100.6 truncates to 100.
    QTest::newRow("example, gain truncated to 0")
        << 4096 << 0 << 0 << 1000 << 2000 << 1100 << 2100 << ok << 0 << 100;
    // The offset is fitted through the first point.
    QTest::newRow("points in either order")
        << 4096 << 0 << 0 << 2000 << 1000 << 2300 << 1100 << ok << 599 << -98;
    // A negative fit truncates toward zero, not down: (1000/1366 - K) * 8192 = -0.93.
    QTest::newRow("I High scale") << 8192 << 0 << 0 << 1000 << 2000 << 1100 << 2100 << ok << 0
                                  << 100;
    // Readings of a chain that already has a gain and offset: a1 = (1000-50)/(K+0.1) = 1141.
    QTest::newRow("existing gain and offset")
        << 4096 << 410 << 50 << 1000 << 2000 << 1000 << 2000 << ok << 411 << 50;
    // Equal readings give the same ADC count at both points, so no slope can be drawn through
    // them. The status is SameReading whatever the true values are.
    QTest::newRow("same internal reading") << 4096 << 0 << 0 << 1000 << 1000 << 1100 << 2300
                                           << CalibrationResult::SameReading << 0 << 0;
    // With gain / S + K = 1.73, 1000 and 1001 are both 577 counts.
    QTest::newRow("different measurements, same reading")
        << 4096 << 4096 << 0 << 1000 << 1001 << 1000 << 5000 << CalibrationResult::SameReading << 0
        << 0;
    // gain / S + K = 0: the chain's parameters give no reading at all.
    QTest::newRow("zero slope") << 4096 << -2999 << 0 << 1000 << 2000 << 1100 << 2300
                                << CalibrationResult::OutOfRange << 0 << 0;
    // Readings 0 and 1 are a count or less apart while the true values differ by 4,000,000,000, so
    // the gain the fit would need does not fit in 32 bits.
    QTest::newRow("gain beyond 32 bits") << 4096 << 0 << 0 << 0 << 1 << -2000000000 << 2000000000
                                         << CalibrationResult::OutOfRange << 0 << 0;
}

// Builds a chain from the row, fits it and checks the status. The new gain and offset are compared
// only when the expected status is Ok.
void TestCalibrationMath::gainAndOffset()
{
    QFETCH(int, scale);
    CalibrationChannel c;
    QFETCH(int, gain);
    QFETCH(int, offset);
    c.gain = gain;
    c.offset = offset;
    QFETCH(int, m1);
    QFETCH(int, m2);
    QFETCH(int, r1);
    QFETCH(int, r2);
    c.measured1 = m1;
    c.measured2 = m2;
    c.real1 = r1;
    c.real2 = r2;
    const CalibrationResult r = computeGainOffset(c, scale);
    QFETCH(CalibrationResult::Status, status);
    QCOMPARE(r.status, status);
    if (status == CalibrationResult::Ok) {
        // QTEST needs the value's type to match the int column, hence the casts.
        QTEST(int(r.gain), "newGain");
        QTEST(int(r.offset), "newOffset");
    }
}

// Each row simulates a converter whose true value is intercept + slope × count, gives it a chain
// gain and offset that do not match it, and names three true values: two to calibrate at and one
// to check.
void TestCalibrationMath::fitMakesTheChainTrue_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<double>("slope");     // true mV or mA per count of the hardware
    QTest::addColumn<double>("intercept"); // true value at count 0
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("p1");
    QTest::addColumn<double>("p2");
    QTest::addColumn<double>("p3");

    QTest::newRow("V High 3 % steep")
        << 4096 << 8.24 << 250.0 << 8200 << 0 << 380e3 << 420e3 << 400e3;
    QTest::newRow("I High 3.5 % flat, negative")
        << 8192 << 0.965 << -80.0 << 2194 << 0 << -5e3 << -15e3 << -10e3;
}

void TestCalibrationMath::fitMakesTheChainTrue()
{
    // A converter whose chain reads adc × (gain / S + K) + offset is calibrated at two
    // points and then reads a third true value within a count's worth of error.
    QFETCH(int, scale);
    QFETCH(double, slope);
    QFETCH(double, intercept);
    QFETCH(int, gain);
    QFETCH(int, offset);
    // adcOf inverts the simulated converter and rounds to the nearest count, so each true value
    // maps to a whole count.
    auto adcOf = [&](double t) { return std::lround((t - intercept) / slope); };
    // reading applies the chain formula to a count and rounds the result to a whole int32, the
    // same form as measured1 and measured2.
    auto reading = [&](long adc, int g, int o) {
        return int32_t(std::lround(adc * (double(g) / scale + K) + o));
    };
    QFETCH(double, p1);
    QFETCH(double, p2);
    QFETCH(double, p3);
    CalibrationChannel c;
    c.gain = gain;
    c.offset = offset;
    c.measured1 = reading(adcOf(p1), gain, offset);
    c.measured2 = reading(adcOf(p2), gain, offset);
    c.real1 = int32_t(p1);
    c.real2 = int32_t(p2);
    const double before = reading(adcOf(p3), gain, offset);
    // Guards the row itself: if the starting pair were already right, the test would pass without
    // the fit doing anything.
    QVERIFY(std::fabs(before - p3) > 100.0); // the uncalibrated chain is off
    const CalibrationResult r = computeGainOffset(c, scale);
    QCOMPARE(r.status, CalibrationResult::Ok);
    const double after = reading(adcOf(p3), r.gain, r.offset);
    // Each calibration point's count can be off by half a count, so the fitted line may miss by
    // about two slope steps plus one unit of rounding. For the V High row that allows 2 × 8.24 + 1
    // = 17.48.
    QVERIFY2(std::fabs(after - p3) < 2.0 * slope + 1.0, qPrintable(QString::number(after)));
}

void TestCalibrationMath::absurdTrueValues_data()
{
    // A V High chain with its factory gain (8 mV per count) reading 380 V and 420 V; the
    // true values as an operator might type them, in mV.
    QTest::addColumn<int>("r1");
    QTest::addColumn<int>("r2");
    QTest::addColumn<CalibrationResult::Status>("status");

    QTest::newRow("5 % steeper") << 399000 << 441000 << CalibrationResult::Ok;
    QTest::newRow("shifted by 2 V") << 382000 << 422000 << CalibrationResult::Ok;
    // Equal true values are refused as SameTrueValue whatever their size. The 10000 V pair below
    // also gets this status rather than GainOutOfRange.
    QTest::newRow("0 and 0") << 0 << 0 << CalibrationResult::SameTrueValue;
    QTest::newRow("400 and 400") << 400000 << 400000 << CalibrationResult::SameTrueValue;
    // True values that fall while the readings rise would need a negative slope, which is reported
    // as OppositeSlope.
    QTest::newRow("points swapped") << 420000 << 380000 << CalibrationResult::OppositeSlope;
    QTest::newRow("negative") << -380000 << -420000 << CalibrationResult::OppositeSlope;
    // This slope matches the readings (40000 over 40000), so the gain is acceptable. The line then
    // puts −420000 where the chain reads 380000, an offset of about −800000, which is refused.
    QTest::newRow("negative, rising") << -420000 << -380000 << CalibrationResult::OffsetOutOfRange;
    // A slope 500 times that of the readings is refused as GainOutOfRange.
    QTest::newRow("-10000 V and 10000 V")
        << -10000000 << 10000000 << CalibrationResult::GainOutOfRange;
    QTest::newRow("10000 V and 10000 V")
        << 10000000 << 10000000 << CalibrationResult::SameTrueValue;
    // A slope a tenth of that of the readings is refused as a gain too, so accepted gains are
    // bounded on the low side as well.
    QTest::newRow("typed in tens of volts") << 38000 << 42000 << CalibrationResult::GainOutOfRange;
    QTest::newRow("typed in millivolts")
        << 380000000 << 420000000 << CalibrationResult::GainOutOfRange;
    QTest::newRow("second point only, huge")
        << 380000 << 10000000 << CalibrationResult::GainOutOfRange;
}

void TestCalibrationMath::absurdTrueValues()
{
    const int32_t scale = 4096;
    CalibrationChannel c;
    c.gain = 29769;
    c.offset = 0;
    c.measured1 = 380000;
    c.measured2 = 420000;
    QFETCH(int, r1);
    QFETCH(int, r2);
    c.real1 = r1;
    c.real2 = r2;
    const CalibrationResult r = computeGainOffset(c, scale);
    QTEST(r.status, "status");
    // The checks below use r.adc1, r.adc2 and the new pair, so they run only for an Ok fit.
    if (r.status != CalibrationResult::Ok)
        return;
    // What the confirmation shows: the old pair reads the converter's readings at both
    // points, the new one the true values.
    QCOMPARE(readingAt(r.adc1, c.gain, c.offset, scale), double(c.measured1));
    QCOMPARE(readingAt(r.adc2, c.gain, c.offset, scale), double(c.measured2));
    // The new gain and offset are integers, so they reach the true values only to within 2 mV.
    QVERIFY(std::fabs(readingAt(r.adc1, r.gain, r.offset, scale) - r1) <= 2.0);
    QVERIFY(std::fabs(readingAt(r.adc2, r.gain, r.offset, scale) - r2) <= 2.0);
}

// index is a measure index (from the row names: 0 V High, 2 I High, 3 I Low, 4 I High2, 5 I Low2,
// 7 V Low2). mode is ModeBuck, ModeBoost or 0 for no mode.
void TestCalibrationMath::currentSigns_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("variant");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<int>("sign");

    // On I High and I High2 the sign depends on variant and mode. Pelo is positive only in buck,
    // Norel only in boost, and Pelo with no mode is negative.
    QTest::newRow("I High Pelo buck") << 2 << int(Pelo) << uint(ModeBuck) << 1;
    QTest::newRow("I High Pelo boost") << 2 << int(Pelo) << uint(ModeBoost) << -1;
    QTest::newRow("I High Pelo no mode") << 2 << int(Pelo) << 0u << -1;
    QTest::newRow("I High Norel buck") << 2 << int(Norel) << uint(ModeBuck) << -1;
    QTest::newRow("I High Norel boost") << 2 << int(Norel) << uint(ModeBoost) << 1;
    QTest::newRow("I High2 Pelo boost") << 4 << int(Pelo) << uint(ModeBoost) << -1;
    QTest::newRow("I High2 Norel buck") << 4 << int(Norel) << uint(ModeBuck) << -1;
    // The I Low chains are positive in buck and with no mode, and negative in boost, for both
    // variants shown. The voltage rows are positive.
    QTest::newRow("I Low buck") << 3 << int(Norel) << uint(ModeBuck) << 1;
    QTest::newRow("I Low boost") << 3 << int(Pelo) << uint(ModeBoost) << -1;
    QTest::newRow("I Low no mode") << 3 << int(Pelo) << 0u << 1;
    QTest::newRow("I Low2 boost") << 5 << int(Norel) << uint(ModeBoost) << -1;
    QTest::newRow("V High boost") << 0 << int(Pelo) << uint(ModeBoost) << 1;
    QTest::newRow("V Low2 buck") << 7 << int(Norel) << uint(ModeBuck) << 1;
}

void TestCalibrationMath::currentSigns()
{
    QFETCH(int, index);
    QFETCH(int, variant);
    QFETCH(uint, mode);
    QTEST(currentSign(index, variant, mode), "sign");
}

// boardTwoIndex maps each selectable measure to board 2's chain of the same kind. secondBoardIndex
// answers only for currents and gives −1 for voltages, which measurementOf reads per board without
// subtracting.
void TestCalibrationMath::chainsOfEachIndex()
{
    // Power board 2 of each selectable measure, and power board 2's share of a product
    // current.
    QCOMPARE(boardTwoIndex(VHigh), int(VHigh2));
    QCOMPARE(boardTwoIndex(VLow), int(VLow2));
    QCOMPARE(boardTwoIndex(IHigh), int(IHigh2));
    QCOMPARE(boardTwoIndex(ILow), int(ILow2));
    QCOMPARE(secondBoardIndex(IHigh), int(IHigh2));
    QCOMPARE(secondBoardIndex(ILow), int(ILow2));
    QCOMPARE(secondBoardIndex(VHigh), -1);
    QCOMPARE(secondBoardIndex(VLow), -1);

    // Indices 2 and 4, the I High chains of both boards, use scale 8192; every other chain uses
    // 4096.
    const int scales[MeasureCount] = {4096, 4096, 8192, 4096, 8192, 4096, 4096, 4096};
    for (int i = 0; i < MeasureCount; ++i)
        QCOMPARE(gainScale(i), scales[i]);

    // Current chains have one gain and offset per mode, chosen by the bool (true gives BUCK, false
    // BOOST). Voltage chains have a single pair whatever the bool.
    QCOMPARE(chainParameters(VHigh, true).gain, QString("PAR_PARAM_VHIGH_GAIN"));
    QCOMPARE(chainParameters(VLow2, false).offset, QString("PAR_PARAM_VLOW2_OFFSET"));
    QCOMPARE(chainParameters(IHigh, false).gain, QString("PAR_PARAM_IHIGH_GAIN_BOOST"));
    QCOMPARE(chainParameters(ILow, true).offset, QString("PAR_PARAM_ILOW_OFFSET_BUCK"));
    QCOMPARE(chainParameters(IHigh2, true).gain, QString("PAR_PARAM_IHIGH2_GAIN_BUCK"));
    QCOMPARE(chainParameters(ILow2, false).offset, QString("PAR_PARAM_ILOW2_OFFSET_BOOST"));
}

void TestCalibrationMath::measurements()
{
    // meas1: iHigh, iLow, iHigh2, iLow2; meas4: vHigh1, vLow1, vHigh2, vLow2 (0.1 V / A).
    const QVector<uint32_t> meas1 = {500, 1200, 240, 700};
    // Each count becomes milli units by × 100, so 3800 gives 380000. The product currents subtract
    // board 2's share: (500 − 240) × 100 = 26000 and (1200 − 700) × 100 = 50000.
    const QVector<uint32_t> meas4 = {3800, 480, 3790, 0xFFFF};
    QCOMPARE(measurementOf(VHigh, meas1, meas4), 380000);
    QCOMPARE(measurementOf(VLow, meas1, meas4), 48000);
    QCOMPARE(measurementOf(IHigh, meas1, meas4), 26000); // the product minus board 2
    QCOMPARE(measurementOf(ILow, meas1, meas4), 50000);
    QCOMPARE(measurementOf(IHigh2, meas1, meas4), 24000);
    QCOMPARE(measurementOf(ILow2, meas1, meas4), 70000);
    QCOMPARE(measurementOf(VHigh2, meas1, meas4), 379000);
    // 0xFFFF is taken as 65535, unsigned, giving 6553500 rather than a negative voltage.
    QCOMPARE(measurementOf(VLow2, meas1, meas4), 6553500);
    // Board 2 above the product (a wrong total): the difference stays signed.
    QCOMPARE(measurementOf(IHigh, {100, 0, 300, 0}, meas4), -20000);

    // realMilli turns a real value into milli units and drops the fraction toward zero: −1.0009
    // gives −1000, not −1001.
    QCOMPARE(realMilli(12.345), 12345);
    QCOMPARE(realMilli(-1.0009), -1000);
    // The second argument scales the value first. 40.01 × 0.5 = 20.005 gives 20005, and −0.003 ×
    // 0.5 is −1.5 milli, which gives −1.
    QCOMPARE(realMilli(40.01, 0.5), 20005);
    QCOMPARE(realMilli(-0.003, 0.5), -1);
}

QTEST_GUILESS_MAIN(TestCalibrationMath)
#include "test_calibrationmath.moc"
