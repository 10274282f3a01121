// The field editors: what can be typed, how the two inputs of each editor follow each other,
// and what a read-only editor still lets through.
#include "messaging/checkboxlist.h"
#include "messaging/editwidget.h"
#include "messaging/extendedcombobox.h"
#include "messaging/fieldwidget.h"
#include "messaging/uintspinbox.h"
#include "messaging/unsignededit.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLayout>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QtTest>

namespace {

// Builds a field named "value" of the given type. The labels map raw values to the text that the
// enumeration and bitfield editors show.
Field makeField(uint32_t type, QMap<uint32_t, QString> labels = {})
{
    Field field;
    field.name = QStringLiteral("value");
    field.type = type;
    field.labels = labels;
    return field;
}

// Keys are 0 for the no-flag entry, the single bits 1, 2 and 4, and 6, a two-bit mask. QMap keeps
// its keys in order, so the list rows are none, A, B, C, BC, and value 2 reads as "B" in both list
// editors.
const QMap<uint32_t, QString> kFlags = {{0, "none"}, {1, "A"}, {2, "B"}, {4, "C"}, {6, "BC"}};

// Walks the list's model row by row and returns the text of each checked row in row order. It
// relies on the model being a QStandardItemModel.
QStringList checkedLabels(CheckBoxList* list)
{
    auto* model = static_cast<QStandardItemModel*>(list->model());
    QStringList checked;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->item(row)->checkState() == Qt::Checked)
            checked << model->item(row)->text();
    }
    return checked;
}

} // namespace

// Each slot that has a _data twin runs once per row that its twin adds, and QFETCH reads that
// row's columns.
class TestFieldEditors : public QObject
{
    Q_OBJECT

private slots:
    void unsignedEditTyping_data();
    void unsignedEditTyping();
    void unsignedEditShowsHex_data();
    void unsignedEditShowsHex();
    void unsignedEditUnreadableTextIsZero();

    void signedRoundTrip_data();
    void signedRoundTrip();
    void floatRoundTrip();
    void unsignedSpinCoversFullRange();

    void bitfieldRules_data();
    void bitfieldRules();
    void bitfieldUserChecksCopyIntoEdit();

    void listFollowsEdit();
    void listShowsItsLongestLabelWhole_data();
    void listShowsItsLongestLabelWhole();
    void listShowsWhatIsSentFromTheStart_data();
    void listShowsWhatIsSentFromTheStart();

    void uintSpinBoxStepping_data();
    void uintSpinBoxStepping();
    void uintSpinBoxLimits();
    void uintSpinBoxValidation_data();
    void uintSpinBoxValidation();

    void readOnlyEditors_data();
    void readOnlyEditors();

    void unknownTypeHasNoEditor();
    void labelNamesTheInputs();
};

void TestFieldEditors::unsignedEditTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<uint>("value");

    // Each row gives the keys typed, the text the edit then holds and the value read from it. A
    // keystroke the validator refuses is dropped on its own: "0X1" loses the X and leaves "01".
    // "4294967296" loses its final 6 because it would pass 32 bits, leaving 429496729.
    // "0x100000000" loses its last 0, leaving 0x10000000.
    QTest::newRow("hex") << "0x1f"
                         << "0x1f" << 31u;
    QTest::newRow("decimal") << "31"
                             << "31" << 31u;
    QTest::newRow("upper-case prefix refused") << "0X1"
                                               << "01" << 1u;
    QTest::newRow("minus refused") << "-5"
                                   << "5" << 5u;
    QTest::newRow("decimal above int32") << "3000000000"
                                         << "3000000000" << 3000000000u;
    QTest::newRow("decimal maximum") << "4294967295"
                                     << "4294967295" << 4294967295u;
    QTest::newRow("decimal beyond 32 bits refused") << "4294967296"
                                                    << "429496729" << 429496729u;
    QTest::newRow("hex maximum") << "0xFFFFFFFF"
                                 << "0xFFFFFFFF" << 4294967295u;
    QTest::newRow("hex beyond 32 bits refused") << "0x100000000"
                                                << "0x10000000" << 0x10000000u;
    // A bare prefix is kept as text and reads as 0.
    QTest::newRow("prefix alone") << "0x"
                                  << "0x" << 0u;
}

