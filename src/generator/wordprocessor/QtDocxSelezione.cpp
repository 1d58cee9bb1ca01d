/*
 * Remembers the last selection, a table row, a table column or a document span, and applies style
 * or alignment to each paragraph it covers through PerParagrafi. A Seleziona method must run
 * first, or every change fails.
 */
#include "generator/wordprocessor/QtDocxSelezione.h"

#include "generator/IWordCostanti.h"
#include "generator/wordprocessor/QtDocxDocumento.h"

// Leaves inizio_ and fine_ unchanged; they are read only while tabella_ is null.
void QtDocxSelezione::SelezionaTabella(
    QtDocxDocumento& documento, std::shared_ptr<docx::Tabella> tabella, int32_t riga, int32_t colonna)
{
    documento_ = &documento;
    tabella_ = std::move(tabella);
    riga_ = riga;
    colonna_ = colonna;
}

void QtDocxSelezione::SelezionaSpan(QtDocxDocumento& documento, int32_t inizio, int32_t fine)
{
    documento_ = &documento;
    // A null table makes PerParagrafi walk the span rather than the last table.
    tabella_ = nullptr;
    inizio_ = inizio;
    fine_ = fine;
}

template <class F> Esito QtDocxSelezione::PerParagrafi(F&& f)
{
    if (!documento_)
        return Esito::Fallito("non c'è nessuna selezione");
    if (!tabella_) {
        for (auto* p : documento_->ParagrafiTra(inizio_, fine_))
            f(*p);
        return Esito::Ok();
    }
    for (size_t r = 0; r < tabella_->righe.size(); ++r) {
        auto& riga = tabella_->righe[r];
        // riga_ is 1-based and takes precedence over colonna_: with riga_ 2, only row index 1 is
        // visited, every cell of it.
        if (riga_ > 0) {
            if (static_cast<int32_t>(r) + 1 != riga_)
                continue;
            for (auto& cella : riga)
                f(cella);
        } else if (colonna_ >= 1 && colonna_ <= static_cast<int32_t>(riga.size())) {
            // A row too short for colonna_ is skipped. If neither index is valid, nothing changes,
            // yet Ok is returned.
            f(riga[static_cast<size_t>(colonna_ - 1)]);
        }
    }
    return Esito::Ok();
}

Esito QtDocxSelezione::SetStyle(const std::string& nomeStile)
{
    if (!documento_)
        return Esito::Fallito("non c'è nessuna selezione");
    // The name is resolved before any paragraph is touched, so an unknown style changes nothing.
    const int32_t stile = documento_->Modello().IndiceStile(nomeStile);
    if (stile < 0)
        return Esito::Fallito("lo stile \"" + nomeStile + "\" non esiste");
    return PerParagrafi([stile](docx::Paragrafo& p) { p.stile = stile; });
}

Esito QtDocxSelezione::SetAlignment(int32_t allineamento)
{
    // Checked before the selection, so a bad value fails even with nothing selected.
    if (allineamento < word::wdAlignParagraphLeft || allineamento > word::wdAlignParagraphJustify)
        return Esito::Fallito("allineamento non valido: " + std::to_string(allineamento));
    return PerParagrafi([allineamento](docx::Paragrafo& p) { p.allineamento = allineamento; });
}
