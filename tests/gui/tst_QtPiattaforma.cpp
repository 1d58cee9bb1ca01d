/*
 * Tests the Qt side of the platform layer against a running QApplication. It covers settings files
 * written and read back, both across Qt's own QSettings and from random bytes, and Qt's standard
 * dialogs translated into Italian. It also covers file-dialog filters converted to Qt's form,
 * message boxes, the wait cursor, and starting a program without a shell. Message boxes are
 * checked by a zero-delay timer that inspects and closes the modal box while Mostra waits in its
 * own loop. QLocale::setDefault in dialoghiDiSistemaInItaliano changes the default locale for the
 * rest of the run.
 */
#include "TempDir.h"

#include "platform/QtBusyPointer.h"
#include "platform/QtFileDialog.h"
#include "platform/QtMessageBox.h"
#include "platform/QtPiattaforma.h"
#include "platform/QtProgramLauncher.h"
#include "platform/QtSettings.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QtTest>

using piattaforma::Icona;
using piattaforma::Pulsanti;
using piattaforma::Risposta;

class TestQtPiattaforma : public QObject {
    Q_OBJECT

private slots:
    void impostazioniRestanoTraUnaVoltaELAltra()
    {
        TempDir dir;
        const QString file = QString::fromStdString(dir.File("Tessalio.ini"));
        {
            // The braces end the first QtSettings before dopo opens the same file, so dopo starts
            // from a fresh object and not from the first one's memory.
            QtSettings settings(file);
            QCOMPARE(settings.Leggi("Numero", "Tutti"), std::string("Tutti"));
            settings.Scrivi("Numero", "50");
            settings.Scrivi("CodConcorso", "DIR");
            settings.Scrivi("IDIniziale", "1, 2"); // a comma must not turn it into a list
        }
        QtSettings dopo(file);
        QCOMPARE(dopo.Leggi("Numero", "Tutti"), std::string("50"));
        QCOMPARE(dopo.Leggi("CodConcorso", ""), std::string("DIR"));
        QCOMPARE(dopo.Leggi("IDIniziale", "1"), std::string("1, 2"));
        // A key never written returns the default it is asked with, here "0".
        QCOMPARE(dopo.Leggi("Ordine", "0"), std::string("0"));
        // Every key lives in the edition's section.
        QFile testo(file);
        QVERIFY(testo.open(QIODevice::ReadOnly));
        QVERIFY(testo.readAll().startsWith("[ORV1]"));
    }

    // A file Qt's QSettings wrote (an older copy of the programs) reads the same, and
    // what we write reads the same in Qt's QSettings.
    void impostazioniCompatibiliConQSettings()
    {
        // The last value is split into two literals so that the 7 is not swallowed into the \x01
        // escape; the empty value must come back empty, not as the fallback "manca".
        const std::vector<std::string> valori = { "50", "1, 2", "a;b=c", " spazi ", "@chiocciola", "tab\tfine",
            "\"virgolette\"", "barra\\", "perch\xC3\xA9", "", "\x01" "7" };
        TempDir dir;
        const QString daQt = QString::fromStdString(dir.File("qt.ini"));
        {
            // QSettings writes its file no later than its destruction at the closing brace, so the
            // file is complete before QtSettings reads it.
            QSettings qt(daQt, QSettings::IniFormat);
            qt.beginGroup(QStringLiteral("ORV1"));
            for (size_t i = 0; i < valori.size(); ++i)
                qt.setValue(QStringLiteral("K%1").arg(i), QString::fromStdString(valori[i]));
        }
        QtSettings nostre(daQt);
        for (size_t i = 0; i < valori.size(); ++i)
            QCOMPARE(nostre.Leggi("K" + std::to_string(i), "manca"), valori[i]);

        const QString nostro = QString::fromStdString(dir.File("nostro.ini"));
        {
            QtSettings scrivi(nostro);
            for (size_t i = 0; i < valori.size(); ++i)
                scrivi.Scrivi("K" + std::to_string(i), valori[i]);
        }
        // NoError means Qt parsed our file without a format error, before any value is compared.
        QSettings qt(nostro, QSettings::IniFormat);
        QCOMPARE(qt.status(), QSettings::NoError);
        qt.beginGroup(QStringLiteral("ORV1"));
        for (size_t i = 0; i < valori.size(); ++i)
            QCOMPARE(qt.value(QStringLiteral("K%1").arg(i)).toString().toStdString(), valori[i]);
    }