void TestFieldEditors::unsignedEditTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(uint, value);

    UnsignedEdit edit;
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), shown);
    QCOMPARE(edit.GetValue(), value);
}

void TestFieldEditors::unsignedEditShowsHex_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<QString>("shown");

    // SetValue writes upper-case hex with the 0x prefix and no leading zeros, so 255 shows as 0xFF
    // and 0 shows as 0x0.
    QTest::newRow("zero") << 0u << "0x0";
    QTest::newRow("255") << 255u << "0xFF";
    QTest::newRow("48879") << 48879u << "0xBEEF";
    QTest::newRow("maximum") << 4294967295u << "0xFFFFFFFF";
}

void TestFieldEditors::unsignedEditShowsHex()
{
    QFETCH(uint, value);
    QFETCH(QString, shown);

    UnsignedEdit edit;
    edit.SetValue(value);
    QCOMPARE(edit.text(), shown);
    QCOMPARE(edit.GetValue(), value);
}

void TestFieldEditors::unsignedEditUnreadableTextIsZero()
{
    // Text set by the program bypasses the validator; what cannot be read must not wrap.
    UnsignedEdit edit;
    edit.setText(QStringLiteral("99999999999"));
    QCOMPARE(edit.GetValue(), 0u);
    // Empty text also reads as 0.
    edit.setText(QString());
    QCOMPARE(edit.GetValue(), 0u);
}

void TestFieldEditors::signedRoundTrip_data()
{
    QTest::addColumn<uint>("pattern");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("shown");

    // The edit holds the raw 32-bit pattern, and the spin box shows it as a two's-complement
    // number: 0xFFFFFFFE is -2, and 0x80000000 is the smallest int32.
    QTest::newRow("-2") << 4294967294u << -2 << "0xFFFFFFFE";
    QTest::newRow("minimum") << 0x80000000u << int(0x80000000u) << "0x80000000";
    QTest::newRow("maximum") << 0x7FFFFFFFu << 2147483647 << "0x7FFFFFFF";
    QTest::newRow("zero") << 0u << 0 << "0x0";
}

void TestFieldEditors::signedRoundTrip()
{
    QFETCH(uint, pattern);
    QFETCH(int, number);
    QFETCH(QString, shown);

    Field field = makeField(Signed);
    FieldWidget widget(&field, false, nullptr);
    auto* spin = qobject_cast<QSpinBox*>(widget.Editor()->Input());
    QVERIFY(spin);

    widget.SetValue(pattern);
    QCOMPARE(spin->value(), number);
    QCOMPARE(widget.Editor()->Edit()->text(), shown);

    // Back from the spin box: clear the edit, then let the spin box finish an edit.
    widget.SetValue(12345);
    spin->setValue(number);
    emit spin->editingFinished();
    // GetValue reads the edit. Getting the pattern back instead of 12345 shows that
    // editingFinished wrote the spin box's number into the edit as its bit pattern.
    QCOMPARE(widget.GetValue(), pattern);
}

void TestFieldEditors::floatRoundTrip()
{
    Field field = makeField(Float);
    FieldWidget widget(&field, false, nullptr);
    auto* spin = qobject_cast<QDoubleSpinBox*>(widget.Editor()->Input());
    UnsignedEdit* edit = widget.Editor()->Edit();
    QVERIFY(spin);

    // As an IEEE single, 1.5 is 0x3FC00000: exponent 127 gives 0x3F800000, and the half in the
    // mantissa adds 0x400000.
    spin->setValue(1.5);
    emit spin->editingFinished();
    QCOMPARE(edit->text(), QStringLiteral("0x3FC00000"));
    QCOMPARE(widget.GetValue(), 0x3FC00000u);

    edit->clear();
    // 0x40490FDB is the single nearest pi, about 3.14159274. The spin box keeps four decimals and
    // shows 3.1416, while the edit keeps the exact bits.
    QTest::keyClicks(edit, QStringLiteral("0x40490FDB"));
    QCOMPARE(spin->value(), 3.1416);
    QCOMPARE(spin->text(), QStringLiteral("3.1416"));
    QCOMPARE(widget.GetValue(), 0x40490FDBu);
}

