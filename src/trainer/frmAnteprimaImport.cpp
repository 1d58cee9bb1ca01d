/*
 * Shows how a question file would be read before anything is imported. The dialog runs
 * importa::PreparaAnteprima on the source with the options in opzioni_, then fills its views from
 * the result in anteprima_: format choice, column roles for CSV and XLSX, the first questions, and
 * the counts and reasons. Choosing another format or column role changes opzioni_ and runs
 * Aggiorna() again, which redraws every view in a fixed order; an incomplete column choice is
 * shown without a new preview. Importa accepts the dialog, and Opzioni() gives back the options
 * the preview last used plus whether to drop wrong rows.
 */
#include "trainer/frmAnteprimaImport.h"

#include "platform/QtAspetto.h"
#include "platform/QtTesto.h"
#include "trainer/cMousePointer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <new>

namespace {

using importa::Formato;

struct VoceFormato {
    Formato formato;
    const char* nome;
};
// The combo box is filled from this table in this order, and MostraFormato() reads the label of
// combo item k from kFormati[k], so the two orders must stay the same.
constexpr VoceFormato kFormati[] = {
    { Formato::Csv, "Testo a colonne (CSV, TSV)" },
    { Formato::Xlsx, "Foglio di calcolo Excel (XLSX)" },
    { Formato::Aiken, "Aiken" },
    { Formato::Gift, "GIFT" },
    { Formato::Moodle, "Moodle XML" },
};

// Turns a role name from importa::NomiColonne() into its label: a single letter "a" to "e" becomes
// an answer letter, so "c" gives 'c' - 'a' + 'A' = 'C', "Risposta C"; any name not listed here,
// such as "-", reads as not to be imported.
QString NomeRuolo(const std::string& nome)
{
    if (nome == "domanda")
        return QStringLiteral("Domanda");
    if (nome.size() == 1 && nome[0] >= 'a' && nome[0] <= 'e')
        return QStringLiteral("Risposta ") + QChar(nome[0] - 'a' + 'A');
    if (nome == "esatta")
        return QStringLiteral("Risposta esatta");
    if (nome == "errata")
        return QStringLiteral("Risposta errata");
    if (nome == "argomento")
        return QStringLiteral("Argomento");
    if (nome == "difficolta")
        return QStringLiteral("Difficoltà");
    if (nome == "numero")
        return QStringLiteral("Numero");
    if (nome == "tipo")
        return QStringLiteral("Tipo di quesito");
    if (nome == "spiegazione")
        return QStringLiteral("Spiegazione");
    return QStringLiteral("(non importare)");
}

// The CSV separator the preview found; any character other than these three is shown as none.
QString NomeSeparatore(char c)
{
    switch (c) {
    case ';':
        return QStringLiteral("punto e virgola (;)");
    case ',':
        return QStringLiteral("virgola (,)");
    case '\t':
        return QStringLiteral("tabulazione");
    default:
        return QStringLiteral("nessuno");
    }
}

// A cell's text on one line: the table shows the start, the tip all of it.
QTableWidgetItem* Cella(const std::string& testo)
{
    QString t = DaUtf8(testo);
    t.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A cell of a whole book would only slow the table down.
    constexpr qsizetype kMassimo = 500;
    // Two caps: the cell shows at most 500 characters and its tooltip at most 2000, so a
    // 3000-character text shows its first 500 plus "..." with a tooltip of its first 2000 plus
    // "...". Both come after the newline replacement, so the tooltip is on one line too.
    const QString intero = t.size() > 4 * kMassimo ? t.left(4 * kMassimo) + QStringLiteral("...") : t;
    if (t.size() > kMassimo)
        t = t.left(kMassimo) + QStringLiteral("...");
    auto* cella = new QTableWidgetItem(t);
    // Enabled and selectable but not editable, so nothing can be typed into the preview.
    cella->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (t.size() > 40)
        cella->setToolTip(intero);
    return cella;
}

// Writes one reader's report as a line: the reason gets a capital first letter, a nonzero foglio
// adds the sheet's name, and a riga of 0 means no line number; riga 12 with reason "manca la
// domanda" gives "Riga 12: Manca la domanda".
QString Riga(const importa::Segnalazione& s)
{
    QString motivo = DaUtf8(s.motivo);
    if (!motivo.isEmpty())
        motivo[0] = motivo[0].toUpper();
    if (s.foglio != 0)
        return s.riga == 0 ? QStringLiteral("Foglio \"%1\": %2").arg(DaUtf8(s.nomeFoglio), motivo)
                           : QStringLiteral("Foglio \"%1\", riga %2: %3").arg(DaUtf8(s.nomeFoglio)).arg(s.riga).arg(motivo);
    return s.riga == 0 ? motivo : QStringLiteral("Riga %1: %2").arg(s.riga).arg(motivo);
}

// A count with its noun in the right number: with "riga errata" and "righe errate", 1 gives "1
// riga errata" and 3 gives "3 righe errate"; zero takes the plural.
QString Numero(int n, const char* uno, const char* molti)
{
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? uno : molti);
}

} // namespace

