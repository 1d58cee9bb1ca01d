/*
 * Shows the outcome of a handed-in simulation in a top-level window that deletes itself on close.
 * It shows the score against the pass mark, the counts and the time taken, with notes for a test
 * that timed out, asked fewer questions or was not recorded, and a table by topic. The review
 * flags and the counts of offered answers are copied from the outcome at construction, and the
 * questions are held through a shared pointer, so the review can still be built after the
 * simulation window is gone. "Rivedi i quesiti" builds one review dialog on first use, and
 * TestoRevisione regenerates its HTML for each filter. Closing the window brings back the set-up
 * window, once.
 */
#include "quiz/frmEsitoSimulazione.h"

#include "model/cArgomento.h"
#include "platform/QtAspetto.h"
#include "platform/QtTesto.h"
#include "trainer/Finestre.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Builds a plain-text label. The font is touched only when a size above zero or bold is asked for,
// so a call with 0 and false keeps the inherited font.
QLabel* Etichetta(QWidget* genitore, const char* nome, const QString& testo, int punti = 0, bool grassetto = false)
{
    auto* l = new QLabel(testo, genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextFormat(Qt::PlainText);
    if (punti > 0 || grassetto) {
        QFont f = l->font();
        if (punti > 0)
            f.setPointSize(punti);
        f.setBold(grassetto);
        l->setFont(f);
    }
    return l;
}

// The reason the bank gives for the right answer, under the question's
// answers; nothing for a question without one.
QString SpiegazioneRevisione(const cQuesito& quesito)
{
    // The text is trimmed first, so an explanation made only of spaces or line breaks counts as
    // none and adds nothing to the review.
    const QString testo = DaCp1252(quesito.VisualSpiegazione()).trimmed();
    if (testo.isEmpty())
        return {};
    // Escaping comes before the CRLF replacement, so the inserted <br> tags survive while any
    // markup in the bank text shows literally.
    QString html = testo.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    return QStringLiteral("<p style=\"margin-left:12px\"><b>Spiegazione:</b> %1</p>").arg(html);
}

} // namespace