void TestFieldEditors::unsignedSpinCoversFullRange()
{
    Field field = makeField(Unsigned);
    FieldWidget widget(&field, false, nullptr);
    // Unsigned fields get a UintSpinBox. 3000000000 is above the int range of a QSpinBox, and the
    // test checks that this box holds it.
    auto* spin = qobject_cast<UintSpinBox*>(widget.Editor()->Input());
    QVERIFY(spin);

    widget.Editor()->Edit()->clear();
    QTest::keyClicks(widget.Editor()->Edit(), QStringLiteral("3000000000"));
    QCOMPARE(spin->value(), 3000000000u);

    spin->setValue(4000000000u);
    emit spin->editingFinished();
    // 4000000000 in hex is 0xEE6B2800, so a value past the int32 range comes back into the edit
    // unchanged.
    QCOMPARE(widget.Editor()->Edit()->text(), QStringLiteral("0xEE6B2800"));
}

void TestFieldEditors::bitfieldRules_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<QStringList>("checked");

    // A label is checked when every bit of its key is set in the value, and "none" is checked only
    // when the value is zero. 5 sets bits 1 and 4, giving A and C. 8 sets a bit no label covers,
    // so nothing is checked. 2 alone does not fill mask 6, while 7 fills 1, 2, 4 and 6.
    QTest::newRow("zero checks the no-flag entry") << 0u << QStringList{"none"};
    QTest::newRow("A and C") << 5u << QStringList{"A", "C"};
    QTest::newRow("uncovered bit checks nothing") << 8u << QStringList{};
    QTest::newRow("mask 6 needs both bits") << 2u << QStringList{"B"};
    QTest::newRow("mask 6 with both bits") << 7u << QStringList{"A", "B", "C", "BC"};
}

void TestFieldEditors::bitfieldRules()
{
    QFETCH(uint, value);
    QFETCH(QStringList, checked);

    Field field = makeField(Bitfield, kFlags);
    FieldWidget widget(&field, false, nullptr);
    auto* list = qobject_cast<CheckBoxList*>(widget.Editor()->Input());
    QVERIFY(list);
    // The spy counts valueChanged to prove that a value set by the program does not emit it.
    QSignalSpy changes(list, &CheckBoxList::valueChanged);

    widget.SetValue(value);
    QCOMPARE(checkedLabels(list), checked);
    // The tooltip lists the checked labels, one per line, in row order.
    QCOMPARE(list->toolTip(), checked.join('\n'));
    QCOMPARE(widget.GetValue(), value); // uncovered bits stay in the edit
    QCOMPARE(changes.count(), 0);
}

void TestFieldEditors::bitfieldUserChecksCopyIntoEdit()
{
    Field field = makeField(Bitfield, kFlags);
    FieldWidget widget(&field, false, nullptr);
    auto* list = qobject_cast<CheckBoxList*>(widget.Editor()->Input());
    auto* model = static_cast<QStandardItemModel*>(list->model());

    model->item(1)->setCheckState(Qt::Checked); // A
    model->item(2)->setCheckState(Qt::Checked); // B
    // Checking rows A and B ORs their keys: 1 | 2 = 3, written to the edit as 0x3. BC stays
    // unchecked because 3 does not hold bit 4.
    QCOMPARE(list->GetValue(), 3u);
    QCOMPARE(widget.Editor()->Edit()->text(), QStringLiteral("0x3"));
    QCOMPARE(list->toolTip(), QStringLiteral("A\nB"));
}

