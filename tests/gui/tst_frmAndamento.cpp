/*
 * Checks the progress window frmAndamento through Qt Test against fixture files. Each test gets a
 * fresh prova::Ambiente, into which andamento::Scrivi writes the bank and the answer log. The test
 * then opens the window, waits for Avvisata, and reads its labels and charts by object name. The
 * helpers in the anonymous namespace pull out the chart, the bar values, the bar sets of the first
 * series and the marked-wrong points. ScatolaVera swaps Qt's real message box in for the
 * environment's fake one, to see which window the box sits on. Messages the window shows are read
 * back from amb->piattaforma.messageBox, and the pointer history from amb->piattaforma.pointer.
 */
#include "AndamentoProva.h"
#include "FinestreProva.h"

#include "model/FileTesto.h"
#include "platform/QtMessageBox.h"
#include "stats/frmAndamento.h"
#include "stats/frmStatistiche.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QDoubleSpinBox>
#include <QHorizontalStackedBarSeries>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QScatterSeries>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <new>

#include <unistd.h>

using prova::Controllo;

namespace {

// Finds the QChartView child named nome through Controllo and returns its chart, so tests can
// inspect series and axes directly.
QChart* Grafico(QWidget* w, const char* nome)
{
    return Controllo<QChartView>(w, nome)->chart();
}

// Copies the values in index order so a whole bar set can be compared with one QCOMPARE against a
// QList.
QList<qreal> Valori(const QBarSet* set)
{
    QList<qreal> valori;
    for (int i = 0; i < set->count(); ++i)
        valori << set->at(i);
    return valori;
}

// The bar sets of a chart's first series.
QList<QBarSet*> Barre(QChart* grafico)
{
    const auto serie = grafico->series();
    // A chart with no series yields an empty list instead of reading first() of an empty list;
    // otherwise the first series is taken to be a bar series.
    if (serie.isEmpty())
        return {};
    return static_cast<QAbstractBarSeries*>(serie.first())->barSets();
}

// The marks of the questions marked wrong, apart from the stacked bars: (count, topic row).
QList<QPointF> Marcate(QChart* grafico)
{
    // Only the scatter series with this exact name counts.
    for (QAbstractSeries* serie : grafico->series())
        if (auto* punti = qobject_cast<QScatterSeries*>(serie); punti && punti->name() == "Segnate errate")
            return punti->points();
    // When that series is absent, the result is a point no chart puts there, so any expected list
    // fails to match and the failure shows the value.
    return { { -1, -1 } };
}

// Qt's own box, closed as soon as it is up, noting where it sat: whether the
// progress window had been drawn when it came, and the box's parent.
class ScatolaVera : public piattaforma::IMessageBox {
public:
    // Times Mostra was called; the test expects exactly one.
    int mostrate = 0;
    // True when the visible progress window's native window was exposed at the moment the box was
    // asked for.
    bool disegnata = false;
    QWidget* finestra = nullptr;
    QWidget* genitore = nullptr;

    piattaforma::Risposta Mostra(const std::string& testo, const std::string& titolo, piattaforma::Icona icona,
        piattaforma::Pulsanti pulsanti, piattaforma::Risposta predefinita) override
    {
        ++mostrate;
        // If several progress windows were visible, the last one in the top-level list is kept.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmAndamento*>(w) && w->isVisible())
                finestra = w;
        // windowHandle can be null before a widget has a native window, so it is checked before
        // isExposed.
        disegnata = finestra && finestra->windowHandle() && finestra->windowHandle()->isExposed();
        // The zero-delay timer is queued before the real box is shown, so it fires from the event
        // loop that runs while the box is up. It then records the box's parent and accepts the
        // box, letting Mostra return.
        QTimer::singleShot(0, qApp, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    genitore = box->parentWidget();
                    box->accept();
                }
        });
        // The answer of the real box is passed back unchanged.
        return vera_.Mostra(testo, titolo, icona, pulsanti, predefinita);
    }

private:
    QtMessageBox vera_;
};

} // namespace

// amb is rebuilt in init and dropped in cleanup, so every test starts from freshly written fixture
// files.
class TestFrmAndamento : public QObject {
    Q_OBJECT

    std::unique_ptr<prova::Ambiente> amb;

