/*
 * Shows the per-question counters of the current bank, for all topics or one, in a sortable list.
 * The constructor builds the widgets and fills the topic combo. The list itself loads only after
 * the window is on screen: showEvent queues Attivazione, which hands the window to EseguiModale,
 * and that runs CaricaStatistiche as Execute. Changing topic and either reset write to the store
 * or change the selection, then reload the same way. Sorting never uses the view's own sorting:
 * header clicks go to Ordina, which keeps the column and direction across reloads, and
 * RigaStatistica compares the right-aligned texts.
 */
#include "stats/frmStatistiche.h"

#include "model/ModEncoding.h"
#include "platform/Piattaforma.h"
#include "platform/QtAspetto.h"
#include "platform/QtTesto.h"
#include "platform/cFileSystem.h"
#include "stats/ModStatistiche.h"
#include "stats/frmAndamento.h"
#include "trainer/ModTessalio.h"
#include "trainer/frmModal.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

// Always entry 0 of the combo, so an ArgomentoScelto below 1 means the whole bank.
constexpr const char* kTuttiGliArgomenti = "TUTTI GLI ARGOMENTI";
// The Difficolta value of an annulled question; CaricaStatistiche leaves such questions out of the
// list.
constexpr int32_t kAnnullata = 9;

// Indexes both kDefinizioni and RigaStatistica::testi, so the three must stay in the same order;
// kColonne is the count, 7.
enum Colonna { kCodice, kArgomento, kTesto, kVisualizzate, kEsatte, kSbagliate, kErrata, kColonne };

// The list gives each question one line: a line break of its text, as the
// bank's "<br>" (letter case aside) or as it is, shows as a blank.
std::string SuUnaRiga(const std::string& testo)
{
    std::string riga;
    riga.reserve(testo.size());
    for (size_t i = 0; i < testo.size(); ++i) {
        const char c = testo[i];
        // The bound check guarantees four characters are left; OR-ing with 0x20 folds an ASCII
        // capital to lower case, so "<BR>" and "<bR>" match too. For example "a<BR>b" gives "a b".
        if (c == '<' && i + 3 < testo.size() && (testo[i + 1] | 0x20) == 'b' && (testo[i + 2] | 0x20) == 'r'
            && testo[i + 3] == '>') {
            riga += ' ';
            // Together with the loop's ++i this skips past the '>'.
            i += 3;
        } else if (c == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') {
            riga += ' ';
            ++i;
        } else {
            riga += c == '\r' || c == '\n' ? ' ' : c;
        }
    }
    return riga;
}

// The tag decides the first sort direction in Ordina: one containing 'a' starts ascending, any
// other (including column E's empty tag) descending.
struct DefinizioneColonna {
    const char* intestazione;
    int larghezza; // twips
    const char* tag;
};
// One entry per Colonna, in the same order; widths pass through Twips like every other size here.
const DefinizioneColonna kDefinizioni[kColonne] = {
    { "Codice", 850, "a" },
    { "Argomento", 1300, "a" },
    { "Testo", 4600, "a" },
    { "N.Vis", 750, "d" },
    { "N.OK", 750, "d" },
    { "N.Err", 750, "d" },
    { "E", 350, "" },
};

// One row of the list. It keeps its texts itself, so that thousands of rows go
// in without a QVariant per cell and the sort compares them without copies.
// Rows compare by the text of the sort column, letter case aside: the aligned
// numbers then sort in numeric order. Qt's own comparison is kept away since a
// locale-aware one would skip the leading blanks the alignment relies on.
class RigaStatistica : public QTreeWidgetItem {
public:
    // Lets operator< tell its own rows apart from other items before the static_cast.
    static constexpr int kTipo = QTreeWidgetItem::UserType + 1;

    RigaStatistica()
        : QTreeWidgetItem(kTipo)
    {
    }

    std::array<QString, kColonne> testi;

    // Any other role, such as alignment or font, is still answered by the base item.
    QVariant data(int colonna, int ruolo) const override
    {
        // The tip is the whole text, for a cell its column cuts.
        if ((ruolo == Qt::DisplayRole || ruolo == Qt::EditRole || ruolo == Qt::ToolTipRole) && colonna >= 0
            && colonna < kColonne)
            return testi[static_cast<size_t>(colonna)];
        return QTreeWidgetItem::data(colonna, ruolo);
    }

