#include "stats/frmAndamento.h"

#include "model/cDocumento.h"
#include "platform/Piattaforma.h"
#include "platform/QtAspetto.h"
#include "platform/QtTesto.h"
#include "platform/cFileSystem.h"
#include "ripasso/RipassoConcorso.h"
#include "ripasso/cRipasso.h"
#include "trainer/RegoleConcorso.h"
#include "trainer/cMousePointer.h"
#include "trainer/frmModal.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScatterSeries>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <sys/stat.h>

namespace {

int Percentuale(int64_t esatte, int64_t risposte)
{
    return risposte > 0 ? static_cast<int>((esatte * 100 + risposte / 2) / risposte) : 0;
}

QString Periodo(const char* nome, const PeriodoAndamento& p)
{
    return QStringLiteral("%1: %2 risposte, %3% esatte")
        .arg(QString::fromUtf8(nome))
        .arg(p.risposte)
        .arg(Percentuale(p.esatte, p.risposte));
}

// "12/12" under the bars of the day chart.
QString DataBreve(int32_t giorno)
{
    int32_t anno = 0, mese = 0, giornoDelMese = 0;
    cLogUso::DataDaGiorno(giorno, anno, mese, giornoDelMese);
    return QStringLiteral("%1/%2").arg(giornoDelMese, 2, 10, QLatin1Char('0')).arg(mese, 2, 10, QLatin1Char('0'));
}

// A round top for a count axis, so that its ticks fall on whole numbers.
int TettoAsse(int64_t massimo)
{
    int64_t passo = 1;
    while (massimo > passo * 10)
        passo *= massimo > passo * 50 ? 10 : 5;
    return static_cast<int>(std::max<int64_t>(((massimo + passo - 1) / passo) * passo, 5));
}

// Series and axes of a chart drawn before go, to be drawn anew.
void Svuota(QChart* grafico)
{
    grafico->removeAllSeries();
    for (QAbstractAxis* asse : grafico->axes()) {
        grafico->removeAxis(asse);
        delete asse; // the chart gives the axis back rather than deleting it
    }
}

QChartView* NuovoGrafico(QWidget* parent, const char* nome)
{
    auto* grafico = new QChart;
    grafico->setAnimationOptions(QChart::NoAnimation);
    grafico->legend()->setAlignment(Qt::AlignBottom);
    grafico->setMargins(QMargins(4, 4, 4, 4));
    auto* vista = new QChartView(grafico, parent);
    vista->setObjectName(QString::fromLatin1(nome));
    vista->setRenderHint(QPainter::Antialiasing);
    vista->setMinimumSize(420, 260);
    return vista;
}

// A topic's name for the axis, in lines of whole words, so that a long name
// shows whole rather than cut; the chart reads the label as rich text.
constexpr int kCaratteriRiga = 22;
constexpr int kRigheNome = 3;

QStringList RigheNome(const QString& nome)
{
    QStringList righe;
    QString riga;
    for (const QString& parola : nome.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!riga.isEmpty() && riga.size() + 1 + parola.size() > kCaratteriRiga) {
            righe << riga;
            riga.clear();
        }
        riga += (riga.isEmpty() ? QString() : QStringLiteral(" ")) + parola;
    }
    if (!riga.isEmpty() || righe.isEmpty())
        righe << riga;
    return righe;
}

} // namespace

