// Our windows on a 1366x768 screen, the smallest common laptop screen: each
// fits, its buttons can be reached, and no text of a label, check box or
// button is cut without its whole text as a tip.

#include "FinestreProva.h"

#include "quiz/cRisultatiSimulazione.h"
#include "stats/frmAndamento.h"
#include "stats/frmStatistiche.h"
#include "trainer/frmSelConcorso.h"
#include "trainer/frmStart.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryFile>
#include <QtTest>

#include <memory>

using prova::Controllo;

namespace {

// The long topic names of the C1 bank.
const std::vector<std::string> kArgomentiLunghi = { "Organizzazione e management pubblico",
    "Contabilità pubblica e bilancio", "Logica e ragionamento numerico", "Diritto dell'Unione europea",
    "Tecnica delle costruzioni e restauro", "Diritto amministrativo", "Diritto costituzionale",
    "Lingua inglese", "Informatica" };

// Where a control lies in its window.
QRect NellaFinestra(const QWidget* controllo)
{
    return QRect(controllo->mapTo(controllo->window(), QPoint(0, 0)), controllo->size());
}

// A control inside a scroll area is reached by scrolling: only the area must fit.
bool InUnoScorrimento(const QWidget* controllo)
{
    for (const QWidget* w = controllo->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const QScrollArea*>(w))
            return true;
    return false;
}

QString Testo(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    return {};
}

// What is wrong with a window at this screen size; empty when nothing is.
// With TESSALIO_SCHERMATE set, the window is also saved there as a PNG to be looked at.
QStringList Difetti(QWidget* finestra)
{
    if (const QString cartella = qEnvironmentVariable("TESSALIO_SCHERMATE"); !cartella.isEmpty())
        finestra->grab().save(cartella + QLatin1Char('/') + finestra->objectName() + QStringLiteral(".png"));
    QStringList difetti;
    const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
    if (finestra->width() > schermo.width() || finestra->height() > schermo.height())
        difetti << QStringLiteral("%1 is %2x%3").arg(finestra->objectName()).arg(finestra->width()).arg(finestra->height());
    const QRect dentro = finestra->rect();
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(finestra) || w->isWindow())
            continue;
        const bool pulsante = qobject_cast<QAbstractButton*>(w);
        if (!pulsante && !qobject_cast<QLabel*>(w))
            continue;
        const QString nome = w->objectName().isEmpty() ? Testo(w) : w->objectName();
        if (!InUnoScorrimento(w) && !dentro.contains(NellaFinestra(w)))
            difetti << nome + QStringLiteral(" lies outside the window");
        const QString testo = Testo(w);
        auto* etichetta = qobject_cast<QLabel*>(w);
        if (testo.isEmpty() || (etichetta && (etichetta->wordWrap() || etichetta->textFormat() == Qt::RichText))
            || !w->toolTip().isEmpty())
            continue;
        // A check box shows its box too: its size hint holds the whole text. A push
        // button's hint has a minimum width of the style's: its text and frame count.
        const int serve = etichetta                     ? w->fontMetrics().horizontalAdvance(testo) + 2 * etichetta->margin()
            : qobject_cast<QPushButton*>(w) ? w->fontMetrics().horizontalAdvance(testo) + 8
                                            : w->sizeHint().width();
        if (serve > w->width() + 1)
            difetti << QStringLiteral("%1 cut: needs %2, has %3").arg(nome).arg(serve).arg(w->width());
    }
    return difetti;
}

// The texts the chart draws that it had to cut ("..." at their end).
QStringList EtichetteTagliate(QChartView* vista)
{
    QStringList tagliate;
    for (QGraphicsItem* item : vista->scene()->items())
        if (auto* testo = dynamic_cast<QGraphicsTextItem*>(item); testo && testo->isVisible()) {
            const QString t = testo->toPlainText();
            if (t.endsWith(QStringLiteral("...")))
                tagliate << t;
        }
    return tagliate;
}

} // namespace

class TestSchermo1366 : public QObject {
    Q_OBJECT