    void impostazioniDaUnFileDiByteCasuali()
    {
        TempDir dir;
        const QString file = QString::fromStdString(dir.File("Tessalio.ini"));
        QByteArray casuali(4096, '\0');
        // A fixed seed gives the same 4096 bytes on every run, so a failure can be repeated.
        QRandomGenerator generatore(1234);
        for (char& c : casuali)
            c = static_cast<char>(generatore.bounded(256));
        // Whatever the bytes, the keys the trainer reads must not come out of them.
        casuali.replace("[ORV1]", "[XXXX]");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(casuali);
        }
        // Reading the garbage must yield the caller's default for each of the six keys.
        QtSettings settings(file);
        for (const char* chiave : { "CodConcorso", "Argomento", "Numero", "Ordine", "IDIniziale", "DontMixAnswers" })
            QCOMPARE(settings.Leggi(chiave, "predefinito"), std::string("predefinito"));

        // After garbage, writing must still work: the new value reads back instead of the default
        // "Tutti".
        settings.Scrivi("Numero", "30");
        QCOMPARE(settings.Leggi("Numero", "Tutti"), std::string("30"));
    }

    // The system's own dialogs speak Italian like the rest of the program, whatever the system language.
    void dialoghiDiSistemaInItaliano()
    {
        // With an English default locale, the Italian texts below can only come from
        // InstallaTraduzioniQt.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(InstallaTraduzioniQt());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Open"), QStringLiteral("Apri"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Cerca in:"));
        QVERIFY(InstallaTraduzioniQt()); // once is enough
    }

    void filtroDeiDialoghi_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("atteso");
        // Input filters are bar-separated pairs of description and pattern; Qt wants descriptions
        // joined by ";;" with the pattern in parentheses.
        QTest::newRow("sessions") << "Test in sospeso (*.test)|*.test|"
                                  << "Test in sospeso (*.test)";
        QTest::newRow("two kinds") << "Test (*.test)|*.test|Tutti i file (*.*)|*.*|"
                                   << "Test (*.test);;Tutti i file (*.*)";
        // Traced: "Documenti" lacks its pattern, so "(*.docx *.doc)" is appended, with the
        // semicolon turned into a space.
        QTest::newRow("pattern missing from the text") << "Documenti|*.docx;*.doc|"
                                                       << "Documenti (*.docx *.doc)";
        // A missing final bar still gives one filter, and an empty string gives an empty one.
        QTest::newRow("no final bar") << "Test (*.test)|*.test"
                                      << "Test (*.test)";
        QTest::newRow("empty") << ""
                               << "";
    }
    void filtroDeiDialoghi()
    {
        QFETCH(QString, filtro);
        QFETCH(QString, atteso);
        QCOMPARE(QtFileDialog::FiltroQt(filtro.toStdString()), atteso);
    }

    void messaggioSiNo_data()
    {
        QTest::addColumn<int>("predefinita");
        QTest::addColumn<bool>("premiSi");
        // The rows press Sì, or press Enter, which picks whichever button predefinita made the
        // default.
        QTest::newRow("No default, Yes pressed") << int(Risposta::No) << true;
        QTest::newRow("No default, Enter") << int(Risposta::No) << false;
        QTest::newRow("Yes default, Enter") << int(Risposta::Si) << false;
    }
    void messaggioSiNo()
    {
        QFETCH(int, predefinita);
        QFETCH(bool, premiSi);
        QString titolo;
        QString testo;
        QStringList pulsanti;
        QString predefinito;
        QMessageBox::Icon icona = QMessageBox::NoIcon;
        // Mostra blocks in the box's modal loop, so the checks run from a zero-delay timer that
        // fires inside it. QTRY_VERIFY retries until the box is the active modal widget.
        QTimer::singleShot(0, qApp, [&] {
            QWidget* modale = nullptr;
            QTRY_VERIFY((modale = QApplication::activeModalWidget()) != nullptr);
            auto* box = qobject_cast<QMessageBox*>(modale);
            QVERIFY(box);
            titolo = box->windowTitle();
            testo = box->text();
            icona = box->icon();
            for (QAbstractButton* b : box->buttons())
                pulsanti << b->text();
            // The default button's text is kept to check that predefinita chose it.
            predefinito = box->defaultButton()->text();
            if (premiSi)
                box->findChild<QPushButton*>("cmdSi")->click();
            else
                QTest::keyClick(box, Qt::Key_Return);
        });
        QtMessageBox messageBox;
        const Risposta risposta = messageBox.Mostra("Vuoi davvero?\r\nDavvero.", "Attenzione!", Icona::Avviso,
            Pulsanti::SiNo, static_cast<Risposta>(predefinita));
        QCOMPARE(titolo, QString("Attenzione!"));
        // The "\r\n" given to Mostra reaches the box as "\n".
        QCOMPARE(testo, QString("Vuoi davvero?\nDavvero."));
        QCOMPARE(icona, QMessageBox::Warning);
        // Sorted so the check does not depend on the order in which the box lays out its buttons.
        pulsanti.sort();
        QCOMPARE(pulsanti, QStringList({ "No", "Sì" }));
        // On Enter the answer is the default: "No default, Enter" expects No.
        const Risposta attesa = premiSi ? Risposta::Si : static_cast<Risposta>(predefinita);
        QCOMPARE(predefinito, predefinita == int(Risposta::Si) ? QString("Sì") : QString("No"));
        QCOMPARE(risposta, attesa);
    }

    void messaggioSullaFinestraModale()
    {
        // A modal window just opened is not the active one until the window
        // manager says so; a box shown meanwhile belongs on it all the same.
        QWidget dietro;
        dietro.show();
        QDialog davanti;
        davanti.setModal(true);
        davanti.show();
        // dietro is made active while the modal davanti is already shown, as before the window
        // manager activates davanti.
        QApplication::setActiveWindow(&dietro);
        QWidget* genitore = &dietro;
        QTimer::singleShot(0, qApp, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            genitore = box->parentWidget();
            box->accept();
        });
        QtMessageBox qt;
        // Called through the interface with only text, title and icon, the form used for plain
        // errors.
        static_cast<piattaforma::IMessageBox&>(qt).Mostra("Impossibile leggere.", "Tessalio", Icona::Errore);
        // The box must be parented to the modal dialog, not to the window that is active.
        QCOMPARE(genitore, &davanti);
    }

    void messaggioOk()
    {
        QStringList pulsanti;
        QMessageBox::Icon icona = QMessageBox::NoIcon;
        QTimer::singleShot(0, qApp, [&] {
            QWidget* modale = nullptr;
            QTRY_VERIFY((modale = QApplication::activeModalWidget()) != nullptr);
            auto* box = qobject_cast<QMessageBox*>(modale);
            for (QAbstractButton* b : box->buttons())
                pulsanti << b->text();
            icona = box->icon();
            // Escape closes an OK-only box, and Mostra must still report Ok.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QtMessageBox qt;
        piattaforma::IMessageBox& messageBox = qt;
        QCOMPARE(messageBox.Mostra("Errore inaspettato.", "Tessalio", Icona::Errore), Risposta::Ok);
        QCOMPARE(pulsanti, QStringList({ "OK" }));
        QCOMPARE(icona, QMessageBox::Critical);
    }

    void puntatoreDiAttesa()
    {
        QtBusyPointer puntatore;
        // No override cursor may be set beforehand, or the check that kNormale removes it would
        // mean nothing.
        QVERIFY(!QApplication::overrideCursor());
        puntatore.Imposta(QtBusyPointer::kAttesa);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QCOMPARE(puntatore.Attuale(), 11);
        puntatore.Imposta(QtBusyPointer::kAttesa); // twice: still one override to take back
        puntatore.Imposta(QtBusyPointer::kNormale);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(puntatore.Attuale(), 0);
    }

    void avvioSenzaShell()
    {
        TempDir dir;
        // Blanks, quotes and shell syntax in an argument reach the program as one argument.
        const std::string nome = dir.File("a b; touch \"$HOME\" 'c'");
        QtProgramLauncher launcher;
        // touch receives the whole path as one argument. A shell would split it at the blank and
        // the semicolon and create other files.
        QVERIFY(launcher.Avvia("/usr/bin/touch", { nome }));
        // Avvia may return before touch has run, so the check retries.
        QTRY_VERIFY(QFile::exists(QString::fromStdString(nome)));
        // Exactly one file in the folder shows that the name was not split into several.
        QCOMPARE(QDir(QString::fromStdString(dir.Percorso())).entryList(QDir::Files).size(), 1);
        // A program that does not exist makes Avvia return false.
        QVERIFY(!launcher.Avvia(dir.File("non-esiste"), {}));
    }
};

// QTEST_MAIN creates the QApplication that the widgets and message boxes need.
QTEST_MAIN(TestQtPiattaforma)
#include "tst_QtPiattaforma.moc"