frmAndamento::frmAndamento(const std::string& fileBanca, QWidget* parent)
    : QDialog(parent)
    , fileBanca_(fileBanca)
{
    setObjectName(QStringLiteral("frmAndamento"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setModal(true);
    setWindowTitle(QStringLiteral("Andamento della preparazione"));

    lbTotali = new QLabel(this);
    lbTotali->setObjectName(QStringLiteral("lbTotali"));
    lbTotali->setWordWrap(true);
    lbTotali->setFont(Carattere("Arial", 10, true));
    lbTotali->setTextInteractionFlags(Qt::TextSelectableByMouse);

    lbNessunaStoria = new QLabel(this);
    lbNessunaStoria->setObjectName(QStringLiteral("lbNessunaStoria"));
    lbNessunaStoria->setFont(Carattere("Arial", 10, false, true));
    ColoreTesto(lbNessunaStoria, QColor(128, 0, 128));
    lbNessunaStoria->hide();

    // The two charts share one panel: "Salva immagine..." saves that panel.
    fraGrafici = new QWidget(this);
    fraGrafici->setObjectName(QStringLiteral("fraGrafici"));
    grGiorni = NuovoGrafico(fraGrafici, "grGiorni");
    grArgomenti = NuovoGrafico(fraGrafici, "grArgomenti");
    auto* grafici = new QVBoxLayout(fraGrafici);
    grafici->setContentsMargins(0, 0, 0, 0);
    // The days ahead beside the days behind.
    grRipasso = NuovoGrafico(fraGrafici, "grRipasso");
    auto* giorni = new QHBoxLayout;
    giorni->addWidget(grGiorni, 1);
    giorni->addWidget(grRipasso, 1);
    grafici->addLayout(giorni, 1);
    grafici->addWidget(grArgomenti, 1);
    grSimulazioni = NuovoGrafico(fraGrafici, "grSimulazioni");
    grSimulazioni->hide(); // until a simulation has been handed in
    grafici->addWidget(grSimulazioni, 1);

    cmdSalvaImmagine = new QPushButton(QStringLiteral("Salva immagine..."), this);
    cmdSalvaImmagine->setObjectName(QStringLiteral("cmdSalvaImmagine"));
    cmdSalvaImmagine->setAutoDefault(false);
    cmdChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    cmdChiudi->setAutoDefault(false);
    QFont grassetto = cmdChiudi->font();
    grassetto.setBold(true);
    cmdChiudi->setFont(grassetto);
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSalvaImmagine, &QPushButton::clicked, this, &frmAndamento::SalvaImmagine);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdSalvaImmagine);
    pulsanti->addWidget(cmdChiudi);

    lbRipasso = new QLabel(this);
    lbRipasso->setObjectName(QStringLiteral("lbRipasso"));
    lbRipasso->setWordWrap(true);
    lbRipasso->setTextInteractionFlags(Qt::TextSelectableByMouse);
    txtRitenzione = new QDoubleSpinBox(this);
    txtRitenzione->setObjectName(QStringLiteral("txtRitenzione"));
    txtRitenzione->setRange(ImpostazioniRipasso::kRitenzioneMinima, ImpostazioniRipasso::kRitenzioneMassima);
    txtRitenzione->setSingleStep(0.01);
    txtRitenzione->setDecimals(2);
    // An Italian program writes "0,90" whatever the system's language; the
    // setting keeps its point.
    txtRitenzione->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    txtRitenzione->setToolTip(QStringLiteral("La probabilità di ricordare la risposta alla quale un quesito torna "
                                             "da ripassare: più alta, ripassi più frequenti"));
    txtRitenzione->setValue(LeggiImpostazioniRipasso().ritenzione);
    connect(txtRitenzione, &QDoubleSpinBox::valueChanged, this, &frmAndamento::CambiaRitenzione);
    auto* rigaRipasso = new QHBoxLayout;
    rigaRipasso->addWidget(lbRipasso, 1);
    rigaRipasso->addWidget(new QLabel(QStringLiteral("Ritenzione desiderata:"), this));
    rigaRipasso->addWidget(txtRitenzione);
    // The charts scroll, the totals and the buttons stay: the window fits a small screen.
    auto* scorrimento = new QScrollArea(this);
    scorrimento->setObjectName(QStringLiteral("scrGrafici"));
    scorrimento->setWidgetResizable(true);
    scorrimento->setFrameShape(QFrame::NoFrame);
    scorrimento->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scorrimento->setWidget(fraGrafici);

    auto* finestra = new QVBoxLayout(this);
    finestra->addWidget(lbTotali);
    finestra->addLayout(rigaRipasso);
    finestra->addWidget(lbNessunaStoria);
    finestra->addWidget(scorrimento, 1);
    finestra->addLayout(pulsanti);

    resize(980, 760);
    AdattaAlloSchermo(this);
    CentraSulloSchermo(this);
}