    // Shows a window on the fixture bank and waits up to 5 s for Avvisata. qFatal ends the whole
    // run, so no test goes on with a window that never loaded. The window is created with new and
    // never deleted here.
    frmAndamento* Apri()
    {
        auto* w = new frmAndamento(andamento::kBanca);
        w->show();
        if (!QTest::qWaitFor([&] { return w->Avvisata(); }, 5000))
            qFatal("the progress window never loaded");
        return w;
    }

private slots:
    void init()
    {
        // TestCorrente.FileBanca is set to the fixture bank before andamento::Scrivi writes the
        // bank and log into the new environment's folder.
        amb = std::make_unique<prova::Ambiente>();
        TestCorrente.FileBanca = andamento::kBanca;
        andamento::Scrivi(amb->cartella);
    }
    void cleanup() { amb.reset(); }

    void figureEGrafici()
    {
        frmAndamento* w = Apri();
        QCOMPARE(w->windowTitle(), QString("Andamento della preparazione"));
        // The same figures as "tessalio-banca progress" on these files (see the core tests).
        const Andamento& a = w->Figure();
        QCOMPARE(a.giorni.size(), size_t(5));
        QCOMPARE(a.serie, 3);
        QCOMPARE(a.righeScartate, int64_t(4));

        const QString totali = Controllo<QLabel>(w, "lbTotali")->text();
        for (const char* atteso : { "Giorni con risposte: 4", "Serie attuale: 3 giorni consecutivi",
                 "Ultimi 7 giorni: 7 risposte, 57% esatte", "Ultimi 30 giorni: 7 risposte, 57% esatte",
                 "In tutto: 9 risposte, 56% esatte", "Righe del registro illeggibili, non contate: 4" })
            QVERIFY2(totali.contains(QString::fromUtf8(atteso)), qPrintable(totali));
        QVERIFY(!Controllo<QLabel>(w, "lbNessunaStoria")->isVisible());

        // Sixty days ending today, 12/12: 1/11 is the 19th bar, 10/12 to 12/12 the last three.
        QChart* giorni = Grafico(w, "grGiorni");
        const auto barreGiorni = Barre(giorni);
        QCOMPARE(barreGiorni.size(), 1);
        // Index 59 is today, 12/12, and index 0 is 59 days earlier. Counting back, 1/12 is 48,
        // 30/11 is 47 and 1/11 is 47 − 29 = 18. The answers are 2 + 4 + 2 + 1 = 9, matching "In
        // tutto: 9 risposte", and the last three bars give the 7 answers of the last 7 days.
        QList<qreal> attese(60, 0);
        attese[18] = 2;
        attese[57] = 4;
        attese[58] = 2;
        attese[59] = 1;
        QCOMPARE(Valori(barreGiorni[0]), attese);
        auto* linea = qobject_cast<QLineSeries*>(giorni->series().at(1));
        QVERIFY(linea);
        // There are points only on days with answers, y being the percentage right. Day 57 has 4
        // answers at 75%, so 3 right; with 1 right on day 18 and 1 on day 59, that is 5 of 9, or
        // 56%, and 4 of 7, or 57%, over the last week.
        QCOMPARE(linea->points(), (QList<QPointF> { { 18, 50 }, { 57, 75 }, { 58, 0 }, { 59, 100 } }));
        QCOMPARE(giorni->axes(Qt::Vertical).size(), 2); // answers on the left, % right on the right

        // Topics bottom to top: Attualità, Informatica, Diritto.
        QChart* argomenti = Grafico(w, "grArgomenti");
        QVERIFY(qobject_cast<QHorizontalStackedBarSeries*>(argomenti->series().first()));
        const auto barre = Barre(argomenti);
        // Four stacked sets in fixed order: right, wrong, seen without log answers, never seen.
        // Each set holds one value per topic row, bottom to top.
        QCOMPARE(barre.size(), 4);
        QCOMPARE(barre[0]->label(), QString("Esatte all'ultima risposta"));
        QCOMPARE(barre[1]->label(), QString("Errate all'ultima risposta"));
        QCOMPARE(barre[2]->label(), QString("Viste, senza risposte nel registro"));
        QCOMPARE(barre[3]->label(), QString("Mai viste"));
        QCOMPARE(Valori(barre[0]), (QList<qreal> { 0, 0, 1 }));
        QCOMPARE(Valori(barre[1]), (QList<qreal> { 0, 2, 1 })); // q4 is in the log though its statistics are zero
        QCOMPARE(Valori(barre[2]), (QList<qreal> { 0, 0, 0 }));
        QCOMPARE(Valori(barre[3]), (QList<qreal> { 1, 0, 0 }));
        // Each point is (count, topic row): one marked question in Informatica (row 1) and one in
        // Diritto (row 2).
        QCOMPARE(Marcate(argomenti), (QList<QPointF> { { 1, 1 }, { 1, 2 } }));
        auto* categorie = qobject_cast<QBarCategoryAxis*>(argomenti->axes(Qt::Vertical).first());
        QVERIFY(categorie);
        QCOMPARE(categorie->categories(), QStringList({ "Attualità", "Informatica", "Diritto" }));
        QVERIFY(amb->piattaforma.messageBox.mostrati.empty());
        // A small log is read at once under the busy pointer, without the progress runner.
        QCOMPARE(amb->piattaforma.pointer.storia, (std::vector<int> { 11, 0 }));
    }

