// The four settings dialogs: acceptance flag, combo codes, and labels a screen reader can use.
#include "settings/addresswindow.h"
#include "settings/bitrateselectionwindow.h"
#include "settings/expertmodewindow.h"
#include "settings/languagewindow.h"

#include <QAccessible>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Keeps the dialog together with a callback for its acceptance flag, since the four dialog classes
// are handled only through a QDialog pointer.
struct Opened
{
    std::unique_ptr<QDialog> dialog;
    std::function<bool()> wasAccepted;
};

Opened open(const QString& kind)
{
    Opened o;
    if (kind == "address") {
        auto* d = new AddressWindow;
        o.dialog.reset(d);
        // The lambda holds the raw pointer, so it may be called only while the struct's dialog
        // still exists.
        o.wasAccepted = [d] { return d->wasAccepted(); };
    } else if (kind == "bitrate") {
        auto* d = new BitrateSelectionWindow;
        o.dialog.reset(d);
        o.wasAccepted = [d] { return d->wasAccepted(); };
    } else if (kind == "language") {
        auto* d = new LanguageWindow;
        o.dialog.reset(d);
        o.wasAccepted = [d] { return d->wasAccepted(); };
    } else {
        auto* d = new ExpertModeWindow;
        o.dialog.reset(d);
        o.wasAccepted = [d] { return d->wasAccepted(); };
    }
    return o;
}

// Returns an empty string when Qt gives no accessible interface for the object.
QString accessibleName(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

} // namespace

