/*
 * Sets up and starts a simulated exam. frmRegoleProva shows a competition's rules in text fields
 * and warns when more questions are asked than the bank can pose. It refuses "Inizia" until Regole
 * can read every field. AvviaSimulazione counts the askable questions in the bank and runs the
 * dialog through Esegui. It then stores changed rules for the competition, and
 * CostruisciSimulazione fills the shared TestCorrente and builds the test before the simulation
 * window opens. A process-wide hook lets a test act on the dialog once its modal loop has started.
 */
#include "quiz/frmRegoleProva.h"

#include "model/Numeri.h"
#include "model/cDocumento.h"
#include "platform/Piattaforma.h"
#include "platform/QtAspetto.h"
#include "platform/QtTesto.h"
#include "platform/cFileSystem.h"
#include "quiz/EstrazioneEsame.h"
#include "quiz/frmSimulazione.h"
#include "ripasso/RipassoConcorso.h"
#include "trainer/ModCostruisciTest.h"
#include "trainer/ModTessalio.h"
#include "trainer/RegoleConcorso.h"
#include "trainer/cMousePointer.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One hook serves every dialog and lives in a function-local static. It is empty until
// ImpostaAllaApertura sets it, and then applies to every later Esegui until it is replaced.
std::function<void(frmRegoleProva&)>& AllaApertura()
{
    static std::function<void(frmRegoleProva&)> osservatore;
    return osservatore;
}

QString Punti(int64_t punti)
{
    std::string testo = TestoPunti(punti);
    // Points are shown with the Italian decimal comma, so a dot from TestoPunti becomes a comma:
    // "-0.33" shows as "-0,33", matching the tooltips.
    std::replace(testo.begin(), testo.end(), '.', ',');
    return QString::fromStdString(testo);
}

// A stored text for a line of the window: printable characters only (a control
// character shows as '?'), and cut short, so a damaged value cannot garble or
// stretch the window.
QString Mostrabile(const std::string& testo)
{
    constexpr qsizetype kMassimo = 40;
    // Works on code points, so the cut at 40 never splits a surrogate pair. A 45-character value
    // shows its first 40 characters followed by "…"; a value of exactly 40 shows whole.
    const QList<uint> codici = DaUtf8(testo).toUcs4();
    QString mostrato;
    for (qsizetype i = 0; i < codici.size() && i < kMassimo; ++i) {
        const char32_t c = codici[i];
        mostrato += QChar::isPrint(c) ? QString::fromUcs4(&c, 1) : QStringLiteral("?");
    }
    if (codici.size() > kMassimo)
        mostrato += QChar(0x2026);
    return mostrato;
}

QLineEdit* Campo(QWidget* genitore, const char* nome, const QString& testo, const QString& suggerimento)
{
    auto* campo = new QLineEdit(testo, genitore);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->setToolTip(suggerimento);
    // At most 12 characters per field.
    campo->setMaxLength(12);
    return campo;
}

} // namespace