    void senzaStoria()
    {
        // With the log gone, the window must show its explanatory line and empty daily charts
        // rather than a message.
        std::filesystem::remove(amb->cartella.File(andamento::kLog));
        frmAndamento* w = Apri();
        QVERIFY(Controllo<QLabel>(w, "lbNessunaStoria")->isVisible());
        QCOMPARE(Controllo<QLabel>(w, "lbNessunaStoria")->text(),
            QString("Non c'è ancora nessuna cronologia: le risposte date nei test compariranno qui."));
        QVERIFY(Controllo<QLabel>(w, "lbTotali")->text().contains("In tutto: 0 risposte, 0% esatte"));
        QCOMPARE(Valori(Barre(Grafico(w, "grGiorni"))[0]), QList<qreal>(60, 0));
        QCOMPARE(qobject_cast<QLineSeries*>(Grafico(w, "grGiorni")->series().at(1))->count(), 0);
        // The topics still show the statistics file; right at the last answer needs the log.
        const auto barre = Barre(Grafico(w, "grArgomenti"));
        QCOMPARE(Valori(barre[0]), (QList<qreal> { 0, 0, 0 }));
        QCOMPARE(Valori(barre[1]), (QList<qreal> { 0, 0, 0 }));
        // With no log, every answered question falls into "seen, without answers". Each row still
        // keeps its question count: Attualità 1, Informatica 0+1+1 = 2, Diritto 2, the same totals
        // as with the log.
        QCOMPARE(Valori(barre[2]), (QList<qreal> { 0, 1, 2 }));
        QCOMPARE(Valori(barre[3]), (QList<qreal> { 1, 1, 0 }));
        QCOMPARE(Marcate(Grafico(w, "grArgomenti")), (QList<QPointF> { { 1, 1 }, { 1, 2 } }));
        QVERIFY(amb->piattaforma.messageBox.mostrati.empty());
    }

    void logIllegibile_data()
    {
        // Two ways to make the log unreadable: a directory at its path, or the file with every
        // permission removed.
        QTest::addColumn<bool>("cartella");
        QTest::newRow("a folder in its place") << true;
        QTest::newRow("no read permission") << false;
    }
    void logIllegibile()
    {
        QFETCH(bool, cartella);
        const std::string log = amb->cartella.File(andamento::kLog);
        if (cartella) {
            std::filesystem::remove(log);
            std::filesystem::create_directory(log);
        } else {
            // Root reads the file regardless of its permissions, so this case cannot be produced
            // and is skipped.
            if (geteuid() == 0)
                QSKIP("root reads a file without read permission");
            std::filesystem::permissions(log, std::filesystem::perms::none);
        }
        frmAndamento* w = Apri();
        // Exactly one message, naming the log file, and the window still opens with its charts.
        QCOMPARE(amb->piattaforma.messageBox.mostrati.size(), size_t(1));
        QVERIFY(amb->Testi()[0].find("andamento.log") != std::string::npos);
        QVERIFY(Controllo<QChartView>(w, "grGiorni")->isVisible());
        // Not "no history yet": the history is there, unread.
        auto* riga = Controllo<QLabel>(w, "lbNessunaStoria");
        QVERIFY(riga->isVisible());
        QCOMPARE(riga->text(), QString("Impossibile leggere la cronologia delle risposte."));
    }