class TestSettingsDialogs : public QObject
{
    Q_OBJECT

private slots:
    void form_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label"); // as the user reads it
        QTest::newRow("address") << "address" << QSize(180, 106) << "Adresse CAN"
                                 << "Entrer l'adresse CAN";
        QTest::newRow("bitrate") << "bitrate" << QSize(221, 109) << "Dialog"
                                 << "Sélection du bitrate";
        QTest::newRow("language") << "language" << QSize(174, 109) << "Sélection de la langue"
                                  << "Changer la langue";
        QTest::newRow("password") << "password" << QSize(222, 116) << "Mode expert"
                                  << "Mot de passe";
    }

    void form()
    {
        QFETCH(QString, kind);
        QFETCH(QString, label);
        Opened o = open(kind);
        QTEST(o.dialog->size(), "size");
        QTEST(o.dialog->windowTitle(), "title");
        // A dialog that has never been shown or closed must report not accepted.
        QVERIFY(!o.wasAccepted());

        const auto labels = o.dialog->findChildren<QLabel*>();
        // There must be exactly one label, the one through which the input is found.
        QCOMPARE(labels.size(), 1);
        QLabel* text = labels.first();
        // The buddy link is what ties the label to its input.
        QWidget* input = text->buddy();
        QVERIFY(input);
        QVERIFY(qobject_cast<QLineEdit*>(input) || qobject_cast<QComboBox*>(input));
        QCOMPARE(accessibleName(text), label);

        // A screen reader reaches the input from the label it names.
        QAccessibleInterface* inputIface = QAccessible::queryAccessibleInterface(input);
        QVERIFY(inputIface);
        bool labelled = false;
        // Any label relation naming the expected text is enough, since the input may have several
        // relations.
        for (const auto& relation : inputIface->relations(QAccessible::Label)) {
            labelled |= relation.first->text(QAccessible::Name) == label;
        }
        QVERIFY(labelled);
        // Only line edits must carry the label text as their own accessible name.
        if (qobject_cast<QLineEdit*>(input)) {
            QCOMPARE(accessibleName(input), label);
        }

        auto* buttons = o.dialog->findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        // Exactly OK and Cancel, with no other standard button.
        QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    }

    void acceptance_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("accepted");
        // Four actions for each of the four dialogs make 16 rows.
        for (const char* kind : {"address", "bitrate", "language", "password"}) {
            QTest::addRow("%s ok", kind) << QString(kind) << "ok" << true;
            QTest::addRow("%s cancel", kind) << QString(kind) << "cancel" << false;
            QTest::addRow("%s escape", kind) << QString(kind) << "escape" << false;
            // OK followed by a plain close: the flag must follow the last way the dialog ended, so
            // it ends up false.
            QTest::addRow("%s ok then close", kind) << QString(kind) << "ok,close" << false;
        }
    }

    void acceptance()
    {
        QFETCH(QString, kind);
        QFETCH(QString, action);
        Opened o = open(kind);
        auto* buttons = o.dialog->findChild<QDialogButtonBox*>();
        for (const QString& step : action.split(',')) {
            // Shown again at every step, because finishing the previous step hid the dialog.
            o.dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(o.dialog.get()));
            // Created anew for each step, so the count covers only this step's action.
            QSignalSpy finished(o.dialog.get(), &QDialog::finished);
            if (step == "ok") {
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            } else if (step == "cancel") {
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            } else if (step == "escape") {
                QTest::keyClick(o.dialog.get(), Qt::Key_Escape);
            } else {
                o.dialog->close();
            }
            // Each action must end the dialog exactly once.
            QCOMPARE(finished.count(), 1);
        }
        QTEST(o.wasAccepted(), "accepted");
    }

    void bitrateCodes_data()
    {
        QTest::addColumn<QList<int>>("preselect");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("code");
        // With nothing preselected, the combo shows 500kbps, code 3.
        QTest::newRow("none") << QList<int>{} << "500kbps" << 3;
        QTest::newRow("500") << QList<int>{3} << "500kbps" << 3;
        QTest::newRow("250") << QList<int>{2} << "250kbps" << 2;
        QTest::newRow("125") << QList<int>{1} << "125kbps" << 1;
        // Code 5 is unknown and ignored, leaving the default.
        QTest::newRow("unknown code") << QList<int>{5} << "500kbps" << 3;
        // An unknown code set after 1 leaves 125kbps selected rather than resetting it.
        QTest::newRow("unknown keeps the selection") << QList<int>{1, 5} << "125kbps" << 1;
    }

    void bitrateCodes()
    {
        QFETCH(QList<int>, preselect);
        BitrateSelectionWindow dialog;
        auto* combo = dialog.findChild<QComboBox*>();
        // Three entries: codes 1, 2 and 3 for 125, 250 and 500 kbps.
        QCOMPARE(combo->count(), 3);
        for (int code : preselect) {
            dialog.SetBitrate(code);
        }
        QTEST(combo->currentText(), "shown");
        QTEST(dialog.GetBitrate(), "code");
    }

    void languageValues_data()
    {
        QTest::addColumn<QList<uint>>("preselect");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<uint>("value");
        QTest::newRow("none") << QList<uint>{} << "Anglais" << 0u;
        QTest::newRow("French") << QList<uint>{1} << "Français" << 1u;
        // Setting 1 and then 0 shows that 0 really selects English, rather than only leaving the
        // default.
        QTest::newRow("English") << QList<uint>{1, 0} << "Anglais" << 0u;
        QTest::newRow("unknown keeps the selection") << QList<uint>{1, 7} << "Français" << 1u;
    }

    void languageValues()
    {
        QFETCH(QList<uint>, preselect);
        LanguageWindow dialog;
        // Two entries, for the values 0 and 1.
        QCOMPARE(dialog.findChild<QComboBox*>()->count(), 2);
        for (uint value : preselect) {
            dialog.SetLanguage(value);
        }
        QTEST(dialog.findChild<QComboBox*>()->currentText(), "shown");
        QTEST(dialog.GetLanguage(), "value");
    }

    void addressValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<uint>("value");
        QTest::newRow("decimal") << "300" << 300u;
        // A 0x prefix is read as hexadecimal, so 0x1F gives 31.
        QTest::newRow("hexadecimal") << "0x1F" << 31u;
        // The keystroke a is refused, so only 1 and 2 remain, giving 12.
        QTest::newRow("letters refused") << "1a2" << 12u;
    }

    void addressValue()
    {
        QFETCH(QString, typed);
        AddressWindow dialog;
        QCOMPARE(dialog.GetValue(), 0u);
        auto* edit = dialog.findChild<QLineEdit*>();
        // The edit must be at least 100 pixels wide and at most 25 pixels high.
        QVERIFY(edit->minimumWidth() >= 100);
        QVERIFY(edit->maximumHeight() <= 25);
        // Cleared first, so the typed text does not join whatever the edit started with.
        edit->clear();
        QTest::keyClicks(edit, typed);
        QTEST(dialog.GetValue(), "value");
        // SetValue replaces the typed value.
        dialog.SetValue(255);
        QCOMPARE(dialog.GetValue(), 255u);
    }

    void passwordIsHidden()
    {
        ExpertModeWindow dialog;
        auto* edit = dialog.findChild<QLineEdit*>();
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.GetPassword(), QString());
        QTest::keyClicks(edit, "Secret_1");
        QCOMPARE(dialog.GetPassword(), QString("Secret_1"));
        // The password echo mode shows mask characters, so the displayed text differs from the
        // typed password.
        QVERIFY(edit->displayText() != dialog.GetPassword());
    }
};

QTEST_MAIN(TestSettingsDialogs)
#include "test_settingsdialogs.moc"
