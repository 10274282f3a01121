// The frame rows: values and statistics pushed into a reception row, and the requests a
// transmission row emits.
#include "messaging/fieldwidget.h"
#include "messaging/rxframewidget.h"
#include "messaging/txframewidget.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// A frame with two unsigned fields, as the catalogue would describe it.
struct TwoFieldFrame
{
    Frame frame;
    // Builds the frame "meas1" with identifier 0x3300000 and two default fields, appended as iHigh
    // then iLow, so FieldWidgets()[0] and [1] in the tests map to them in that order.
    TwoFieldFrame()
    {
        frame.name = QStringLiteral("meas1");
        frame.identifier = 0x3300000;
        for (const char* name : {"iHigh", "iLow"}) {
            Field field;
            field.name = QString::fromLatin1(name);
            frame.fields.append(field);
        }
    }
};

// Looks a widget up among the row's children by object name and aborts the whole test run with
// qFatal when it is absent, so callers can dereference the result without a null check.
template <typename T> T* child(QWidget* row, const char* name)
{
    T* found = row->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

} // namespace

class TestFrameWidgets : public QObject
{
    Q_OBJECT

private slots:
    void receptionUpdate_data();
    void receptionUpdate();
    void identifierFollowsFrame();
    void resetButtonAsksForReset();
    void frameWithoutFields();
    void transmissionRequests();
    void periodSpinBoxLimits();
};

// Each row gives values, period and count for one UpdateReception call, with the field texts and
// period text expected afterwards. In "fewer values" only the first field is given, so the second
// keeps the 5 set beforehand. In "more values" the third value has no field and is dropped.
void TestFrameWidgets::receptionUpdate_data()
{
    QTest::addColumn<QVector<uint32_t>>("values");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("shownFields");
    QTest::addColumn<QString>("shownPeriod");

    QTest::newRow("zeros") << QVector<uint32_t>{0, 0} << 0 << 0 << QStringList{"0x0", "0x0"}
                           << "0 ms";
    QTest::newRow("fewer values") << QVector<uint32_t>{7} << 99 << 12 << QStringList{"0x7", "0x5"}
                                  << "99 ms";
    QTest::newRow("more values") << QVector<uint32_t>{1, 2, 3} << 100 << 3
                                 << QStringList{"0x1", "0x2"} << "100 ms";
}

void TestFrameWidgets::receptionUpdate()
{
    QFETCH(QVector<uint32_t>, values);
    QFETCH(int, period);
    QFETCH(int, count);
    QFETCH(QStringList, shownFields);
    QFETCH(QString, shownPeriod);

    TwoFieldFrame f;
    RxFrameWidget row(&f.frame, nullptr);
    // Before any update, both statistics boxes read a bare "0", without the " ms" suffix that an
    // update adds to the period.
    QCOMPARE(child<QLineEdit>(&row, "numberLineEdit")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(&row, "periodLineEdit")->text(), QStringLiteral("0"));
    // Seeds the second field so that a short value vector can show that the fields it does not
    // reach keep their old value.
    row.FieldWidgets()[1]->SetValue(5);

    row.UpdateReception(values, period, count);
    QStringList shown;
    for (const FieldWidget* field : row.FieldWidgets())
        shown << QString("0x%1").arg(field->GetValue(), 0, 16);
    QCOMPARE(shown, shownFields);
    QCOMPARE(child<QLineEdit>(&row, "periodLineEdit")->text(), shownPeriod);
    QCOMPARE(child<QLineEdit>(&row, "numberLineEdit")->text(), QString::number(count));
    // Each statistics label must keep its line edit as its buddy.
    QCOMPARE(child<QLabel>(&row, "labelCnt")->buddy(), child<QLineEdit>(&row, "numberLineEdit"));
    QCOMPARE(child<QLabel>(&row, "periodLabel")->buddy(), child<QLineEdit>(&row, "periodLineEdit"));
}