frmAndamento::~frmAndamento() = default;

void frmAndamento::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!daCaricare_ || dopoIlDisegno_)
        return;
    // A log read in a moment is read before the first drawing, which then has
    // the charts; a long one once the window is on screen, under the runner.
    dopoIlDisegno_ = true;
    if (!LogGrande()) {
        avvisiInAttesa_ = true;
        Leggi(false);
    } else
        Disegna(); // empty until the files are read
}

void frmAndamento::paintEvent(QPaintEvent* evento)
{
    QDialog::paintEvent(evento);
    // A message, or the runner, before the window is on screen would sit over
    // the window that opened this one: they wait for its first drawing, and
    // leave the drawing itself to end first.
    if (!dopoIlDisegno_ || !windowHandle() || !windowHandle()->isExposed())
        return;
    dopoIlDisegno_ = false;
    QTimer::singleShot(0, this, [this] {
        if (daCaricare_)
            Carica();
        else if (avvisiInAttesa_) {
            avvisiInAttesa_ = false;
            Avvisa();
        }
    });
}

bool frmAndamento::LogGrande() const
{
    struct stat info { };
    const std::string log = FileSystem().PercorsoLog(fileBanca_);
    return !log.empty() && stat(log.c_str(), &info) == 0 && info.st_size > logGrande_;
}

void frmAndamento::Carica()
{
    Leggi(LogGrande());
    avvisiInAttesa_ = false; // told here, not again after the drawing
    Avvisa();
}

void frmAndamento::Leggi(bool sottoIlCorridore)
{
    daCaricare_ = false;
    if (sottoIlCorridore)
        EseguiModale(*this);
    else {
        // Some tenths of a second at most, before the window shows.
        cMousePointer puntatore;
        puntatore.SetWait();
        Calcola();
    }
    Disegna();
}

void frmAndamento::Avvisa()
{
    if (!errore_.empty())
        piattaforma::MessageBox().Mostra("Impossibile leggere l'andamento della preparazione: " + errore_ + ".",
            "Tessalio", piattaforma::Icona::Errore);
    if (memoriaEsaurita_)
        piattaforma::MessageBox().Mostra("Memoria insufficiente per calcolare l'andamento della preparazione.",
            "Tessalio", piattaforma::Icona::Errore);
}

void frmAndamento::Calcola()
{
    oggi_ = OggiAndamento();
    figure_ = {};
    memoriaEsaurita_ = false;
    try {
        // One reading of the log gives the figures and replays the memory of each
        // question; a log that cannot be read is reported by the figures.
        const std::string percorsoBanca = FileSystem().PercorsoBanca(fileBanca_);
        cDocumento banca;
        banca.LoadFromText(percorsoBanca);
        memoria_ = std::make_unique<cRipasso>(banca);
        memoria_->Inizia();
        const Esito esito = CaricaAndamento(banca, percorsoBanca, FileSystem().PercorsoStatistiche(fileBanca_),
            FileSystem().PercorsoLog(fileBanca_), oggi_, figure_,
            [this](const cLogUso::Risposta& r) { memoria_->Accoda(r); });
        memoria_->Finisci(figure_.righeScartate);
        errore_ = esito ? std::string() : esito.Descrizione();
        cronologiaLetta_ = esito.ok();
        CaricaSimulazioni();
        CalcolaRipasso();
    } catch (const std::bad_alloc&) {
        // The window stays, empty; the user hears why.
        figure_ = {};
        simulazioni_ = {};
        memoria_.reset();
        ripasso_ = {};
        errore_.clear();
        memoriaEsaurita_ = true;
        cronologiaLetta_ = false;
    }
}