    bool operator<(const QTreeWidgetItem& altra) const override
    {
        // A row outside any view compares on column 0.
        const int colonna = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (altra.type() != kTipo || colonna < 0 || colonna >= kColonne)
            return QTreeWidgetItem::operator<(altra);
        const auto c = static_cast<size_t>(colonna);
        // Example: "    12" against "   100" differs first at the fourth character, a blank
        // against '1', so 12 sorts before 100.
        return QString::compare(testi[c], static_cast<const RigaStatistica&>(altra).testi[c], Qt::CaseInsensitive) < 0;
    }
};

// Aligned counters, made once for the small values almost every record holds:
// the rows then share their texts instead of each allocating its own.
class NumeriAllineati {
public:
    // Built once, holding the texts for 0 to 999.
    NumeriAllineati()
    {
        for (int32_t n = 0; n < kQuanti; ++n)
            testi_[static_cast<size_t>(n)] = QString::fromLatin1(frmStatistiche::NumeroAllineato(n));
    }
    QString operator()(int32_t n) const
    {
        if (n >= 0 && n < kQuanti)
            return testi_[static_cast<size_t>(n)];
        // Negative values and values of 1000 or more are formatted on every call.
        return QString::fromLatin1(frmStatistiche::NumeroAllineato(n));
    }

private:
    static constexpr int32_t kQuanti = 1000;
    std::array<QString, kQuanti> testi_;
};

} // namespace