void TestFrameWidgets::identifierFollowsFrame()
{
    TwoFieldFrame f;
    RxFrameWidget rx(&f.frame, nullptr);
    TxFrameWidget tx(&f.frame, nullptr);
    QCOMPARE(child<QLabel>(&rx, "frameNameLabel")->text(), QStringLiteral("meas1"));
    QCOMPARE(child<QLineEdit>(&rx, "idLineEdit")->text(), QStringLiteral("0x3300000"));

    // Changing the shared frame alone does not refresh either row. UpdateIdentifier must be
    // called, and it shows the identifier in uppercase hexadecimal, for example "0x33000AB".
    f.frame.identifier = 0x33000AB;
    rx.UpdateIdentifier();
    tx.UpdateIdentifier();
    QCOMPARE(child<QLineEdit>(&rx, "idLineEdit")->text(), QStringLiteral("0x33000AB"));
    QCOMPARE(child<QLineEdit>(&tx, "idLineEdit")->text(), QStringLiteral("0x33000AB"));
}

void TestFrameWidgets::resetButtonAsksForReset()
{
    TwoFieldFrame f;
    RxFrameWidget row(&f.frame, nullptr);
    QSignalSpy reset(&row, &RxFrameWidget::ResetFrameCounterPeriod);
    QTest::mouseClick(child<QPushButton>(&row, "resetButton"), Qt::LeftButton);
    QCOMPARE(reset.count(), 1);
}

void TestFrameWidgets::frameWithoutFields()
{
    Frame frame;
    frame.name = QStringLiteral("alarmReset");
    TxFrameWidget row(&frame, nullptr);
    QVERIFY(row.GetFieldValues().isEmpty());
    // A frame with no fields must leave the fields container's layout with no items at all.
    QCOMPARE(child<QWidget>(&row, "fieldsContainer")->layout()->count(), 0);
}

void TestFrameWidgets::transmissionRequests()
{
    TwoFieldFrame f;
    TxFrameWidget row(&f.frame, nullptr);
    row.FieldWidgets()[0]->SetValue(3);
    // 0xFFFFFFFF checks that the full 32-bit range comes back unchanged from GetFieldValues.
    row.FieldWidgets()[1]->SetValue(0xFFFFFFFF);
    QCOMPARE(row.GetFieldValues(), (QVector<uint32_t>{3, 0xFFFFFFFF}));

    QSignalSpy once(&row, &TxFrameWidget::sendRequest);
    QSignalSpy periodic(&row, &TxFrameWidget::periodicSendRequest);

    QTest::mouseClick(child<QPushButton>(&row, "sendButton"), Qt::LeftButton);
    QCOMPARE(once.count(), 1);

    QTest::mouseClick(child<QPushButton>(&row, "periodicSendbutton"),
                      Qt::LeftButton);                     // start at 100 ms
    child<QSpinBox>(&row, "periodSpinBox")->setValue(250); // new period while running
    QTest::mouseClick(child<QPushButton>(&row, "periodicSendbutton"), Qt::LeftButton); // stop
    child<QSpinBox>(&row, "periodSpinBox")->setValue(300); // change while idle
    // Start sends (true, 100) and the period change while running sends (true, 250). Stop sends
    // (false, 0), and the change to 300 while idle still emits, again as (false, 0), which makes
    // four emissions.
    const QList<QVariantList> expected = {{true, 100}, {true, 250}, {false, 0}, {false, 0}};
    QCOMPARE(periodic.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(periodic.at(i), expected.at(i));
}

void TestFrameWidgets::periodSpinBoxLimits()
{
    TwoFieldFrame f;
    TxFrameWidget row(&f.frame, nullptr);
    QSpinBox* box = child<QSpinBox>(&row, "periodSpinBox");
    // The default period is 100, shown with a "ms" suffix and no space.
    QCOMPARE(box->text(), QStringLiteral("100ms"));
    QCOMPARE(box->singleStep(), 10);
    // Out-of-range values are clamped into 10..9999999: 0 becomes 10 and 100000000 becomes
    // 9999999.
    box->setValue(0);
    QCOMPARE(box->value(), 10);
    box->setValue(100000000);
    QCOMPARE(box->value(), 9999999);
}

QTEST_MAIN(TestFrameWidgets)
#include "test_framewidgets.moc"