void frmAndamento::Disegna()
{
    QString totali = QStringLiteral("Giorni con risposte: %1   Serie attuale: %2 %3\n")
                         .arg(figure_.giorniConRisposte)
                         .arg(figure_.serie)
                         .arg(figure_.serie == 1 ? QStringLiteral("giorno") : QStringLiteral("giorni consecutivi"));
    totali += Periodo("Ultimi 7 giorni", figure_.ultimi7) + QStringLiteral("   ")
        + Periodo("Ultimi 30 giorni", figure_.ultimi30) + QStringLiteral("   ") + Periodo("In tutto", figure_.tutti);
    if (figure_.righeScartate > 0)
        totali += QStringLiteral("\nRighe del registro illeggibili, non contate: %1").arg(figure_.righeScartate);
    lbTotali->setText(totali);
    // A history that could not be read is not an empty one: the line says which,
    // the message box why.
    lbNessunaStoria->setText(cronologiaLetta_
            ? QStringLiteral("Non c'è ancora nessuna cronologia: le risposte date nei test compariranno qui.")
            : QStringLiteral("Impossibile leggere la cronologia delle risposte."));
    lbNessunaStoria->setVisible(!daCaricare_ && (!cronologiaLetta_ || figure_.tutti.risposte == 0));
    DisegnaGiorni();
    DisegnaArgomenti();
    DisegnaSimulazioni();
    DisegnaRipasso();
}

void frmAndamento::CalcolaRipasso()
{
    codici_ = CodiciRipasso(*memoria_);
    ImpostazioniRipasso impostazioni = ImpostazioniRipassoConcorso(ConcorsoCorrente());
    impostazioni.ritenzione = txtRitenzione->value();
    ripasso_ = Riepiloga(*memoria_, impostazioni, oggi_, codici_);
}

void frmAndamento::CambiaRitenzione(double ritenzione)
{
    // "0.85" whatever the locale's decimal separator.
    char testo[16];
    std::snprintf(testo, sizeof testo, "0.%02d", static_cast<int>(std::lround(ritenzione * 100)) % 100);
    piattaforma::Settings().Scrivi("RitenzioneDesiderata", testo);
    if (!memoria_)
        return;
    ImpostazioniRipasso impostazioni = ImpostazioniRipassoConcorso(ConcorsoCorrente());
    impostazioni.ritenzione = ritenzione;
    ripasso_ = Riepiloga(*memoria_, impostazioni, oggi_, codici_);
    DisegnaRipasso();
}

void frmAndamento::DisegnaRipasso()
{
    const RiepilogoRipasso& r = ripasso_;
    QString testo = QStringLiteral("Ripasso programmato \u2014 da ripassare oggi: %1   Nuovi oggi: %2   "
                                   "Appresi (stabilità di 21 giorni o più): %3   Richiamo medio oggi: %4")
                        .arg(r.daRipassare)
                        .arg(r.nuovi)
                        .arg(r.appresi)
                        .arg(r.richiamoMedio ? QStringLiteral("%1%").arg(qRound(*r.richiamoMedio * 100))
                                             : QStringLiteral("-"));
    if (r.giorniAllEsame)
        testo += QStringLiteral("   Giorni all'esame: %1").arg(*r.giorniAllEsame);
    lbRipasso->setText(testo);

    QChart* grafico = grRipasso->chart();
    Svuota(grafico);
    grafico->setTitle(QStringLiteral("Da ripassare nei prossimi %1 giorni").arg(kGiorniPrevisione));
    auto* dovuti = new QBarSet(QStringLiteral("Quesiti da ripassare (oggi anche gli arretrati)"));
    dovuti->setColor(QColor(60, 150, 90));
    int64_t massimo = 0;
    for (const int32_t n : r.previsione) {
        dovuti->append(n);
        massimo = std::max<int64_t>(massimo, n);
    }
    auto* barre = new QBarSeries;
    barre->append(dovuti);
    barre->setBarWidth(0.8);
    grafico->addSeries(barre);
    auto* asseGiorni = new QCategoryAxis;
    asseGiorni->setRange(-0.5, kGiorniPrevisione - 0.5);
    asseGiorni->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int32_t i = 0; i < kGiorniPrevisione; i += 7)
        asseGiorni->append(i == 0 ? QStringLiteral("oggi") : DataBreve(oggi_ + i), i);
    asseGiorni->setGridLineVisible(false);
    grafico->addAxis(asseGiorni, Qt::AlignBottom);
    barre->attachAxis(asseGiorni);
    auto* asseQuesiti = new QValueAxis;
    asseQuesiti->setRange(0, TettoAsse(massimo));
    asseQuesiti->setLabelFormat(QStringLiteral("%d"));
    asseQuesiti->setTickCount(6);
    asseQuesiti->setTitleText(QStringLiteral("Quesiti"));
    grafico->addAxis(asseQuesiti, Qt::AlignLeft);
    barre->attachAxis(asseQuesiti);
}