// Fields start from the given rules. A missing pass mark or exam date leaves its field empty,
// which Regole reads back as "none".
frmRegoleProva::frmRegoleProva(
    const std::string& descrizione, const cRegoleProva& regole, int32_t ponibili, QWidget* parent)
    : QDialog(parent)
    , ponibili_(ponibili)
    , dataIllegibile_(regole.DataEsameIllegibile)
{
    setObjectName(QStringLiteral("frmRegoleProva"));
    setWindowTitle(QStringLiteral("Regole della prova"));

    lbConcorso_ = new QLabel(DaUtf8(descrizione), this);
    lbConcorso_->setObjectName(QStringLiteral("lbConcorso"));
    lbConcorso_->setTextFormat(Qt::PlainText);
    lbConcorso_->setWordWrap(true);
    QFont grassetto = lbConcorso_->font();
    grassetto.setBold(true);
    lbConcorso_->setFont(grassetto);

    txtDomande_ = Campo(this, "txtDomande", QString::number(regole.Domande), QStringLiteral("Quanti quesiti"));
    txtMinuti_ = Campo(this, "txtMinuti", QString::number(regole.Minuti), QStringLiteral("0: nessun limite di tempo"));
    txtEsatta_ = Campo(this, "txtEsatta", Punti(regole.PuntiEsatta), QStringLiteral("Per esempio 1"));
    txtErrata_ = Campo(this, "txtErrata", Punti(regole.PuntiErrata), QStringLiteral("Per esempio -0,33"));
    txtOmessa_ = Campo(this, "txtOmessa", Punti(regole.PuntiOmessa), QStringLiteral("Per esempio 0"));
    txtSoglia_ = Campo(this, "txtSoglia", regole.Soglia ? Punti(*regole.Soglia) : QString(),
        QStringLiteral("Vuoto: nessun punteggio minimo"));
    txtDataEsame_ = Campo(this, "txtDataEsame",
        regole.DataEsame ? DaUtf8(DataItaliana(*regole.DataEsame)) : QString(),
        QStringLiteral("Il giorno della prova, come 15/03/2027; vuoto: non ancora noto. Il ripasso programmato "
                       "dosa i quesiti nuovi per arrivarci"));
    txtDataEsame_->setPlaceholderText(QStringLiteral("gg/mm/aaaa"));

    auto* modulo = new QFormLayout;
    modulo->addRow(QStringLiteral("Numero di quesiti:"), txtDomande_);
    modulo->addRow(QStringLiteral("Minuti (0 = senza limite):"), txtMinuti_);
    modulo->addRow(QStringLiteral("Punti per risposta esatta:"), txtEsatta_);
    modulo->addRow(QStringLiteral("Punti per risposta errata:"), txtErrata_);
    modulo->addRow(QStringLiteral("Punti per risposta omessa:"), txtOmessa_);
    modulo->addRow(QStringLiteral("Punteggio minimo per superarla:"), txtSoglia_);
    modulo->addRow(QStringLiteral("Data dell'esame:"), txtDataEsame_);
    // A stored date that does not read is neither shown in the field nor lost:
    // the user hears of it here.
    lbDataIllegibile_ = new QLabel(this);
    lbDataIllegibile_->setObjectName(QStringLiteral("lbDataIllegibile"));
    lbDataIllegibile_->setWordWrap(true);
    lbDataIllegibile_->setTextFormat(Qt::PlainText);
    ColoreTesto(lbDataIllegibile_, QColor(160, 80, 0));
    // The warning row joins the form only when a stored date could not be read. Otherwise the
    // label stays hidden, outside any layout.
    if (!dataIllegibile_.empty()) {
        lbDataIllegibile_->setText(QStringLiteral("Data dell'esame illeggibile nelle impostazioni: «%1»; sarà "
                                                  "sostituita se ne scegli una.")
                                       .arg(Mostrabile(dataIllegibile_)));
        modulo->addRow(QString(), lbDataIllegibile_);
    } else
        lbDataIllegibile_->hide();

    auto* nota = new QLabel(
        QStringLiteral("Come nella prova vera: ci si sposta liberamente tra i quesiti, si può cambiare o togliere "
                       "una risposta, e l'esito si vede solo alla consegna."),
        this);
    nota->setObjectName(QStringLiteral("lbNota"));
    nota->setWordWrap(true);

    lbDisponibili_ = new QLabel(this);
    lbDisponibili_->setObjectName(QStringLiteral("lbDisponibili"));
    lbDisponibili_->setWordWrap(true);
    lbDisponibili_->setTextFormat(Qt::PlainText);
    ColoreTesto(lbDisponibili_, QColor(160, 80, 0));
    // The warning is re-evaluated on every edit of the count, and once at the end of construction
    // for the starting value.
    connect(txtDomande_, &QLineEdit::textChanged, this, &frmRegoleProva::AggiornaDisponibili);

    cmdInizia_ = new QPushButton(QStringLiteral("Inizia"), this);
    cmdInizia_->setObjectName(QStringLiteral("cmdInizia"));
    cmdInizia_->setDefault(true);
    cmdAnnulla_ = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla_->setObjectName(QStringLiteral("cmdAnnulla"));
    connect(cmdInizia_, &QPushButton::clicked, this, &frmRegoleProva::accept);
    connect(cmdAnnulla_, &QPushButton::clicked, this, &frmRegoleProva::reject);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdInizia_);
    pulsanti->addWidget(cmdAnnulla_);

    auto* disposizione = new QVBoxLayout(this);
    disposizione->addWidget(lbConcorso_);
    disposizione->addLayout(modulo);
    disposizione->addWidget(lbDisponibili_);
    disposizione->addWidget(nota);
    disposizione->addLayout(pulsanti);
    setMinimumWidth(420);
    AggiornaDisponibili();
}