frmAnteprimaImport::frmAnteprimaImport(const std::string& sorgente, QWidget* parent)
    : QDialog(parent)
    , sorgente_(sorgente)
{
    setObjectName(QStringLiteral("frmAnteprimaImport"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setWindowTitle(QStringLiteral("Importa banca - anteprima"));
    resize(Twips(14400), Twips(9600));

    lblFile = new QLabel(this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setTextFormat(Qt::PlainText);
    // The label shows only the file name; the tooltip holds the full path.
    lblFile->setText(QStringLiteral("File: ") + DaUtf8(std::filesystem::path(sorgente).filename().string()));
    lblFile->setToolTip(DaUtf8(sorgente));

    cboFormato = new QComboBox(this);
    cboFormato->setObjectName(QStringLiteral("cboFormato"));
    for (const auto& voce : kFormati)
        cboFormato->addItem(QString::fromUtf8(voce.nome), static_cast<int>(voce.formato));
    // Each user choice of format runs a new preview; MostraFormato() blocks this signal while it
    // selects the format the preview used.
    connect(cboFormato, &QComboBox::currentIndexChanged, this, &frmAnteprimaImport::FormatoScelto);
    auto* etichettaFormato = new QLabel(QStringLiteral("&Formato:"), this);
    etichettaFormato->setBuddy(cboFormato);

    lblDettagli = new QLabel(this);
    lblDettagli->setObjectName(QStringLiteral("lblDettagli"));

    lblColonne = new QLabel(QStringLiteral("Che cosa contiene ogni colonna (si può cambiare):"), this);
    tblColonne = new QTableWidget(this);
    tblColonne->setObjectName(QStringLiteral("tblColonne"));
    tblColonne->setSelectionMode(QAbstractItemView::NoSelection);
    tblColonne->setFocusPolicy(Qt::NoFocus);
    tblColonne->horizontalHeader()->setDefaultSectionSize(Twips(2250));
    tblColonne->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tblColonne->setWordWrap(false);
    // No vertical scroll bar is needed, because MostraColonne() fixes the table's height to hold
    // every row.
    tblColonne->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    lblQuesiti = new QLabel(QStringLiteral("I primi quesiti come saranno importati:"), this);
    tblAnteprima = new QTableWidget(this);
    tblAnteprima->setObjectName(QStringLiteral("tblAnteprima"));
    tblAnteprima->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblAnteprima->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblAnteprima->verticalHeader()->hide();
    tblAnteprima->setWordWrap(false);

    lblConteggi = new QLabel(this);
    lblConteggi->setObjectName(QStringLiteral("lblConteggi"));
    QFont grassetto = lblConteggi->font();
    grassetto.setBold(true);
    lblConteggi->setFont(grassetto);
    lstMotivi = new QListWidget(this);
    lstMotivi->setObjectName(QStringLiteral("lstMotivi"));
    lstMotivi->setMaximumHeight(Twips(1500));

    chkSoloCorrette = new QCheckBox(QStringLiteral("Importa solo le righe &corrette"), this);
    chkSoloCorrette->setObjectName(QStringLiteral("chkSoloCorrette"));
    // Toggling only re-evaluates the Importa button; the preview is not run again.
    connect(chkSoloCorrette, &QCheckBox::toggled, this, &frmAnteprimaImport::AbilitaImporta);

    cmdImporta = new QPushButton(QStringLiteral("&Importa..."), this);
    cmdImporta->setObjectName(QStringLiteral("cmdImporta"));
    cmdImporta->setDefault(true);
    InvioPremeIlPulsante(cmdImporta);
    // Importa only accepts the dialog; this class imports nothing itself.
    connect(cmdImporta, &QPushButton::clicked, this, &QDialog::accept);
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setAutoDefault(false);
    InvioPremeIlPulsante(cmdAnnulla);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    auto* riga = new QHBoxLayout;
    riga->addWidget(etichettaFormato);
    riga->addWidget(cboFormato);
    riga->addSpacing(Twips(300));
    riga->addWidget(lblDettagli, 1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(chkSoloCorrette);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdImporta);
    pulsanti->addWidget(cmdAnnulla);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(lblFile);
    colonna->addLayout(riga);
    colonna->addSpacing(Twips(90));
    colonna->addWidget(lblColonne);
    colonna->addWidget(tblColonne);
    colonna->addWidget(lblQuesiti);
    colonna->addWidget(tblAnteprima, 5);
    colonna->addWidget(lblConteggi);
    colonna->addWidget(lstMotivi, 1);
    colonna->addLayout(pulsanti);

    Aggiorna();
    // With an importable preview, focus starts on Importa; otherwise it starts on the format
    // choice, the first thing the user may need to change.
    cmdImporta->isEnabled() ? cmdImporta->setFocus() : cboFormato->setFocus();
}

// Wrong rows are dropped only when there are some and the box is checked; a check left from an
// earlier preview that now has no wrong rows drops nothing.
importa::Opzioni frmAnteprimaImport::Opzioni() const
{
    importa::Opzioni opzioni = opzioni_;
    opzioni.scartaErrate = anteprima_.errate > 0 && chkSoloCorrette->isChecked();
    return opzioni;
}

// MostraConteggi() comes last because it ends by re-evaluating the Importa button, which depends
// on colonneIncomplete_ and on the check box that MostraConteggi() may have just reset.
void frmAnteprimaImport::Aggiorna()
{
    memoriaEsaurita_ = false;
    try {
        // The busy pointer lasts only for this block: attesa's destructor puts the old pointer
        // back when the preview returns or throws.
        cMousePointer attesa;
        attesa.SetWait();
        anteprima_ = importa::PreparaAnteprima(sorgente_, opzioni_);
    } catch (const std::bad_alloc&) {
        memoriaEsaurita_ = true;
        // An empty preview that keeps the chosen format and carries an error, so the views show
        // nothing to import and Importa stays disabled.
        anteprima_ = importa::Anteprima {};
        anteprima_.formato = opzioni_.formato;
        anteprima_.errore = "memoria insufficiente per leggere il file";
    }
    // A fresh preview replaces any half-made column choice.
    colonneIncomplete_ = false;
    MostraFormato();
    MostraColonne();
    MostraQuesiti();
    MostraConteggi();
}

void frmAnteprimaImport::MostraFormato()
{
    // Without the blocker, setCurrentIndex() below would call FormatoScelto() and start another
    // preview from inside this one.
    const QSignalBlocker blocco(cboFormato);
    for (int k = 0; k < cboFormato->count(); ++k) {
        const auto formato = static_cast<Formato>(cboFormato->itemData(k).toInt());
        // Each label is rebuilt from kFormati, so a " - riconosciuto" mark added for an earlier
        // preview does not pile up or stay on another format.
        QString nome = QString::fromUtf8(kFormati[k].nome);
        if (formato == anteprima_.riconosciuto)
            nome += QStringLiteral(" - riconosciuto");
        cboFormato->setItemText(k, nome);
        // If the preview's format matches no item, the current selection stays as it was.
        if (formato == anteprima_.formato)
            cboFormato->setCurrentIndex(k);
    }
    QStringList dettagli;
    // The separator applies only to CSV; the encoding is shown whenever the reader reported one.
    if (anteprima_.formato == Formato::Csv)
        dettagli << QStringLiteral("Separatore: ") + NomeSeparatore(anteprima_.separatore);
    if (!anteprima_.codifica.empty())
        dettagli << QStringLiteral("Codifica: ") + DaUtf8(anteprima_.codifica);
    lblDettagli->setText(dettagli.join(QStringLiteral("      ")));
}

void frmAnteprimaImport::MostraColonne()
{
    // Roles can be chosen only for CSV and XLSX; for other formats the table is emptied and
    // hidden.
    const bool tabella = anteprima_.formato == Formato::Csv || anteprima_.formato == Formato::Xlsx;
    lblColonne->setVisible(tabella);
    tblColonne->setVisible(tabella);
    // The view would only schedule the old choices for deletion; they go now,
    // so that no two share a name.
    std::vector<QPointer<QWidget>> vecchie;
    // The old combo boxes are collected before clear() and deleted right after it. A QPointer
    // reads null if its widget is already gone, and deleting null does nothing.
    for (int k = 0; k < tblColonne->columnCount(); ++k)
        vecchie.emplace_back(tblColonne->cellWidget(0, k));
    tblColonne->clear();
    tblColonne->setRowCount(0);
    tblColonne->setColumnCount(0);
    for (const auto& w : vecchie)
        delete w.data();
    if (!tabella)
        return;
    const auto& colonne = anteprima_.colonne;
    const int larghezza = static_cast<int>(colonne.size());
    tblColonne->setColumnCount(larghezza);
    // One row for the role choices, then one row per example.
    tblColonne->setRowCount(1 + static_cast<int>(anteprima_.esempi.size()));
    QStringList titoli;
    for (int k = 0; k < larghezza; ++k) {
        // The header is read at every column index, so the preview must give one header name per
        // column; an empty name shows as "Colonna 1", "Colonna 2" and so on, counting from one.
        const std::string& nome = anteprima_.intestazione[static_cast<size_t>(k)];
        titoli << (nome.empty() ? QStringLiteral("Colonna %1").arg(k + 1) : DaUtf8(nome).simplified());
    }
    tblColonne->setHorizontalHeaderLabels(titoli);
    QStringList righe { QStringLiteral("Contiene") };
    for (size_t r = 0; r < anteprima_.esempi.size(); ++r)
        righe << QStringLiteral("Esempio %1").arg(r + 1);
    tblColonne->setVerticalHeaderLabels(righe);
    for (int k = 0; k < larghezza; ++k) {
        auto* scelta = new QComboBox(tblColonne);
        scelta->setObjectName(QStringLiteral("cboColonna%1").arg(k + 1));
        for (const auto& nome : importa::NomiColonne())
            scelta->addItem(NomeRuolo(nome), DaUtf8(nome));
        // findData() gives -1 for a role the list lacks; std::max turns that into index 0 rather
        // than no selection.
        scelta->setCurrentIndex(std::max(0, scelta->findData(DaUtf8(colonne[static_cast<size_t>(k)]))));
        // Queued: the new preview replaces this very combo box.
        connect(
            scelta, &QComboBox::currentIndexChanged, this, [this, k] { ColonnaScelta(k); }, Qt::QueuedConnection);
        tblColonne->setCellWidget(0, k, scelta);
        for (size_t r = 0; r < anteprima_.esempi.size(); ++r) {
            const auto& celle = anteprima_.esempi[r];
            // Example rows shorter than the header get empty cells for the missing columns.
            tblColonne->setItem(static_cast<int>(r) + 1, k,
                Cella(static_cast<size_t>(k) < celle.size() ? celle[static_cast<size_t>(k)] : std::string()));
        }
    }
    // Tall enough for the choices and every example row, which are few.
    int altezza = tblColonne->horizontalHeader()->sizeHint().height() + 2 * tblColonne->frameWidth()
        + tblColonne->horizontalScrollBar()->sizeHint().height();
    for (int r = 0; r < tblColonne->rowCount(); ++r)
        altezza += tblColonne->rowHeight(r);
    // The horizontal scroll bar's height is counted too, so a visible scroll bar does not cover
    // the last example row.
    tblColonne->setFixedHeight(altezza);
}

void frmAnteprimaImport::MostraQuesiti()
{
    // The number of answer columns is the largest answer count among the rows, at least 2 and at
    // most 5: counts of 3, 4 and 6 take it from 2 to 3, to 4, then to 5. Answers after the fifth
    // are not shown. The bounds passed to clamp stay ordered, since risposte never passes 5.
    size_t risposte = 2;
    for (const auto& r : anteprima_.righe)
        risposte = std::clamp(r.quesito.risposte.size(), risposte, size_t { 5 });
    // Columns are Riga, N., Argomento, Domanda, one per answer, Esatta and Esito; with four
    // answers that makes ten columns, and the last is always Esito.
    QStringList titoli { QStringLiteral("Riga"), QStringLiteral("N."), QStringLiteral("Argomento"),
        QStringLiteral("Domanda") };
    for (size_t k = 0; k < risposte; ++k)
        titoli << QString(QChar('A' + static_cast<int>(k)));
    titoli << QStringLiteral("Esatta") << QStringLiteral("Esito");
    tblAnteprima->clear();
    tblAnteprima->setColumnCount(static_cast<int>(titoli.size()));
    tblAnteprima->setHorizontalHeaderLabels(titoli);
    tblAnteprima->setRowCount(static_cast<int>(anteprima_.righe.size()));
    const QColor errata(255, 226, 222);
    for (int r = 0; r < tblAnteprima->rowCount(); ++r) {
        const auto& riga = anteprima_.righe[static_cast<size_t>(r)];
        const auto& q = riga.quesito;
        int c = 0;
        // The source line number; on a spreadsheet, the tooltip names the sheet.
        auto* numeroRiga = Cella(std::to_string(q.riga));
        if (q.foglio != 0)
            numeroRiga->setToolTip(QStringLiteral("Foglio \"%1\"").arg(DaUtf8(q.nomeFoglio)));
        tblAnteprima->setItem(r, c++, numeroRiga);
        tblAnteprima->setItem(r, c++, Cella(q.numero));
        // A question with no topic shows "Generale".
        tblAnteprima->setItem(r, c++, Cella(q.argomento.empty() ? std::string("Generale") : q.argomento));
        tblAnteprima->setItem(r, c++, Cella(q.domanda));
        for (size_t k = 0; k < risposte; ++k)
            tblAnteprima->setItem(r, c++, Cella(k < q.risposte.size() ? q.risposte[k] : std::string()));
        // The readers give the right answer as its position; the user reads a letter.
        const bool posizione = q.corretta.size() == 1 && q.corretta[0] >= '1' && q.corretta[0] <= '5';
        // A position of "3" becomes 'A' + '3' - '1' = 'C'. Any other value, such as a letter or
        // several characters, is shown as the reader gave it.
        tblAnteprima->setItem(
            r, c++, Cella(posizione ? std::string(1, static_cast<char>('A' + q.corretta[0] - '1')) : q.corretta));
        auto* esito = Cella(riga.motivo.empty() ? std::string("da importare") : riga.motivo);
        // Unlike in Cella(), the tooltip is set even for short reasons; it holds the shown text,
        // cut at 500 characters.
        esito->setToolTip(esito->text());
        tblAnteprima->setItem(r, c++, esito);
        // A row with a reason is tinted across all c of its cells, so a wrong row stands out
        // whole.
        if (!riga.motivo.empty())
            for (int k = 0; k < c; ++k)
                tblAnteprima->item(r, k)->setBackground(errata);
    }
    // Stretching is set again after the sizes, or the last column keeps its content's width.
    tblAnteprima->horizontalHeader()->setStretchLastSection(false);
    tblAnteprima->resizeColumnsToContents();
    // Columns from Argomento to Esatta are capped: Domanda, at index 3, at Twips(4500) and the
    // others at Twips(2250). Riga and N. keep their content's width, and Esito stretches.
    for (int k = 2; k < tblAnteprima->columnCount() - 1; ++k)
        tblAnteprima->setColumnWidth(k, std::min(tblAnteprima->columnWidth(k), Twips(k == 3 ? 4500 : 2250)));
    tblAnteprima->horizontalHeader()->setStretchLastSection(true);
}

void frmAnteprimaImport::MostraConteggi()
{
    lstMotivi->clear();
    const bool tabella = anteprima_.formato == Formato::Csv || anteprima_.formato == Formato::Xlsx;
    // Only one message shows, in this order: a reader error, an incomplete column choice, an
    // unrecognised header, then the counts. The reasons list is filled only in the last case, so
    // it stays hidden in the others.
    if (!anteprima_.errore.empty()) {
        lblConteggi->setText(Riga({ 0, anteprima_.errore }) + '.');
    } else if (colonneIncomplete_) {
        lblConteggi->setText(QStringLiteral("Indicare quale colonna contiene la domanda e almeno due risposte."));
    } else if (anteprima_.bloccante && tabella && anteprima_.rigaIntestazione == 0 && opzioni_.colonne.empty()) {
        lblConteggi->setText(
            QStringLiteral("Intestazione non riconosciuta: indicare qui sopra che cosa contiene ogni colonna."));
    } else {
        QStringList parti;
        parti << (anteprima_.bloccante ? QStringLiteral("Nessun quesito da importare")
                                       : Numero(anteprima_.corrette, "quesito da importare", "quesiti da importare"));
        if (anteprima_.errate > 0)
            parti << Numero(anteprima_.errate, "riga errata", "righe errate");
        if (anteprima_.saltate > 0)
            parti << Numero(anteprima_.saltate, "quesito di altro tipo saltato", "quesiti di altro tipo saltati");
        QString testo = parti.join(QStringLiteral(", ")) + '.';
        if (anteprima_.correttaSempreA && !anteprima_.bloccante)
            testo += QStringLiteral(" Senza colonna della risposta esatta: è sempre la A.");
        lblConteggi->setText(testo);
        // Errors and warnings are merged and ordered by importa::PrimaDi; the stable sort keeps an
        // error ahead of a warning that PrimaDi ranks equal to it.
        std::vector<importa::Segnalazione> motivi = anteprima_.errori;
        motivi.insert(motivi.end(), anteprima_.avvisi.begin(), anteprima_.avvisi.end());
        std::stable_sort(motivi.begin(), motivi.end(), importa::PrimaDi);
        for (const auto& s : motivi)
            if (s.riga != 0 || s.motivo != "nessun quesito da importare") // the counts say so already
                lstMotivi->addItem(Riga(s));
    }
    lstMotivi->setVisible(lstMotivi->count() > 0);
    // The "only correct rows" choice is offered only when both correct and wrong rows exist. When
    // hidden it is unchecked, so neither Opzioni() nor AbilitaImporta() sees a leftover check.
    const bool scelta = !anteprima_.bloccante && anteprima_.errate > 0 && anteprima_.corrette > 0;
    chkSoloCorrette->setVisible(scelta);
    if (!scelta)
        chkSoloCorrette->setChecked(false);
    AbilitaImporta();
}

void frmAnteprimaImport::AbilitaImporta()
{
    // Importing needs no error, complete columns, nothing blocking, at least one correct question,
    // and either no wrong rows or the choice to drop them. With 40 correct and 3 wrong rows,
    // Importa is enabled only once the box is checked.
    cmdImporta->setEnabled(anteprima_.errore.empty() && !colonneIncomplete_ && !anteprima_.bloccante
        && anteprima_.corrette > 0 && (anteprima_.errate == 0 || chkSoloCorrette->isChecked()));
}

void frmAnteprimaImport::FormatoScelto()
{
    // The format is read from the item's data, not its label, which MostraFormato() rewrites.
    opzioni_.formato = static_cast<Formato>(cboFormato->currentData().toInt());
    // Columns belong to the table the old format found.
    opzioni_.colonne.clear();
    Aggiorna();
}

void frmAnteprimaImport::ColonnaScelta(int colonna)
{
    std::vector<std::string> nomi;
    for (int k = 0; k < tblColonne->columnCount(); ++k) {
        // Every cell widget in row 0 is one of the combo boxes MostraColonne() placed there.
        auto* scelta = qobject_cast<QComboBox*>(tblColonne->cellWidget(0, k));
        nomi.push_back(AUtf8(scelta->currentData().toString()));
    }
    // A role goes to one column: the one just chosen takes it from the others.
    const std::string scelto = nomi[static_cast<size_t>(colonna)];
    for (size_t k = 0; k < nomi.size(); ++k)
        if (static_cast<int>(k) != colonna && scelto != "-" && nomi[k] == scelto)
            nomi[k] = "-";
    // Stored even when incomplete, so the next preview starts from the user's choices.
    opzioni_.colonne = nomi;
    const auto domanda = std::count(nomi.begin(), nomi.end(), "domanda");
    const auto risposte = std::count_if(
        nomi.begin(), nomi.end(), [](const std::string& n) { return n.size() == 1 && n[0] >= 'a' && n[0] <= 'e'; });
    if (domanda == 0 || risposte < 2) {
        // The reader would refuse such columns; the user is still choosing.
        anteprima_.colonne = nomi;
        // The flag keeps Importa disabled and makes MostraConteggi() ask for the missing roles;
        // the next Aggiorna() clears it.
        colonneIncomplete_ = true;
        for (int k = 0; k < tblColonne->columnCount(); ++k) {
            auto* scelta = qobject_cast<QComboBox*>(tblColonne->cellWidget(0, k));
            // Blocked so that showing a role taken from a column does not queue another
            // ColonnaScelta().
            const QSignalBlocker blocco(scelta);
            scelta->setCurrentIndex(std::max(0, scelta->findData(DaUtf8(nomi[static_cast<size_t>(k)]))));
        }
        // The old questions were read with other columns, so they are removed rather than shown
        // beside these choices.
        tblAnteprima->setRowCount(0);
        MostraConteggi();
        return;
    }
    Aggiorna();
}