void frmAndamento::DisegnaGiorni()
{
    QChart* grafico = grGiorni->chart();
    Svuota(grafico);
    grafico->setTitle(QStringLiteral("Ultimi %1 giorni").arg(kGiorniGrafico));

    auto* risposte = new QBarSet(QStringLiteral("Risposte"));
    risposte->setColor(QColor(70, 110, 180));
    auto* percentuale = new QLineSeries;
    percentuale->setName(QStringLiteral("% esatte"));
    percentuale->setColor(QColor(220, 120, 0));
    // A day of answers between days without any is a point with no line to it: it
    // needs a marker of its own to be seen at all.
    percentuale->setPointsVisible(true);
    percentuale->setMarkerSize(8);

    // One bar per day, today last; a day without answers has no point on the line.
    const int32_t primo = oggi_ - kGiorniGrafico + 1;
    auto giorno = std::lower_bound(figure_.giorni.begin(), figure_.giorni.end(), primo,
        [](const GiornoAndamento& g, int32_t valore) { return g.giorno < valore; });
    int64_t massimo = 0;
    for (int32_t i = 0; i < kGiorniGrafico; ++i) {
        int64_t n = 0;
        if (giorno != figure_.giorni.end() && giorno->giorno == primo + i) {
            n = giorno->risposte;
            if (n > 0)
                percentuale->append(i, Percentuale(giorno->esatte, n));
            ++giorno;
        }
        risposte->append(static_cast<qreal>(n));
        massimo = std::max(massimo, n);
    }
    auto* barre = new QBarSeries;
    barre->append(risposte);
    barre->setBarWidth(0.8);
    grafico->addSeries(barre);
    grafico->addSeries(percentuale);

    // A dated label every two weeks, ending on today, rather than sixty crowded
    // ones: the chart shares its row with the review's forecast, and a label
    // every week no longer fits its width.
    auto* asseGiorni = new QCategoryAxis;
    asseGiorni->setRange(-0.5, kGiorniGrafico - 0.5);
    asseGiorni->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int32_t i = (kGiorniGrafico - 1) % 14; i < kGiorniGrafico; i += 14)
        asseGiorni->append(DataBreve(primo + i), i);
    asseGiorni->setGridLineVisible(false);
    grafico->addAxis(asseGiorni, Qt::AlignBottom);
    barre->attachAxis(asseGiorni);
    percentuale->attachAxis(asseGiorni);

    auto* asseRisposte = new QValueAxis;
    asseRisposte->setRange(0, TettoAsse(massimo));
    asseRisposte->setLabelFormat(QStringLiteral("%d"));
    asseRisposte->setTickCount(6);
    asseRisposte->setTitleText(QStringLiteral("Risposte"));
    grafico->addAxis(asseRisposte, Qt::AlignLeft);
    barre->attachAxis(asseRisposte);

    auto* asseEsatte = new QValueAxis;
    asseEsatte->setRange(0, 100);
    asseEsatte->setLabelFormat(QStringLiteral("%d%%"));
    asseEsatte->setTickCount(6);
    asseEsatte->setTitleText(QStringLiteral("% esatte"));
    asseEsatte->setGridLineVisible(false);
    grafico->addAxis(asseEsatte, Qt::AlignRight);
    percentuale->attachAxis(asseEsatte);
}