void frmRegoleProva::AggiornaDisponibili()
{
    // A negative ponibili_ means the askable count is unknown, so no warning appears; an
    // unreadable count hides it too. Example: with 80 askable and 100 typed, the text ends "la
    // prova ne avrà 80, non 100."
    const auto chieste = LeggiIntero(AUtf8(txtDomande_->text().trimmed()));
    const bool poche = ponibili_ >= 0 && chieste && *chieste > ponibili_;
    lbDisponibili_->setText(poche ? QStringLiteral("La banca ha %1 quesiti che si possono porre (gli annullati non si "
                                                   "pongono): la prova ne avrà %1, non %2.")
                                        .arg(ponibili_)
                                        .arg(*chieste)
                                  : QString());
    lbDisponibili_->setVisible(poche);
}

std::optional<cRegoleProva> frmRegoleProva::Regole(std::string* problema) const
{
    // Stores the message when a pointer was given and yields no rules. Each check returns through
    // it, so only the first failing field, in the form's order, is reported.
    auto male = [&](const std::string& testo) -> std::optional<cRegoleProva> {
        if (problema)
            *problema = testo;
        return std::nullopt;
    };
    cRegoleProva regole;
    const std::string domande = AUtf8(txtDomande_->text().trimmed());
    const auto n = LeggiIntero(domande);
    // Any dot or comma refuses the count, whatever LeggiIntero makes of it, so only whole numbers
    // from 1 to kMassimoDomande pass. Minutes follow the same rule but accept 0, which the field's
    // tooltip gives as no limit.
    if (!n || domande.find_first_of(".,") != std::string::npos || *n < 1 || *n > cRegoleProva::kMassimoDomande)
        return male("Numero di quesiti non indicato correttamente!");
    regole.Domande = *n;
    const std::string minuti = AUtf8(txtMinuti_->text().trimmed());
    const auto m = LeggiIntero(minuti);
    if (!m || minuti.find_first_of(".,") != std::string::npos || *m < 0 || *m > cRegoleProva::kMassimoMinuti)
        return male("Minuti non indicati correttamente!");
    regole.Minuti = *m;
    // Each of the three points fields is read into its member through the pointer. Each must lie
    // within plus or minus kMassimoPunti.
    const struct {
        QLineEdit* campo;
        int64_t* valore;
        const char* messaggio;
    } punti[] = { { txtEsatta_, &regole.PuntiEsatta, "Punti per risposta esatta non indicati correttamente!" },
        { txtErrata_, &regole.PuntiErrata, "Punti per risposta errata non indicati correttamente!" },
        { txtOmessa_, &regole.PuntiOmessa, "Punti per risposta omessa non indicati correttamente!" } };
    for (const auto& p : punti) {
        const auto letto = LeggiPunti(AUtf8(p.campo->text()));
        if (!letto || *letto < -cRegoleProva::kMassimoPunti || *letto > cRegoleProva::kMassimoPunti)
            return male(p.messaggio);
        *p.valore = *letto;
    }
    // An empty pass-mark field leaves Soglia unset, meaning no minimum score.
    if (const QString soglia = txtSoglia_->text().trimmed(); !soglia.isEmpty()) {
        const auto letto = LeggiPunti(AUtf8(soglia));
        if (!letto)
            return male("Punteggio minimo non indicato correttamente!");
        regole.Soglia = *letto;
    }
    // A typed date replaces the stored one. An unreadable stored date is passed through only while
    // the field is empty, so it is neither shown nor lost.
    if (const QString data = txtDataEsame_->text().trimmed(); !data.isEmpty()) {
        const auto letta = LeggiDataUtente(AUtf8(data));
        if (!letta)
            return male("Data dell'esame non indicata correttamente!");
        regole.DataEsame = *letta;
    } else {
        regole.DataEsameIllegibile = dataIllegibile_;
    }
    // Checks that span several fields run last, once each field reads on its own.
    if (const std::string perche = regole.Problema(); !perche.empty())
        return male("Regole non valide: " + perche + ".");
    return regole;
}