void TestFieldEditors::listShowsItsLongestLabelWhole_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("sent frame") << false;
    QTest::newRow("received frame") << true;
}

// Every label of a list reads whole in the closed box, in its row as laid out.
void TestFieldEditors::listShowsItsLongestLabelWhole()
{
    QFETCH(bool, readOnly);
    Field field =
        makeField(Enumeration, {{0, "NoMode"}, {1, "emergency"}, {2, "regTypeChangeNotAllowed"}});
    // The widget sits in a shown row next to a stretch, so its width is the one the layout gives
    // it and not an unconstrained size hint.
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* widget = new FieldWidget(&field, readOnly, &row);
    layout->addWidget(widget);
    layout->addStretch();
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    auto* combo = qobject_cast<ExtendedComboBox*>(widget->Editor()->Input());
    QVERIFY(combo);
    for (int i = 0; i < combo->count(); ++i) {
        // Asks the current style for the edit-field rectangle of the closed box and compares its
        // width with the advance width of each item's text.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const QRect text = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, combo);
        const int needed = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
        QVERIFY2(text.width() >= needed,
                 qPrintable(
                     QString("%1: %2 < %3").arg(combo->itemText(i)).arg(text.width()).arg(needed)));
    }
}

void TestFieldEditors::listFollowsEdit()
{
    Field field = makeField(Enumeration, {{0, "NotSet"}, {1, "Buck"}, {2, "Boost"}});
    FieldWidget widget(&field, false, nullptr);
    auto* combo = qobject_cast<ExtendedComboBox*>(widget.Editor()->Input());
    QVERIFY(combo);
    // A new editor starts at value 0, so the label for 0 shows.
    QCOMPARE(combo->currentText(), QStringLiteral("NotSet"));

    QTest::keyClicks(widget.Editor()->Edit(), QStringLiteral("2"));
    QCOMPARE(combo->currentText(), QStringLiteral("Boost"));
    QCOMPARE(combo->toolTip(), QStringLiteral("Boost"));

    widget.SetValue(9); // no label: the number, never the last label
    QCOMPARE(combo->currentText(), QStringLiteral("9"));
    QCOMPARE(widget.GetValue(), 9u);
    // An unlabeled value adds one extra entry that shows the number. Going from 9 to 7 replaces
    // that entry, so the count stays at 4, and a labeled value removes it again, bringing the
    // count back to 3.
    widget.SetValue(7);
    QCOMPARE(combo->currentText(), QStringLiteral("7"));
    QCOMPARE(combo->count(), 4);
    widget.SetValue(2);
    QCOMPARE(combo->currentText(), QStringLiteral("Boost"));
    QCOMPARE(combo->count(), 3);

    // The copy into the edit follows activated, which QComboBox emits only on user interaction.
    // The test therefore emits it by hand after setCurrentIndex.
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    QCOMPARE(widget.Editor()->Edit()->text(), QStringLiteral("0x1"));
}

void TestFieldEditors::listShowsWhatIsSentFromTheStart_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("sent") << false;
    QTest::newRow("received") << true;
}

void TestFieldEditors::listShowsWhatIsSentFromTheStart()
{
    QFETCH(bool, readOnly);
    // Like "requestedInfo": no label for 0.
    Field field = makeField(Enumeration, {{1, "errors"}, {2, "warnings"}});
    FieldWidget widget(&field, readOnly, nullptr);
    auto* combo = qobject_cast<ExtendedComboBox*>(widget.Editor()->Input());
    // With no label for 0, the box shows the number 0 rather than the first label, so the text on
    // screen matches the value that is sent.
    QCOMPARE(widget.GetValue(), 0u);
    QCOMPARE(combo->currentText(), QStringLiteral("0"));
    widget.SetValue(1);
    QCOMPARE(combo->currentText(), QStringLiteral("errors"));
}