void frmAndamento::DisegnaArgomenti()
{
    QChart* grafico = grArgomenti->chart();
    Svuota(grafico);
    grafico->setTitle(QStringLiteral("Argomenti"));

    // Each question of a topic in exactly one part, so a bar is as long as the topic.
    struct Parte {
        const char* nome;
        int32_t PilaArgomento::*valore;
        QColor colore;
    };
    static const Parte kParti[] = {
        { "Esatte all'ultima risposta", &PilaArgomento::esatteUltima, QColor(60, 160, 80) },
        { "Errate all'ultima risposta", &PilaArgomento::errateUltima, QColor(230, 140, 40) },
        { "Viste, senza risposte nel registro", &PilaArgomento::vistiSenzaLog, QColor(120, 170, 220) },
        { "Mai viste", &PilaArgomento::maiVisti, QColor(170, 170, 170) },
    };
    auto* barre = new QHorizontalStackedBarSeries;
    for (const Parte& parte : kParti) {
        auto* set = new QBarSet(QString::fromUtf8(parte.nome));
        set->setColor(parte.colore);
        barre->append(set);
    }
    // Marked wrong cuts across the parts (a question answered wrong, then right, stays
    // marked): a mark on each bar at that count rather than a part of the stack.
    auto* marcate = new QScatterSeries;
    marcate->setName(QStringLiteral("Segnate errate"));
    marcate->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    marcate->setMarkerSize(11);
    marcate->setColor(QColor(200, 30, 30));
    marcate->setBorderColor(Qt::white);

    QStringList nomi;
    QStringList tagliati; // whole names of the ones too long to show whole
    int righeMassime = 1; // each topic gets the height of the tallest label
    int64_t massimo = 0;
    // The chart lists its categories bottom to top: reversed, the bank's first topic is on top.
    for (auto a = figure_.argomenti.rbegin(); a != figure_.argomenti.rend(); ++a) {
        const QString intero = DaCp1252(a->nome);
        QStringList righe = RigheNome(intero);
        if (righe.size() > kRigheNome) {
            righe = righe.mid(0, kRigheNome);
            righe.back() = righe.back().left(kCaratteriRiga - 1) + QChar(0x2026);
            tagliati.prepend(intero);
        }
        righeMassime = std::max(righeMassime, static_cast<int>(righe.size()));
        for (QString& riga : righe)
            riga = riga.toHtmlEscaped();
        QString nome = righe.join(QStringLiteral("<br>"));
        // Names must differ for the axis: a repeated one gets blanks after it.
        while (nomi.contains(nome))
            nome += QLatin1Char(' ');
        const qreal riga = nomi.size();
        nomi << nome;
        for (int i = 0; i < barre->count(); ++i)
            barre->barSets().at(i)->append(a->pila.*kParti[i].valore);
        if (a->marcati > 0)
            marcate->append(a->marcati, riga);
        massimo = std::max<int64_t>(massimo, a->quesiti);
    }
    barre->setBarWidth(0.7);
    grafico->addSeries(barre);
    grafico->addSeries(marcate);
    // Room for every label line: the panel scrolls rather than the labels getting cut.
    const int rigaTesto = QFontMetrics(grafico->font()).lineSpacing();
    grArgomenti->setMinimumHeight(
        std::max(260, 170 + static_cast<int>(nomi.size()) * (righeMassime * rigaTesto + 2 * rigaTesto)));
    grArgomenti->setToolTip(tagliati.isEmpty() ? QString() : tagliati.join(QLatin1Char('\n')));

    auto* asseArgomenti = new QBarCategoryAxis;
    asseArgomenti->append(nomi);
    grafico->addAxis(asseArgomenti, Qt::AlignLeft);
    barre->attachAxis(asseArgomenti);
    marcate->attachAxis(asseArgomenti);

    auto* asseQuesiti = new QValueAxis;
    asseQuesiti->setRange(0, TettoAsse(massimo));
    asseQuesiti->setLabelFormat(QStringLiteral("%d"));
    asseQuesiti->setTickCount(6);
    asseQuesiti->setTitleText(QStringLiteral("Domande"));
    grafico->addAxis(asseQuesiti, Qt::AlignBottom);
    barre->attachAxis(asseQuesiti);
    marcate->attachAxis(asseQuesiti);
}

