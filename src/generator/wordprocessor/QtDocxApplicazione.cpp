/*
 * Collects the documents created through DocumentsAdd. When made visible, it writes each new one
 * as a .docx or PDF file and may open it. Scrivi builds the file in memory, then tries the
 * candidate folders from Cartelle in order until one accepts it.
 */
#include "generator/wordprocessor/QtDocxApplicazione.h"

#include "generator/wordprocessor/QtDocxScrittore.h"
#include "generator/wordprocessor/QtPdfScrittore.h"
#include "platform/Piattaforma.h"
#include "platform/QtTesto.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

namespace {

// Where new documents go: the given folder, else the user's documents folder,
// made when missing, else the home folder.
QStringList Cartelle(const std::string& cartella)
{
    // A given folder is the only candidate; there is no fallback from it.
    if (!cartella.empty())
        return { DaUtf8(cartella) };
    QStringList cartelle;
    const QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documenti.isEmpty() && QDir().mkpath(documenti))
        cartelle << documenti;
    // The home folder is skipped when it is also the documents folder, so it is not tried twice.
    if (!cartelle.contains(QDir::homePath()))
        cartelle << QDir::homePath();
    return cartelle;
}

} // namespace

QtDocxApplicazione::QtDocxApplicazione(std::string cartellaDocumenti, TipoDocumento tipo, bool apri)
    : cartella_(std::move(cartellaDocumenti))
    , tipo_(tipo)
    , apri_(apri)
{
}

QtDocxApplicazione::~QtDocxApplicazione() = default;

Esito QtDocxApplicazione::DocumentsAdd(IWordDocument*& documento)
{
    documenti_.push_back(std::make_unique<QtDocxDocumento>(selezione_));
    documento = documenti_.back().get();
    return Esito::Ok();
}

Esito QtDocxApplicazione::Scrivi(QtDocxDocumento& documento)
{
    QByteArray pacchetto;
    const Esito fatto = tipo_ == TipoDocumento::Pdf ? PacchettoPdf(documento.Modello(), pacchetto)
                                                    : PacchettoDocx(documento.Modello(), pacchetto);
    if (!fatto)
        return fatto;
    // The name comes from the current date and time to the minute; ScriviFileNuovo receives the
    // folder, the name and the extension.
    const QString nome
        = QStringLiteral("Test Tessalio ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm"));
    Esito esito = Esito::Fallito("nessuna cartella dove scrivere il documento");
    for (const QString& cartella : Cartelle(cartella_)) {
        QString percorso;
        esito = ScriviFileNuovo(cartella, nome, pacchetto, percorso, QString::fromLatin1(EstensioneDocumento(tipo_)));
        // The first folder that accepts the file wins, and its path is recorded. If none does, the
        // last folder's failure is returned.
        if (esito) {
            documento.ImpostaPercorso(AUtf8(percorso));
            break;
        }
    }
    return esito;
}

EsitoVisible QtDocxApplicazione::SetVisible(bool visibile)
{
    if (!visibile)
        return { Esito::Ok(), false };
    // Documents shown before stay as they are; each new one gets its file.
    std::vector<QtDocxDocumento*> nuovi;
    for (const auto& documento : documenti_) {
        // A document that already has a full name was written before, so it is skipped.
        if (!documento->FullName().empty())
            continue;
        if (auto esito = Scrivi(*documento); !esito)
            return { esito, false };
        nuovi.push_back(documento.get());
    }
    // Without apri_, the files are written but none is opened.
    if (!apri_)
        return { Esito::Ok(), false };
    for (auto* documento : nuovi)
        if (!piattaforma::DocumentOpener().Apri(documento->FullName()))
            return { Esito::Fallito("nessuna applicazione ha aperto il documento " + documento->FullName()), true };
    return { Esito::Ok(), false };
}