std::string TestoDurata(int64_t secondi)
{
    // A negative count is clamped and shows as "00:00". Hours are not padded and appear only from
    // 3600 seconds on. Minutes are taken modulo 60, so they never reach 60 when hours show: 3600
    // gives "1:00:00", not "60:00".
    secondi = std::max<int64_t>(secondi, 0);
    auto due = [](int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    const int64_t ore = secondi / 3600;
    const std::string resto = due(secondi / 60 % 60) + ":" + due(secondi % 60);
    return ore > 0 ? std::to_string(ore) + ":" + resto : resto;
}

// The flags and offered counts are copied into members, so the review does not depend on the
// outcome object outliving this call.
frmEsitoSimulazione::frmEsitoSimulazione(const cMotoreQuiz::EsitoProva& esito, std::shared_ptr<cQuesiti> quesiti,
    const std::string& descrizione, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , quesiti_(std::move(quesiti))
    , daRivedere_(esito.daRivedere)
    , offerte_(esito.risposteOfferte)
{
    setObjectName(QStringLiteral("frmEsitoSimulazione"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Esito della simulazione"));
    const auto& r = esito.risultato;

    auto* concorso = Etichetta(this, "lbConcorso", DaUtf8(descrizione), 0, true);
    concorso->setWordWrap(true);
    auto* punteggio = Etichetta(this, "lbPunteggio",
        QStringLiteral("Punteggio: %1 su %2")
            .arg(QString::fromStdString(TestoPunteggio(r.punteggio, r.soglia)),
                QString::fromStdString(TestoPunteggio(r.massimo))),
        20, true);
    auto* giudizio = Etichetta(this, "lbGiudizio",
        r.soglia ? QStringLiteral("%1  (punteggio minimo %2)")
                       .arg(r.Superata() ? QStringLiteral("SUPERATA") : QStringLiteral("NON SUPERATA"),
                           QString::fromStdString(TestoPuntiEsatti(*r.soglia)))
                 : QString(),
        16, true);
    // The pass line is hidden when the rules set no minimum score. Its colour is set either way:
    // green when passed, red otherwise.
    giudizio->setVisible(r.soglia.has_value());
    ColoreTesto(giudizio, r.Superata() ? QColor(0, 128, 0) : QColor(192, 0, 0));
    auto* conteggi = Etichetta(this, "lbConteggi",
        QStringLiteral("Esatte: %1    Errate: %2    Senza risposta: %3").arg(r.esatte).arg(r.errate).arg(r.omesse), 11,
        true);
    auto* tempo = Etichetta(
        this, "lbTempo", QStringLiteral("Tempo impiegato: %1").arg(QString::fromStdString(TestoDurata(r.secondi))), 10);
    auto* scaduto = Etichetta(this, "lbTempoScaduto",
        esito.tempoScaduto ? QStringLiteral("Tempo scaduto: prova consegnata automaticamente") : QString(), 10, true);
    // Shown only when the clock, not the user, handed the test in.
    scaduto->setVisible(esito.tempoScaduto);
    ColoreTesto(scaduto, QColor(192, 0, 0));
    // Fewer questions than the rules ask: the bank has no more that can be asked.
    auto* mancanti = Etichetta(this, "lbQuesitiMancanti",
        r.domande < r.regole.Domande
            ? QStringLiteral("La prova ha avuto %1 quesiti invece di %2: la banca non ne ha altri che si possano "
                             "porre (i quesiti annullati non si pongono).")
                  .arg(r.domande)
                  .arg(r.regole.Domande)
            : QString());
    mancanti->setWordWrap(true);
    // Visible only when fewer questions were asked than the rules set, for example 40 asked where
    // the rules want 50.
    mancanti->setVisible(r.domande < r.regole.Domande);
    ColoreTesto(mancanti, QColor(160, 80, 0));
    auto* avviso = Etichetta(this, "lbAvviso",
        esito.registrato ? QString()
                         : QStringLiteral("Il risultato non è stato conservato nel file delle simulazioni: la "
                                          "cartella dei dati non si può scrivere."));
    avviso->setWordWrap(true);
    // Shown only when the result could not be stored.
    avviso->setVisible(!esito.registrato);
    ColoreTesto(avviso, QColor(192, 0, 0));

    // One row per topic, in the outcome's order: the topic's name, then four right-aligned counts.
    // With NoEditTriggers the cells can be selected but not changed.
    auto* tabella = new QTableWidget(static_cast<int>(esito.perArgomento.size()), 5, this);
    tabella->setObjectName(QStringLiteral("tblArgomenti"));
    tabella->setHorizontalHeaderLabels({ QStringLiteral("Argomento"), QStringLiteral("Quesiti"),
        QStringLiteral("Esatte"), QStringLiteral("Errate"), QStringLiteral("Senza risposta") });
    tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabella->verticalHeader()->hide();
    tabella->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int riga = 0; riga < static_cast<int>(esito.perArgomento.size()); ++riga) {
        const auto& c = esito.perArgomento[static_cast<size_t>(riga)];
        tabella->setItem(riga, 0, new QTableWidgetItem(DaCp1252(c.argomento)));
        const int valori[] = { c.domande, c.esatte, c.errate, c.omesse };
        for (int k = 0; k < 4; ++k) {
            auto* cella = new QTableWidgetItem(QString::number(valori[k]));
            cella->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tabella->setItem(riga, k + 1, cella);
        }
    }

    auto* cmdRivedi = new QPushButton(QStringLiteral("Rivedi i quesiti"), this);
    cmdRivedi->setObjectName(QStringLiteral("cmdRivedi"));
    auto* cmdChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    // Default button, so Enter closes the window. Closing goes through closeEvent, which shows the
    // set-up window.
    cmdChiudi->setDefault(true);
    connect(cmdRivedi, &QPushButton::clicked, this, &frmEsitoSimulazione::RiviediQuesiti);
    connect(cmdChiudi, &QPushButton::clicked, this, &QWidget::close);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdRivedi);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdChiudi);

    auto* disposizione = new QVBoxLayout(this);
    for (QWidget* w : { static_cast<QWidget*>(concorso), static_cast<QWidget*>(punteggio),
             static_cast<QWidget*>(giudizio), static_cast<QWidget*>(conteggi), static_cast<QWidget*>(tempo),
             static_cast<QWidget*>(scaduto), static_cast<QWidget*>(mancanti), static_cast<QWidget*>(avviso) })
        disposizione->addWidget(w);
    disposizione->addWidget(tabella, 1);
    disposizione->addLayout(pulsanti);
    // The window is sized before it is centred, so the centring works from the final size.
    resize(640, 480);
    CentraSulloSchermo(this);
}

// Review as HTML. The given and the right answers are coloured inline, so the text reads the same
// in any browser widget.
QString frmEsitoSimulazione::TestoRevisione(Filtro filtro) const
{
    const QString verde = QStringLiteral("#a0ffa0");
    const QString rosso = QStringLiteral("#ffa0a0");
    QString html;
    int32_t numero = 0;
    // numero counts every question in test order, kept or filtered out. The number shown therefore
    // matches the question's position in the simulation, and numero - 1 indexes daRivedere_ and
    // offerte_.
    if (quesiti_) {
        for (const auto& q : *quesiti_) {
            ++numero;
            // Errati leaves out unanswered questions, which SenzaRisposta covers. DaRivedere keeps
            // a question only when a flag exists at its position and is set, so positions past the
            // copied flags never show.
            const bool tenuto = filtro == Filtro::Tutti
                || (filtro == Filtro::Errati && q->RispostaData != 0 && q->RispostaData != q->RispostaCorretta)
                || (filtro == Filtro::SenzaRisposta && q->RispostaData == 0)
                || (filtro == Filtro::DaRivedere && static_cast<size_t>(numero - 1) < daRivedere_.size()
                    && daRivedere_[static_cast<size_t>(numero - 1)]);
            if (!tenuto)
                continue;
            QString stato;
            if (q->RispostaData == 0)
                stato = QStringLiteral(" <i>(senza risposta)</i>");
            else if (q->RispostaData == q->RispostaCorretta)
                stato = QStringLiteral(" <i>(esatta)</i>");
            else
                stato = QStringLiteral(" <i>(errata)</i>");
            html += QStringLiteral("<p><b>%1. %2</b>%3</p><table cellspacing=2 cellpadding=3>")
                        .arg(numero)
                        .arg(DaCp1252(q->VisualDescrizione()).toHtmlEscaped(), stato);
            // The answers the simulation offered, an empty one too.
            const auto posizione = static_cast<size_t>(numero - 1);
            // Uses the count the simulation offered for this question, so an empty answer that was
            // offered still gets a row. When no count was recorded, it falls back to the
            // question's own number of answers.
            const int32_t offerte = posizione < offerte_.size() ? offerte_[posizione] : q->NumeroRisposte();
            for (int32_t lettera = 1; lettera <= offerte; ++lettera) {
                const std::string testo = q->VisualRisposta(lettera);
                QString sfondo;
                QString nota;
                // The right answer is green with "risposta esatta". A wrong given answer turns red
                // and reads "la tua risposta". A right given answer stays green and reads "la tua
                // risposta, esatta". Example: right answer 2 and given 3 make B green and C red.
                if (lettera == q->RispostaCorretta) {
                    sfondo = verde;
                    nota = QStringLiteral("risposta esatta");
                }
                if (lettera == q->RispostaData && lettera != q->RispostaCorretta) {
                    sfondo = rosso;
                    nota = QStringLiteral("la tua risposta");
                } else if (lettera == q->RispostaData) {
                    nota = QStringLiteral("la tua risposta, esatta");
                }
                html += QStringLiteral("<tr><td%1><b>%2</b></td><td%1>%3</td><td><i>%4</i></td></tr>")
                            .arg(sfondo.isEmpty() ? QString() : QStringLiteral(" bgcolor=\"%1\"").arg(sfondo))
                            .arg(QChar(static_cast<char16_t>(u'A' + lettera - 1)))
                            .arg(DaCp1252(testo).toHtmlEscaped(), nota);
            }
            html += QStringLiteral("</table>");
            html += SpiegazioneRevisione(*q);
        }
    }
    // Reached only when no question passed the filter, for example Errati after an all-correct
    // test.
    if (html.isEmpty())
        html = QStringLiteral("<p><i>Nessun quesito.</i></p>");
    return html;
}

// The dialog is built once, as a child of this window. Later clicks reopen it with the filter and
// text as they were left. open() shows it window-modal and returns at once.
void frmEsitoSimulazione::RiviediQuesiti()
{
    if (!revisione_) {
        revisione_ = new QDialog(this);
        revisione_->setObjectName(QStringLiteral("frmRivediQuesiti"));
        revisione_->setWindowTitle(QStringLiteral("Rivedi i quesiti"));
        auto* testo = new QTextBrowser(revisione_);
        testo->setObjectName(QStringLiteral("txtRevisione"));
        // The first text matches the checked "Tutti" option. Options are checked before their
        // signal is connected, so no rebuild fires during construction.
        testo->setHtml(TestoRevisione());
        auto* filtri = new QHBoxLayout;
        auto* gruppo = new QButtonGroup(revisione_);
        const struct {
            const char* nome;
            QString testo;
            Filtro filtro;
        } voci[] = { { "optTutti", QStringLiteral("Tutti"), Filtro::Tutti },
            { "optErrati", QStringLiteral("Errati"), Filtro::Errati },
            { "optSenzaRisposta", QStringLiteral("Senza risposta"), Filtro::SenzaRisposta },
            { "optDaRivedere", QStringLiteral("Da rivedere"), Filtro::DaRivedere } };
        for (const auto& voce : voci) {
            auto* opzione = new QRadioButton(voce.testo, revisione_);
            opzione->setObjectName(QString::fromLatin1(voce.nome));
            opzione->setChecked(voce.filtro == Filtro::Tutti);
            gruppo->addButton(opzione);
            filtri->addWidget(opzione);
            const Filtro filtro = voce.filtro;
            // toggled fires both for the option being unchecked and for the one being checked.
            // Only the checked one rebuilds, so each switch renders once. The browser is the
            // connection's context, so the connection ends with it.
            connect(opzione, &QRadioButton::toggled, testo, [this, testo, filtro](bool scelto) {
                if (scelto)
                    testo->setHtml(TestoRevisione(filtro));
            });
        }
        filtri->addStretch();
        auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), revisione_);
        chiudi->setObjectName(QStringLiteral("cmdChiudi"));
        // accept only hides the dialog, so revisione_ stays valid for the next click.
        connect(chiudi, &QPushButton::clicked, revisione_, &QDialog::accept);
        auto* disposizione = new QVBoxLayout(revisione_);
        disposizione->addLayout(filtri);
        disposizione->addWidget(testo);
        disposizione->addWidget(chiudi, 0, Qt::AlignRight);
        revisione_->resize(800, 600);
    }
    revisione_->open();
}

// The event is always accepted. chiusa_ ensures the set-up window is shown only once, even if a
// close is requested again.
void frmEsitoSimulazione::closeEvent(QCloseEvent* evento)
{
    evento->accept();
    if (chiusa_)
        return;
    chiusa_ = true;
    finestre::MostraImpostazioni();
}

void MostraEsitoSimulazione(
    const cMotoreQuiz::EsitoProva& esito, std::shared_ptr<cQuesiti> quesiti, const std::string& descrizione)
{
    // Created without a parent, as a top-level window. WA_DeleteOnClose deletes it when closed, so
    // nothing needs to keep the pointer.
    auto* finestra = new frmEsitoSimulazione(esito, std::move(quesiti), descrizione);
    finestra->show();
}