void TestFieldEditors::uintSpinBoxStepping_data()
{
    QTest::addColumn<uint>("start");
    QTest::addColumn<int>("steps");
    QTest::addColumn<uint>("result");
    QTest::addColumn<bool>("upEnabled");
    QTest::addColumn<bool>("downEnabled");

    // Stepping stops at the bounds instead of wrapping: 5 minus 10 steps stops at 0, and
    // 4294967290 plus 10 stops at 4294967295. At a bound, the step in that direction is disabled.
    QTest::newRow("below minimum") << 5u << -10 << 0u << true << false;
    QTest::newRow("above maximum") << 4294967290u << 10 << 4294967295u << false << true;
    QTest::newRow("inside") << 100u << 7 << 107u << true << true;
}

void TestFieldEditors::uintSpinBoxStepping()
{
    QFETCH(uint, start);
    QFETCH(int, steps);
    QFETCH(uint, result);
    QFETCH(bool, upEnabled);
    QFETCH(bool, downEnabled);

    // The subclass only makes the protected stepEnabled callable from the test.
    struct Box : UintSpinBox
    {
        using UintSpinBox::stepEnabled;
    } box;
    box.setMaximum(4294967295u);
    box.setValue(start);
    box.stepBy(steps);
    QCOMPARE(box.value(), result);
    QCOMPARE(box.text(), QString::number(result));
    QCOMPARE(bool(box.stepEnabled() & QAbstractSpinBox::StepUpEnabled), upEnabled);
    QCOMPARE(bool(box.stepEnabled() & QAbstractSpinBox::StepDownEnabled), downEnabled);
}

void TestFieldEditors::uintSpinBoxLimits()
{
    UintSpinBox box;
    QCOMPARE(box.text(), QStringLiteral("0"));
    // A maximum set below the current minimum pulls the minimum down with it, so both end at 3. A
    // later value above the maximum is clamped, so 500 becomes 100.
    box.setMaximum(10);
    box.setMinimum(5);
    box.setMaximum(3);
    QCOMPARE(box.minimum(), 3u);
    QCOMPARE(box.maximum(), 3u);

    box.setMaximum(100);
    box.setValue(500);
    QCOMPARE(box.value(), 100u);
}

void TestFieldEditors::uintSpinBoxValidation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");

    // With bounds 10 to 100, empty text is Intermediate so the field can be cleared while typing.
    // Text outside the range is Invalid, and so is text with a sign or letters.
    QTest::newRow("empty") << "" << int(QValidator::Intermediate);
    QTest::newRow("inside") << "50" << int(QValidator::Acceptable);
    QTest::newRow("below minimum") << "5" << int(QValidator::Invalid);
    QTest::newRow("above maximum") << "101" << int(QValidator::Invalid);
    QTest::newRow("sign") << "+50" << int(QValidator::Invalid);
    QTest::newRow("letters") << "5a" << int(QValidator::Invalid);
}

void TestFieldEditors::uintSpinBoxValidation()
{
    QFETCH(QString, text);
    QFETCH(int, state);

    UintSpinBox box;
    box.setMaximum(100);
    box.setMinimum(10);
    int pos = 0;
    QCOMPARE(int(box.validate(text, pos)), state);
}

void TestFieldEditors::readOnlyEditors_data()
{
    QTest::addColumn<uint>("type");
    QTest::newRow("unsigned") << uint(Unsigned);
    QTest::newRow("signed") << uint(Signed);
    QTest::newRow("float") << uint(Float);
    QTest::newRow("enumeration") << uint(Enumeration);
    QTest::newRow("bitfield") << uint(Bitfield);
}