void frmAndamento::CaricaSimulazioni()
{
    simulazioni_ = {};
    const std::string percorso = cRisultatiSimulazione::Percorso(fileBanca_);
    if (!percorso.empty() && !simulazioni_.Carica(percorso) && errore_.empty())
        errore_ = "impossibile leggere " + percorso;
}

// The score of each simulation handed in, oldest first, with the pass mark as
// a line where the rules had one.
void frmAndamento::DisegnaSimulazioni()
{
    QChart* grafico = grSimulazioni->chart();
    Svuota(grafico);
    const auto& risultati = simulazioni_.Risultati();
    grSimulazioni->setVisible(!risultati.empty());
    if (risultati.empty())
        return;
    grafico->setTitle(QStringLiteral("Simulazioni d'esame"));
    auto* punteggi = new QLineSeries;
    punteggi->setName(QStringLiteral("Punteggio"));
    punteggi->setColor(QColor(40, 90, 200));
    punteggi->setPointsVisible(true);
    auto* soglie = new QLineSeries;
    soglie->setName(QStringLiteral("Punteggio minimo"));
    QPen tratteggio(QColor(200, 60, 50));
    tratteggio.setStyle(Qt::DashLine);
    tratteggio.setWidth(2);
    soglie->setPen(tratteggio);
    double minimo = 0;
    double massimo = 1;
    for (size_t i = 0; i < risultati.size(); ++i) {
        const auto& r = risultati[i];
        const double x = static_cast<double>(i + 1);
        const double punti = static_cast<double>(r.punteggio) / cRegoleProva::kUnita;
        punteggi->append(x, punti);
        minimo = std::min(minimo, punti);
        massimo = std::max({ massimo, punti, static_cast<double>(r.massimo) / cRegoleProva::kUnita });
        if (r.soglia) {
            const double soglia = static_cast<double>(*r.soglia) / cRegoleProva::kUnita;
            // A step at each simulation, so a pass mark that changed shows where it did.
            soglie->append(x - 0.5, soglia);
            soglie->append(x + 0.5, soglia);
            minimo = std::min(minimo, soglia);
            massimo = std::max(massimo, soglia);
        }
    }
    grafico->addSeries(punteggi);
    if (soglie->count() > 0)
        grafico->addSeries(soglie);
    else
        delete soglie;

    auto* asseProve = new QValueAxis;
    asseProve->setRange(0.5, static_cast<double>(risultati.size()) + 0.5);
    asseProve->setLabelFormat(QStringLiteral("%d"));
    asseProve->setTickCount(static_cast<int>(std::min<size_t>(risultati.size(), 10)) + 1);
    asseProve->setTitleText(QStringLiteral("Simulazione"));
    grafico->addAxis(asseProve, Qt::AlignBottom);
    auto* assePunti = new QValueAxis;
    assePunti->setRange(minimo, massimo);
    assePunti->setTitleText(QStringLiteral("Punti"));
    grafico->addAxis(assePunti, Qt::AlignLeft);
    for (QAbstractSeries* serie : grafico->series()) {
        serie->attachAxis(asseProve);
        serie->attachAxis(assePunti);
    }
}

void frmAndamento::SalvaImmagine()
{
    auto percorso = piattaforma::FileDialog().SalvaFile("Salva immagine", "Immagine PNG (*.png)|*.png|");
    if (!percorso || percorso->empty())
        return;
    QString nome = DaUtf8(*percorso);
    if (!nome.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        nome += QStringLiteral(".png");
    if (!fraGrafici->grab().save(nome, "PNG"))
        piattaforma::MessageBox().Mostra(
            "Impossibile salvare l'immagine in " + AUtf8(nome) + ".", "Tessalio", piattaforma::Icona::Errore);
}
