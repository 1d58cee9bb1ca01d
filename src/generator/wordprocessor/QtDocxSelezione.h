#pragma once

#include "generator/IWordSelection.h"
#include "generator/wordprocessor/QtDocxModello.h"

#include <cstdint>
#include <memory>
#include <string>

class QtDocxDocumento;

// What was last selected in our own word processor: a row or a column of a
// table, or a span of a document.
class QtDocxSelezione : public IWordSelection {
public:
    // A row (riga > 0) or a column (colonna > 0) of `tabella`.
    void SelezionaTabella(
        QtDocxDocumento& documento, std::shared_ptr<docx::Tabella> tabella, int32_t riga, int32_t colonna);
    void SelezionaSpan(QtDocxDocumento& documento, int32_t inizio, int32_t fine);

    Esito SetStyle(const std::string& nomeStile) override;
    Esito SetAlignment(int32_t allineamento) override;

private:
    template <class F> Esito PerParagrafi(F&& f);

    QtDocxDocumento* documento_ = nullptr;
    std::shared_ptr<docx::Tabella> tabella_;
    int32_t riga_ = 0;
    int32_t colonna_ = 0;
    int32_t inizio_ = 0;
    int32_t fine_ = 0;
};