void TestFieldEditors::readOnlyEditors()
{
    QFETCH(uint, type);

    // kFlags is passed for every type so the enumeration and bitfield editors have entries to
    // show.
    Field field = makeField(type, kFlags);
    FieldWidget widget(&field, true, nullptr);
    EditWidget* editor = widget.Editor();
    QWidget* input = editor->Input();

    // In read-only mode, typing into the edit is refused and it keeps 0x0. Spin boxes are
    // read-only, so key presses and a forced editingFinished write nothing back. Bitfield rows
    // keep only the user-checkable flag, without being enabled. Any other input is disabled.
    QTest::keyClicks(editor->Edit(), QStringLiteral("0x2"));
    QCOMPARE(editor->Edit()->text(), QStringLiteral("0x0"));
    if (auto* box = qobject_cast<QAbstractSpinBox*>(input)) {
        QVERIFY(box->isReadOnly());
        QTest::keyClick(box, Qt::Key_Up);
        QTest::keyClicks(box, QStringLiteral("7"));
        emit box->editingFinished();
        QCOMPARE(editor->Edit()->text(), QStringLiteral("0x0"));
    } else if (auto* list = qobject_cast<CheckBoxList*>(input)) {
        auto* model = static_cast<QStandardItemModel*>(list->model());
        for (int row = 0; row < model->rowCount(); ++row)
            QCOMPARE(model->item(row)->flags(), Qt::ItemFlags(Qt::ItemIsUserCheckable));
    } else {
        QVERIFY(!input->isEnabled());
    }

    // Values set by the program still reach the edit and every kind of input.
    widget.SetValue(2);
    QCOMPARE(editor->Edit()->text(), QStringLiteral("0x2"));
    if (auto* box = qobject_cast<QAbstractSpinBox*>(input)) {
        if (type == Float)
            QCOMPARE(box->text(), QStringLiteral("0.0000")); // 2 is a denormal
        else
            QCOMPARE(box->text(), QStringLiteral("2"));
    } else if (auto* list = qobject_cast<CheckBoxList*>(input)) {
        QCOMPARE(checkedLabels(list), QStringList{"B"});
    } else {
        QCOMPARE(qobject_cast<QComboBox*>(input)->currentText(), QStringLiteral("B"));
    }
}

void TestFieldEditors::unknownTypeHasNoEditor()
{
    // Type 7 matches no editor. The widget logs a debug message, holds one layout item, ignores
    // SetValue and reads 0.
    Field field = makeField(7);
    // The expected debug line has to be registered before the constructor runs, and the test fails
    // if that line is never logged.
    QTest::ignoreMessage(QtDebugMsg, "Unknown field type given");
    FieldWidget widget(&field, false, nullptr);
    QVERIFY(!widget.Editor());
    QCOMPARE(widget.layout()->count(), 1);
    widget.SetValue(5);
    QCOMPARE(widget.GetValue(), 0u);
}

void TestFieldEditors::labelNamesTheInputs()
{
    // The tooltip lists the name and the description, then the byte range after "B:" and the bit
    // range after "b:". The first bit is not set here and shows as 0.
    Field field = makeField(Bitfield, kFlags);
    field.name = QStringLiteral("errors1");
    field.firstByte = 0;
    field.lastByte = 3;
    field.lastBit = 7;
    field.description = QStringLiteral("W");
    FieldWidget widget(&field, false, nullptr);
    auto* label = widget.findChild<QLabel*>(QStringLiteral("fieldNameLabel"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("errors1"));
    // The label's buddy is the hex edit, and the other input takes the label's text as its
    // accessible name, so both inputs are named by the same label.
    QCOMPARE(label->buddy(), widget.Editor()->Edit());
    QCOMPARE(widget.Editor()->Input()->accessibleName(), label->text());
    QCOMPARE(label->toolTip(), QStringLiteral("errors1\nW\nB: 0 - 3 \nb: 0 - 7"));
}

// QTEST_MAIN creates the application object that widgets need and runs every private slot. The moc
// include supplies the Q_OBJECT code for a class declared in this .cpp.
QTEST_MAIN(TestFieldEditors)
#include "test_fieldeditors.moc"