// Overrides QDialog::accept, so "Inizia" (or Enter, as it is the default) closes the dialog only
// with readable, valid rules. Otherwise the message shows and the dialog stays open.
void frmRegoleProva::accept()
{
    std::string problema;
    if (!Regole(&problema)) {
        piattaforma::MessageBox().Mostra(problema, "Attenzione!", piattaforma::Icona::Errore);
        return;
    }
    QDialog::accept();
}

int frmRegoleProva::Esegui()
{
    // The hook is copied and queued on a zero timer. It therefore runs inside exec()'s event loop,
    // with the dialog shown, and can fill fields and accept or reject.
    if (const auto osservatore = AllaApertura())
        QTimer::singleShot(0, this, [this, osservatore] { osservatore(*this); });
    return exec();
}

void frmRegoleProva::ImpostaAllaApertura(std::function<void(frmRegoleProva&)> osservatore)
{
    AllaApertura() = std::move(osservatore);
}

// Without a competition, the current one is used. If there is none, the rules come from a default
// cConcorso and nothing is saved.
bool AvviaSimulazione(QWidget* genitore, const cConcorso* concorso)
{
    if (!concorso)
        concorso = ConcorsoCorrente();
    // A bank outside the catalogue (an old session's) gets the edition's exam and keeps no rules.
    const cConcorso esame = concorso ? *concorso : cConcorso();
    const cRegoleProva salvate = RegoleConcorso(esame);

    int32_t ponibili = -1;
    {
        // The bank is read inside its own scope, so the document is freed before the dialog runs.
        // The count is taken against a default exam set.
        cDocumento banca;
        banca.LoadFromText(FileSystem().PercorsoBanca(TestCorrente.FileConcorso));
        ponibili = QuesitiDaPorre(*banca.Quesiti(), cSetEsame());
    }
    frmRegoleProva dialogo(TestCorrente.DescrizioneConcorso, salvate, ponibili, genitore);
    if (dialogo.Esegui() != QDialog::Accepted)
        return false;
    // accept has already read the fields successfully, so the saved rules serve only as a
    // fallback.
    const cRegoleProva regole = dialogo.Regole().value_or(salvate);
    // Rules are stored only for a real competition, and only when they changed. A failed save
    // warns, but the simulation still runs with the edited rules.
    if (concorso && regole != salvate) {
        if (auto salvato = SalvaRegoleConcorso(*concorso, regole); !salvato)
            piattaforma::MessageBox().Mostra(
                "Le regole valgono per questa prova ma non sono state conservate: " + salvato.Descrizione() + ".",
                "Attenzione!", piattaforma::Icona::Avviso);
    }

    CostruisciSimulazione(regole);
    // An empty test is released before the message, so nothing stays built when false is returned.
    if (!QuesitiTest || QuesitiTest->Count() == 0) {
        RilasciaTest();
        piattaforma::MessageBox().Mostra(
            "Nessun quesito trovato per i filtri impostati!", "Attenzione!", piattaforma::Icona::Avviso);
        return false;
    }
    MostraFinestraSimulazione(regole);
    return true;
}

// Writes the shared TestCorrente, the exam set and the exam duration before building the test, so
// earlier set-up choices do not carry into the simulation.
void CostruisciSimulazione(const cRegoleProva& regole)
{
    TestCorrente.FileBanca = TestCorrente.FileConcorso;
    TestCorrente.Ordine = 5;
    TestCorrente.IndiceArgomento = 0;
    TestCorrente.NomeArgomento = "TUTTI GLI ARGOMENTI";
    TestCorrente.NumeroQuesiti = regole.Domande;
    TestCorrente.NonMescolare = false;
    TestCorrente.RegistraErrate = true;
    // The rules' minutes are split into hours and minutes: 90 gives Ore 1 and Minuti 30.
    TestCorrente.Ore = regole.Minuti / 60;
    TestCorrente.Minuti = regole.Minuti % 60;
    TestCorrente.QuesitoRipresa = -1;
    TestCorrente.RisposteEsatte = 0;
    // The exam set is emptied and then given one entry carrying the rules' question count.
    SvuotaSetEsame();
    ImpostaDurataEsame(TestCorrente.Ore, TestCorrente.Minuti);
    AggiungiSetEsame(0, 0, regole.Domande);
    // The wait cursor is set just before the build. The pointer object lives until the function
    // returns.
    cMousePointer attesa;
    attesa.SetWait();
    CostruisciTest(Costruzione::Simulazione);
}
