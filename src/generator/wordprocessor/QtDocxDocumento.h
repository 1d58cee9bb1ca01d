#pragma once

#include "generator/IWordDocument.h"
#include "generator/wordprocessor/QtDocxModello.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QtDocxSelezione;

// A document of our own word processor: the object model the builder drives,
// over the in-memory document that the writer turns into a .docx file.
// Character positions count as the word processor's do: every paragraph its
// text and its mark, every cell its text and its end mark, every row its end.
class QtDocxDocumento : public IWordDocument {
public:
    explicit QtDocxDocumento(QtDocxSelezione& selezione);
    ~QtDocxDocumento() override;

    std::unique_ptr<IWordRange> Range() override;
    Esito Range(int32_t inizio, int32_t fine, std::unique_ptr<IWordRange>& range) override;
    Esito StylesAdd(const std::string& nome, std::unique_ptr<IWordStyle>& stile) override;
    IWordPageSetup& PageSetup() override;
    Esito SetBuiltInDocumentProperty(const std::string& nome, const std::string& valore) override;
    Esito SetShowGrammaticalErrors(bool mostra) override;
    Esito SetShowSpellingErrors(bool mostra) override;
    Esito SetFooterPageNumbers(const std::string& prima, const std::string& tra) override;
    Esito SetAttachedTemplateSaved(bool salvato) override;
    std::string FullName() const override { return percorso_; }

    const docx::Documento& Modello() const { return modello_; }
    docx::Documento& Modello() { return modello_; }
    void ImpostaPercorso(const std::string& percorso) { percorso_ = percorso; }
    QtDocxSelezione& Selezione() { return selezione_; }

    // What the handles of ranges and paragraphs do on the model.
    int32_t Fine() const { return fine_; }
    // A new paragraph after the one that ends at or holds position `dopo - 1`
    // (at the end when `dopo` is the end): its position in the blocks.
    Esito NuovoParagrafo(int32_t dopo, size_t& indice);
    // The paragraph at that position in the blocks; nullptr when a table has
    // taken its place since.
    docx::Paragrafo* Paragrafo(size_t indice);
    // A paragraph grew by `caratteri`.
    void Cresciuto(int32_t caratteri) { fine_ += caratteri; }
    // The paragraphs between two positions become a table; nullptr when the
    // span holds none.
    Esito Converti(
        int32_t inizio, int32_t fine, const std::string& separatore, std::shared_ptr<docx::Tabella>& tabella);
    // The paragraphs outside tables that the span touches.
    std::vector<docx::Paragrafo*> ParagrafiTra(int32_t inizio, int32_t fine);

private:
    void RicalcolaFine();

    docx::Documento modello_;
    QtDocxSelezione& selezione_;
    std::unique_ptr<IWordPageSetup> pagina_;
    int32_t fine_ = 0;
    bool paragrafoInizialeLibero_ = true;
    std::string percorso_;
};