    void messaggioSullaFinestraDisegnata()
    {
        // Opened from the statistics, which are the active window until the
        // progress window takes over: the box must sit on the progress window.
        std::filesystem::remove(amb->cartella.File(andamento::kLog));
        std::filesystem::create_directory(amb->cartella.File(andamento::kLog));
        // ScatolaVera is installed in place of the environment's fake box only for this test.
        ScatolaVera scatola;
        piattaforma::Installa(&scatola);
        auto* statistiche = new frmStatistiche;
        statistiche->show();
        // The statistics window changes its title once it has loaded; the test waits for that
        // before pressing its button.
        QVERIFY(QTest::qWaitFor([&] { return statistiche->windowTitle() != "Statistiche"; }, 5000));
        // The callback gets the window opened modally by the click below. It must reject that
        // window, or the click would not return.
        prova::QuandoModale([&](QWidget* modale) {
            auto* w = qobject_cast<frmAndamento*>(modale);
            QVERIFY(w);
            // It waits for both the load and the box, so the box has been shown and accepted
            // before the window is closed.
            QVERIFY(QTest::qWaitFor([&] { return w->Avvisata() && scatola.mostrate > 0; }, 5000));
            w->reject();
        });
        Controllo<QPushButton>(statistiche, "cmdAndamento")->click();
        // Reinstalled before the checks, because a failing QCOMPARE returns early and would leave
        // the local ScatolaVera installed after it is destroyed.
        piattaforma::Installa(&amb->piattaforma.messageBox);
        QCOMPARE(scatola.mostrate, 1);
        QVERIFY(scatola.genitore);
        // The box's parent must be the visible progress window, not the statistics window that was
        // active when the click came.
        QCOMPARE(scatola.genitore, scatola.finestra);
        QVERIFY(scatola.disegnata);
    }

    void memoriaEsaurita()
    {
        // The hook throws before the log is read. It is cleared right after opening, so later
        // tests read normally.
        prova::ImpostaPrimaDiLeggere([] { throw std::bad_alloc(); });
        frmAndamento* w = Apri();
        prova::ImpostaPrimaDiLeggere({});
        // Only the out-of-memory message is shown, and the window stays open with the
        // unreadable-history line.
        QCOMPARE(amb->Testi(),
            std::vector<std::string> { "Memoria insufficiente per calcolare l'andamento della preparazione." });
        QVERIFY(w->isVisible());
        QCOMPARE(Controllo<QLabel>(w, "lbNessunaStoria")->text(),
            QString("Impossibile leggere la cronologia delle risposte."));
    }

    void logPiccoloPrimaDelDisegno()
    {
        // Read as the window is shown, before anything is drawn; a message about
        // the reading comes once the window is on screen.
        std::filesystem::remove(amb->cartella.File(andamento::kBanca));
        auto* w = new frmAndamento(andamento::kBanca);
        w->show();
        // Already loaded right after show, with no message yet: the message is held until
        // Avvisata.
        QVERIFY(w->Caricata());
        QVERIFY(amb->piattaforma.messageBox.mostrati.empty());
        QVERIFY(QTest::qWaitFor([&] { return w->Avvisata(); }, 5000));
        QCOMPARE(amb->piattaforma.messageBox.mostrati.size(), size_t { 1 });

        // The fixtures are written again. A second window has its 9 answers straight after show,
        // without waiting; the unique_ptr deletes it at the end.
        andamento::Scrivi(amb->cartella);
        std::unique_ptr<frmAndamento> letta(new frmAndamento(andamento::kBanca));
        letta->show();
        QCOMPARE(letta->Figure().tutti.risposte, int64_t { 9 });
    }