frmStatistiche::frmStatistiche(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStatistiche"));
    // A fixed-size dialog with only a title bar and a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setWindowTitle(QStringLiteral("Statistiche"));
    setFixedSize(Twips(10020), Twips(6990));

    Label2 = new QLabel(QStringLiteral("Statistiche dell'argomento:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(Twips(120), Twips(210));
    AdattaAllaLarghezza(Label2, Twips(2040 - 120) - 4); // the topic list starts there

    cbArgomenti = new QComboBox(this);
    cbArgomenti->setObjectName(QStringLiteral("cbArgomenti"));
    cbArgomenti->setGeometry(Twips(2040), Twips(150), Twips(2835), Twips(315)); // leaves room for "Andamento"

    Label1 = new QLabel(
        QStringLiteral("Cliccare sulle intestazioni delle colonne per cambiare l'ordinamento delle righe. "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Twips(6270), Twips(45), Twips(3600), Twips(495));
    Label1->setWordWrap(true);
    Label1->setFont(Carattere("Arial", 9, true));
    ColoreTesto(Label1, QColor(128, 0, 128));

    lvDomande = new QTreeWidget(this);
    lvDomande->setObjectName(QStringLiteral("lvDomande"));
    lvDomande->setGeometry(Twips(90), Twips(570), Twips(9825), Twips(5775));
    lvDomande->setRootIsDecorated(false);
    lvDomande->setItemsExpandable(false);
    lvDomande->setUniformRowHeights(true);
    lvDomande->setAllColumnsShowFocus(true);
    lvDomande->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The view never sorts by itself; Ordina does it on header clicks, so the tag can choose the
    // first direction.
    lvDomande->setSortingEnabled(false);
    QStringList intestazioni;
    for (const auto& d : kDefinizioni)
        intestazioni << QString::fromLatin1(d.intestazione);
    lvDomande->setHeaderLabels(intestazioni);
    for (int c = 0; c < kColonne; ++c)
        lvDomande->setColumnWidth(c, Twips(kDefinizioni[c].larghezza));
    lvDomande->header()->setSectionsMovable(false);
    lvDomande->header()->setSectionsClickable(true);
    // The indicator appears only once Ordina has chosen a column.
    lvDomande->header()->setSortIndicatorShown(false);
    connect(lvDomande->header(), &QHeaderView::sectionClicked, this, &frmStatistiche::Ordina);

    Label4 = new QLabel(QStringLiteral("NB:"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFont(Carattere("Arial", 8.25, true, false, true));
    Label4->move(Twips(240), Twips(6420));
    Label4->adjustSize();

    Label3 = new QLabel(
        QStringLiteral("La colonna \"E\" indica le domande a cui hai risposto almeno una volta in maniera ERRATA."),
        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(Twips(630), Twips(6420), Twips(4035), Twips(465));
    Label3->setWordWrap(true);
    Label3->setFont(Carattere("Arial", 8.25, true));

    // Every bottom button starts at the same y and size. autoDefault is off so that Enter does not
    // fall on a default button.
    const auto pulsante = [this](const char* nome, const QString& testo, int x) {
        auto* p = new QPushButton(testo, this);
        p->setObjectName(QString::fromLatin1(nome));
        p->setGeometry(Twips(x), Twips(6450), Twips(1635), Twips(435));
        p->setAutoDefault(false);
        InvioPremeIlPulsante(p);
        return p;
    };
    cmdAzzeraRispErrate = pulsante("cmdAzzeraRispErrate", QStringLiteral("Azzera risp. errate"), 4860);
    cmdAzzera = pulsante("cmdAzzera", QStringLiteral("Azzera statistiche"), 6570);
    cmdChiudi = pulsante("cmdChiudi", QStringLiteral("Chiudi"), 8280);
    QFont grassetto = cmdChiudi->font();
    grassetto.setBold(true);
    cmdChiudi->setFont(grassetto);
    // Each button as wide as its text needs, from the right edge leftwards; the
    // note beside them keeps the rest of the row.
    int destra = Twips(8280 + 1635);
    for (QPushButton* p : { cmdChiudi, cmdAzzera, cmdAzzeraRispErrate }) {
        // A button never shrinks below its designed width; otherwise it takes its text's hint plus
        // 4 pixels.
        const int larghezza = std::max(p->width(), p->sizeHint().width() + 4);
        p->setGeometry(destra - larghezza, p->y(), larghezza, p->height());
        destra -= larghezza + Twips(75);
    }
    // The note stops 4 pixels before the leftmost button. The next line then grows it if the
    // narrower wrapped text needs more lines.
    Label3->resize(std::min(Label3->width(), cmdAzzeraRispErrate->x() - Label3->x() - 4), Label3->height());
    Label3->resize(Label3->width(), std::max(Label3->height(), Label3->heightForWidth(Label3->width())));
    // Esc reaches QDialog::reject, which closes the window like this button.
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAzzera, &QPushButton::clicked, this, &frmStatistiche::AzzeraStatistiche);
    connect(cmdAzzeraRispErrate, &QPushButton::clicked, this, &frmStatistiche::AzzeraRisposteErrate);
    // clear and addItem in RiempiArgomenti also fire this signal, which is why CambiaArgomento
    // checks InRiempimento.
    connect(cbArgomenti, &QComboBox::currentIndexChanged, this, &frmStatistiche::CambiaArgomento);
    // The progress over time, in its own window, beside the topic list.
    cmdAndamento = new QPushButton(QStringLiteral("Andamento"), this);
    cmdAndamento->setObjectName(QStringLiteral("cmdAndamento"));
    cmdAndamento->setGeometry(Twips(4950), Twips(135), Twips(1230), Twips(345));
    cmdAndamento->setAutoDefault(false);
    InvioPremeIlPulsante(cmdAndamento);
    connect(cmdAndamento, &QPushButton::clicked, this, &frmStatistiche::MostraAndamento);

    // Loading.
    DaCaricare = true;
    // Starts from the current test's topic index. RiempiArgomenti picks the combo entry by name
    // with InRiempimento set, so it does not change this value.
    ArgomentoScelto = TestCorrente.IndiceArgomento;
    InRiempimento = false;
    RiempiArgomenti();

    CentraSulloSchermo(this);
}

frmStatistiche::~frmStatistiche() = default;

// Example: 42 becomes "    42", while 1234567 keeps its seven characters.
std::string frmStatistiche::NumeroAllineato(int32_t numero)
{
    std::string testo = std::to_string(numero);
    if (testo.size() < 6)
        testo.insert(0, 6 - testo.size(), ' ');
    return testo;
}

void frmStatistiche::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // A zero-delay timer runs Attivazione from the event loop, after the window has been shown.
    // Each show while DaCaricare is still set queues one call; Attivazione's own check makes any
    // extra call do nothing.
    if (DaCaricare)
        QTimer::singleShot(0, this, &frmStatistiche::Attivazione);
}

void frmStatistiche::Attivazione()
{
    if (!DaCaricare)
        return;
    // Cleared before running, so a call queued meanwhile finds it false and returns.
    DaCaricare = false;
    EseguiModale(*this);
}

void frmStatistiche::RiempiArgomenti()
{
    InRiempimento = true;
    cbArgomenti->clear();

    cDocumento documento;
    // Only the topics are read from the bank here; the questions are loaded later by
    // CaricaStatistiche.
    documento.LoadArgomentiFromText(TestCorrente.FileBanca);
    cbArgomenti->addItem(QString::fromLatin1(kTuttiGliArgomenti));
    cbArgomenti->setCurrentIndex(0);
    // A bank with fewer than two topics offers only the "all topics" entry.
    if (documento.Argomenti().Count() >= 2) {
        const QString scelto = DaUtf8(TestCorrente.NomeArgomento);
        for (const auto& argomento : documento.Argomenti()) {
            const QString nome = DaCp1252(argomento->Descrizione);
            cbArgomenti->addItem(nome);
            // The current topic's name (UTF-8) is matched case-insensitively against each
            // description decoded from CP1252. The combo index is later passed as it is to
            // Argomenti().Item.
            if (nome.compare(scelto, Qt::CaseInsensitive) == 0)
                cbArgomenti->setCurrentIndex(cbArgomenti->count() - 1);
        }
    }
    InRiempimento = false;
}

void frmStatistiche::CambiaArgomento(int indice)
{
    if (InRiempimento)
        return;
    // Any index, 0 included, reloads the whole list under the runner.
    ArgomentoScelto = indice;
    EseguiModale(*this);
}

void frmStatistiche::CaricaStatistiche()
{
    // The file is opened only if it exists: looking at the statistics never creates them.
    store_ = std::make_unique<cRecordBase>();
    const std::string statistiche = FileSystem().PercorsoStatistiche(TestCorrente.FileBanca);
    // With no path, or a file that fails to open, every counter shows zero and no record is read.
    const bool aperto = !statistiche.empty() && store_->OpenExisting(statistiche);

    // The bank is read afresh at every load, so the list follows the file on disk.
    banca_ = std::make_unique<cDocumento>();
    banca_->LoadFromText(FileSystem().PercorsoBanca(TestCorrente.FileBanca));
    selezionati_ = banca_->Quesiti();

    if (ArgomentoScelto < 1) {
        setWindowTitle(QStringLiteral("Statistiche di tutti gli argomenti"));
    } else {
        const auto argomento = banca_->Argomenti().Item(ArgomentoScelto);
        // A topic the bank no longer has selects nothing.
        selezionati_ = argomento ? selezionati_->FilterByArgomento(argomento) : std::make_shared<cQuesiti>();
        setWindowTitle(QStringLiteral("Statistiche dell'argomento:  ")
            + (argomento ? DaCp1252(argomento->Descrizione) : QString()));
    }

    // Static: built on the first load and then shared by every later load and window.
    static const NumeriAllineati allineato;
    const QString zero = allineato(0);

    // Neither repainting nor sorting while thousands of rows go in; the sort is applied once at the end.
    const bool eraOrdinata = ordinata_;
    lvDomande->setSortingEnabled(false);
    lvDomande->setUpdatesEnabled(false);
    // The view's clear deletes the previous rows.
    lvDomande->clear();

    // One read for the records of the whole bank: codes run 1 to its count.
    const std::vector<cRecordSpec> record
        = aperto ? store_->ReadRecords(1, banca_->Quesiti()->Count()) : std::vector<cRecordSpec> {};
    // Each topic's description is decoded once, however many questions share it.
    std::unordered_map<const cArgomento*, QString> nomiArgomenti;
    QList<QTreeWidgetItem*> righe;
    righe.reserve(selezionati_ ? selezionati_->Count() : 0);
    for (const auto& quesito : *selezionati_) {
        if (quesito->Difficolta == kAnnullata)
            continue;
        // The view owns the rows once addTopLevelItems has taken them.
        auto* riga = new RigaStatistica;
        auto& testi = riga->testi;
        // The code column shows IDGazzetta; Codice is used only to find the record.
        testi[kCodice] = allineato(quesito->IDGazzetta);
        // A question without a topic leaves its topic cell empty.
        if (const cArgomento* argomento = quesito->Argomento.get()) {
            auto [voce, nuova] = nomiArgomenti.try_emplace(argomento);
            if (nuova)
                voce->second = DaCp1252(argomento->Descrizione);
            testi[kArgomento] = voce->second;
        }
        testi[kTesto] = DaCp1252(SuUnaRiga(DecodificaTesto(quesito->Descrizione)));
        if (aperto) {
            // The record for code k is at index k-1. A code outside 1 to the bank's count is read
            // on its own instead.
            const cRecordSpec& r = quesito->Codice >= 1 && static_cast<size_t>(quesito->Codice) <= record.size()
                ? record[static_cast<size_t>(quesito->Codice - 1)]
                : store_->ReadRecord(quesito->Codice);
            testi[kVisualizzate] = allineato(r.nVisualizzate);
            testi[kEsatte] = allineato(r.nEsatte);
            testi[kSbagliate] = allineato(r.nSbagliate);
            // Column E shows X only for a record marked kMarcata; otherwise it stays empty.
            if (r.bnUltimoEsito == cRecordSpec::kMarcata)
                testi[kErrata] = QStringLiteral("X");
        } else {
            testi[kVisualizzate] = zero;
            testi[kEsatte] = zero;
            testi[kSbagliate] = zero;
        }
        righe.append(riga);
    }
    lvDomande->addTopLevelItems(righe);

    // A reload keeps the column and direction the user last chose.
    if (eraOrdinata)
        lvDomande->sortItems(colonnaOrdinata_, verso_);
    // Turning the view's sorting off also made its headers deaf; the clicks are ours.
    lvDomande->header()->setSectionsClickable(true);
    lvDomande->header()->setSortIndicatorShown(ordinata_);
    lvDomande->setUpdatesEnabled(true);
}

// Example: a first click on N.Vis (tag "d") sorts descending, a second click on it ascending. A
// click on Codice (tag "a") then restarts at ascending.
void frmStatistiche::Ordina(int colonna)
{
    if (colonna < 0 || colonna >= kColonne)
        return;
    if (ordinata_ && colonna == colonnaOrdinata_) {
        verso_ = verso_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        verso_ = std::string_view(kDefinizioni[colonna].tag).find('a') != std::string_view::npos ? Qt::AscendingOrder
                                                                                                 : Qt::DescendingOrder;
        colonnaOrdinata_ = colonna;
        ordinata_ = true;
    }
    lvDomande->header()->setSortIndicatorShown(true);
    lvDomande->header()->setSortIndicator(colonnaOrdinata_, verso_);
    lvDomande->sortItems(colonnaOrdinata_, verso_);
}

void frmStatistiche::MostraAndamento()
{
    // A local modal child: exec blocks until it closes, and it is destroyed on return.
    frmAndamento andamento(TestCorrente.FileBanca, this);
    andamento.exec();
}

bool frmStatistiche::Conferma(const std::string& domanda)
{
    // The question ends with the combo's current text and "?"; No is the default answer.
    const auto risposta = piattaforma::MessageBox().Mostra(domanda + AUtf8(cbArgomenti->currentText()) + "?",
        "Attenzione!", piattaforma::Icona::Avviso, piattaforma::Pulsanti::SiNo, piattaforma::Risposta::No);
    return risposta == piattaforma::Risposta::Si;
}

void frmStatistiche::AzzeraStatistiche()
{
    if (!Conferma("Vuoi davvero azzerare tutte le statistiche di "))
        return;
    // Annulled questions are reset too, though the list does not show them.
    if (store_ && store_->Initialized() && selezionati_) {
        for (const auto& quesito : *selezionati_)
            store_->WriteRecord(quesito->Codice, cRecordSpec {});
    }
    // Reloads so the list shows the zeroed counters.
    EseguiModale(*this);
}

void frmStatistiche::AzzeraRisposteErrate()
{
    if (!Conferma("Vuoi davvero azzerare l'elenco delle domande a cui hai risposto in maniera errata di "))
        return;
    if (store_ && store_->Initialized() && selezionati_) {
        for (const auto& quesito : *selezionati_) {
            cRecordSpec record = store_->ReadRecord(quesito->Codice);
            // Only marked records are rewritten, with bnUltimoEsito set to 1; their counters are
            // kept.
            if (record.bnUltimoEsito == cRecordSpec::kMarcata) {
                record.bnUltimoEsito = 1;
                store_->WriteRecord(quesito->Codice, record);
            }
        }
    }
    EseguiModale(*this);
}