    std::unique_ptr<prova::Ambiente> amb;

private slots:
    void initTestCase()
    {
        const QRect schermo = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(schermo.size(), QSize(1366, 768));
    }
    void init()
    {
        amb = std::make_unique<prova::Ambiente>();
        amb->ScriviBanca(kArgomentiLunghi, prova::Domande(90, static_cast<int32_t>(kArgomentiLunghi.size())));
        TestCorrente.FileBanca = prova::kBanca;
    }
    void cleanup() { amb.reset(); }

    void andamentoStaNelloSchermoConINomiInteri()
    {
        // A log and a simulation, so that all three charts are drawn.
        amb->cartella.Scrivi("gui_banca.log", "DOM:10/12/2026 21:00:10|1|0\r\nDOM:11/12/2026 21:00:10|2|1\r\n");
        amb->cartella.Scrivi(cRisultatiSimulazione::Percorso(prova::kBanca).substr(amb->cartella.File("").size()),
            "12/12/2026 21:49:52|30|22|5|3|20.35|30|21|1520|30|30|1|-0.33|0\r\n");
        auto* w = new frmAndamento(prova::kBanca);
        w->show();
        QVERIFY(QTest::qWaitFor([&] { return w->Caricata(); }, 5000));
        QVERIFY(Controllo<QChartView>(w, "grSimulazioni")->isVisibleTo(w));
        QTest::qWait(50);
        QVERIFY2(Difetti(w).isEmpty(), qPrintable(Difetti(w).join(QStringLiteral(" | "))));
        auto* argomenti = Controllo<QChartView>(w, "grArgomenti");
        QVERIFY2(EtichetteTagliate(argomenti).isEmpty(), qPrintable(EtichetteTagliate(argomenti).join(QStringLiteral(" | "))));
        // Every word of every name is on the axis.
        QString etichette;
        for (QGraphicsItem* item : argomenti->scene()->items())
            if (auto* testo = dynamic_cast<QGraphicsTextItem*>(item))
                etichette += testo->toPlainText() + QLatin1Char(' ');
        etichette.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QChar(0x2029), QLatin1Char(' '));
        for (const auto& nome : kArgomentiLunghi)
            for (const QString& parola : QString::fromStdString(nome).split(QLatin1Char(' ')))
                QVERIFY2(etichette.contains(parola), qPrintable(parola));
        // The saved picture holds the whole of the three charts, not what the window shows of them.
        auto* grafici = w->findChild<QWidget*>(QStringLiteral("fraGrafici"));
        QVERIFY(grafici->height() > Controllo<QScrollArea>(w, "scrGrafici")->viewport()->height());
    }

    void leAltreFinestreStannoNelloSchermo()
    {
        auto* selezione = new frmSelConcorso;
        selezione->show();
        QTest::qWait(20);
        QVERIFY2(Difetti(selezione).isEmpty(), qPrintable(Difetti(selezione).join(QStringLiteral(" | "))));
        delete selezione;

        auto* impostazioni = new frmStart;
        impostazioni->show();
        QVERIFY(QTest::qWaitFor([&] { return Controllo<QPushButton>(impostazioni, "cmdStampa")->isVisible(); }, 5000));
        auto* tempo = Controllo<QPushButton>(impostazioni, "ckAbilitaTempo");
        tempo->setChecked(true);
        QCOMPARE(tempo->text(), QString(QChar(0x2713))); // a tick shows it is on, whatever the style
        tempo->setChecked(false);
        QCOMPARE(tempo->text(), QString());
        tempo->setChecked(true);
        QTest::qWait(20);
        QVERIFY2(Difetti(impostazioni).isEmpty(), qPrintable(Difetti(impostazioni).join(QStringLiteral(" | "))));

        auto* statistiche = new frmStatistiche;
        statistiche->show();
        QTest::qWait(20);
        QVERIFY2(Difetti(statistiche).isEmpty(), qPrintable(Difetti(statistiche).join(QStringLiteral(" | "))));
    }
};

// The offscreen screen as large as the laptop's, before the application starts.
int main(int argc, char** argv)
{
    QTemporaryFile configurazione;
    if (!configurazione.open())
        return 1;
    configurazione.write(R"({"screens": [{"name": "Laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    configurazione.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configurazione.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestSchermo1366 prova;
    return QTest::qExec(&prova, argc, argv);
}

#include "tst_Schermo1366.moc"