    void logGrandeSottoIlCorridore()
    {
        // A log over the size is read under the runner, once the window is drawn.
        constexpr int64_t kSoglia = 1 << 16;
        std::string log;
        // Each line is 29 bytes. The loop stops at 2260 lines, 65540 bytes, the first size above
        // 65536, so the log is just over the threshold set below.
        const std::string riga = "DOM:11/12/2026 10:00:00|1|1\r\n";
        while (log.size() <= static_cast<size_t>(kSoglia))
            log += riga;
        amb->cartella.Scrivi(andamento::kLog, log);
        auto* w = new frmAndamento(andamento::kBanca);
        // The threshold is set before show, because show is where the choice between reading at
        // once and reading under the runner happens.
        w->SogliaLogGrande(kSoglia);
        w->show();
        QVERIFY(!w->Caricata());
        QVERIFY(QTest::qWaitFor([&] { return w->Avvisata(); }, 5000));
        QCOMPARE(amb->piattaforma.pointer.storia, (std::vector<int> { 11, 0 }));
        // Every line counts as one answer: 65540 / 29 = 2260.
        QCOMPARE(w->Figure().tutti.risposte, static_cast<int64_t>(log.size() / riga.size()));
    }

    void ripassoPrevistoEFigure()
    {
        // The review of the fixture worked out by hand (see the core tests of "progress --json"):
        // three questions due today, one on 15/12, one never answered; mean recall 80%.
        frmAndamento* w = Apri();
        const QString figure = Controllo<QLabel>(w, "lbRipasso")->text();
        for (const char* atteso : { "da ripassare oggi: 3", "Nuovi oggi: 1", "Appresi (stabilità di 21 giorni o più): 0",
                 "Richiamo medio oggi: 80%" })
            QVERIFY2(figure.contains(QString::fromUtf8(atteso)), qPrintable(figure));
        const auto barre = Barre(Grafico(w, "grRipasso"));
        QCOMPARE(barre.size(), 1);
        // Thirty daily bars from today. Index 0 holds the three questions due today, and index 3
        // is 12/12 + 3 = 15/12.
        QList<qreal> attese(30, 0);
        attese[0] = 3;
        attese[3] = 1;
        QCOMPARE(Valori(barre[0]), attese);

        // A lower retention puts question 1 further off; the setting keeps it.
        auto* ritenzione = Controllo<QDoubleSpinBox>(w, "txtRitenzione");
        QCOMPARE(ritenzione->value(), 0.90);
        // The spin box shows a decimal comma, but the setting is stored with a dot.
        QCOMPARE(ritenzione->text(), QString("0,90"));
        ritenzione->setValue(0.70);
        QCOMPARE(amb->piattaforma.settings.valori["RitenzioneDesiderata"], std::string("0.70"));
        // At retention 0.70, the 15/12 bar empties because question 1 moves further off.
        QCOMPARE(Barre(Grafico(w, "grRipasso"))[0]->at(3), 0.0);
    }

    void argomentiComePartizione()
    {
        // Answered wrong then right and still marked, statistics reset while the log
        // kept the answers: each question counts once in its topic's bar.
        andamento::partizione::Scrivi(amb->cartella);
        auto* w = new frmAndamento(andamento::partizione::kBanca);
        w->show();
        QVERIFY(QTest::qWaitFor([&] { return w->Avvisata(); }, 5000));
        QChart* grafico = Grafico(w, "grArgomenti");
        const auto barre = Barre(grafico);
        QCOMPARE(barre.size(), 4);
        // Row 0 (Due) holds 0+0+2+1 = 3 questions and row 1 (Uno) holds 2+2+0+0 = 4. The loop
        // checks that each question lands in exactly one set.
        const QList<qreal> quesiti = { 3, 4 }; // Due, Uno
        for (int riga = 0; riga < 2; ++riga) {
            qreal somma = 0;
            for (const QBarSet* set : barre)
                somma += set->at(riga);
            QCOMPARE(somma, quesiti[riga]);
        }
        QCOMPARE(Valori(barre[0]), (QList<qreal> { 0, 2 }));
        QCOMPARE(Valori(barre[1]), (QList<qreal> { 0, 2 }));
        QCOMPARE(Valori(barre[2]), (QList<qreal> { 2, 0 }));
        QCOMPARE(Valori(barre[3]), (QList<qreal> { 1, 0 }));
        // Marked questions: one in row 0 and two in row 1.
        QCOMPARE(Marcate(grafico), (QList<QPointF> { { 1, 0 }, { 2, 1 } }));
        QVERIFY(qobject_cast<QHorizontalStackedBarSeries*>(grafico->series().first()));
        QVERIFY(amb->piattaforma.messageBox.mostrati.empty());
    }

    void unSoloGiornoSiVede()
    {
        // One day of answers, between days without any: a point with no line to it.
        amb->cartella.Scrivi(andamento::kLog, "DOM:05/12/2026 10:00:00|1|1\r\nDOM:05/12/2026 10:01:00|2|0\r\n");
        frmAndamento* w = Apri();
        auto* vista = Controllo<QChartView>(w, "grGiorni");
        auto* linea = qobject_cast<QLineSeries*>(vista->chart()->series().at(1));
        QCOMPARE(linea->points(), (QList<QPointF> { { 52, 50 } }));
        // The line's colour inside the plot, where the legend's sample is not.
        const QImage immagine = vista->grab().toImage();
        // The plot area is mapped from chart to scene to view coordinates and clipped to the
        // grabbed image, so the legend's colour sample outside the plot is not counted.
        const QRect area = vista->mapFromScene(vista->chart()->mapToScene(vista->chart()->plotArea()))
                               .boundingRect()
                               .intersected(immagine.rect());
        const QColor colore = linea->color();
        int punti = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = immagine.pixelColor(x, y);
                // A pixel counts when its summed RGB distance from the line colour is under 60;
                // the bool adds as 0 or 1. At least 25 such pixels means the lone point was drawn.
                punti += std::abs(c.red() - colore.red()) + std::abs(c.green() - colore.green())
                        + std::abs(c.blue() - colore.blue())
                    < 60;
            }
        QVERIFY2(punti >= 25, qPrintable(QString::number(punti)));
    }

    void salvaImmagine()
    {
        frmAndamento* w = Apri();
        auto* salva = Controllo<QPushButton>(w, "cmdSalvaImmagine");
        auto& dialogo = amb->piattaforma.fileDialog;

        // dialogo.nomi queues the names the fake dialog returns, and nullopt stands for
        // cancelling. Cancelling still opens the dialog once, under its title.
        dialogo.nomi = { std::nullopt }; // cancelled: nothing happens
        salva->click();
        QCOMPARE(dialogo.titoli, std::vector<std::string> { "Salva immagine" });

        // A name without extension gets ".png".
        dialogo.nomi = { amb->cartella.File("andamento") };
        salva->click();
        QImage immagine(QString::fromStdString(amb->cartella.File("andamento.png")), "PNG");
        QVERIFY(!immagine.isNull());
        // Taller than the daily chart alone, so the image holds more than that one chart.
        QVERIFY(immagine.height() > Controllo<QChartView>(w, "grGiorni")->height());
        QVERIFY(amb->piattaforma.messageBox.mostrati.empty());

        // A path in a folder that does not exist gives one message naming that path.
        dialogo.nomi = { amb->cartella.File("manca/andamento.png") };
        salva->click();
        QCOMPARE(amb->piattaforma.messageBox.mostrati.size(), size_t(1));
        QVERIFY(amb->Testi()[0].find("manca/andamento.png") != std::string::npos);

        Controllo<QPushButton>(w, "cmdChiudi")->click();
        QVERIFY(!w->isVisible());
    }

    void dalleStatistiche()
    {
        auto* statistiche = new frmStatistiche;
        statistiche->show();
        QVERIFY(QTest::qWaitFor([&] { return statistiche->windowTitle() != "Statistiche"; }, 5000));
        QString titolo;
        // Starts at -1, so a callback that never ran shows up as a mismatch.
        int64_t risposte = -1;
        prova::QuandoModale([&](QWidget* modale) {
            auto* w = qobject_cast<frmAndamento*>(modale);
            QVERIFY(w);
            QVERIFY(QTest::qWaitFor([&] { return w->Avvisata(); }, 5000));
            // The values are copied inside the callback, because the window is rejected before the
            // click returns.
            titolo = w->windowTitle();
            risposte = w->Figure().tutti.risposte;
            w->reject();
        });
        Controllo<QPushButton>(statistiche, "cmdAndamento")->click();
        QCOMPARE(titolo, QString("Andamento della preparazione"));
        QCOMPARE(risposte, int64_t(9));
        QVERIFY(statistiche->isVisible());
    }
};

QTEST_MAIN(TestFrmAndamento)
#include "tst_frmAndamento.moc"
