#include "Concorsi.h"

#include "model/Numeri.h"
#include "platform/cFileSystem.h"
#include "quiz/cRegoleProva.h"
#include "trainer/ModTessalio.h"
#include "trainer/cCatalogoConcorsi.h"

#include <ostream>

namespace banca {

namespace {

void Avvisi(const cCatalogoConcorsi& catalogo, std::ostream& errori)
{
    for (const auto& problema : catalogo.Problemi())
        errori << "attenzione: " << problema << "\n";
}

int Add(const std::vector<std::string>& a, std::ostream& uscita, std::ostream& errori)
{
    if (a.size() < 2)
        return -1;
    cVoceCatalogo voce;
    bool conCodice = false;
    bool conDescrizione = false;
    for (size_t i = 2; i < a.size(); i += 2) {
        if (i + 1 >= a.size())
            return -1;
        const std::string& valore = a[i + 1];
        if (a[i] == "--code") {
            voce.Codice = valore;
            conCodice = true;
        } else if (a[i] == "--description") {
            voce.Descrizione = valore;
            conDescrizione = true;
        } else if (a[i] == "--exam-questions" || a[i] == "--exam-minutes") {
            const auto n = LeggiIntero(valore);
            if (!n || valore.find('.') != std::string::npos) {
                errori << "tessalio-banca: " << a[i] << " vuole un numero intero, non \"" << valore << "\"\n";
                return 1;
            }
            (a[i] == "--exam-questions" ? voce.DomandeEsame : voce.MinutiEsame) = *n;
        } else if (a[i] == "--right" || a[i] == "--wrong" || a[i] == "--blank" || a[i] == "--pass") {
            const auto punti = LeggiPunti(valore);
            if (!punti || *punti < -cRegoleProva::kMassimoPunti || *punti > cRegoleProva::kMassimoPunti) {
                errori << "tessalio-banca: " << a[i] << " vuole un numero di punti (come 1, -0,33 o 0.5), non \""
                       << valore << "\"\n";
                return 1;
            }
            if (a[i] == "--pass")
                voce.Soglia = *punti;
            else
                (a[i] == "--right"          ? voce.PuntiEsatta
                        : a[i] == "--wrong" ? voce.PuntiErrata
                                            : voce.PuntiOmessa)
                    = *punti;
        } else {
            return -1;
        }
    }
    if (!conCodice || !conDescrizione)
        return -1;

    cCatalogoConcorsi catalogo;
    if (auto letto = catalogo.Carica(); !letto) {
        errori << "tessalio-banca: " << letto.Descrizione() << "\n";
        return 1;
    }
    Avvisi(catalogo, errori);
    const bool copiaGuasti = !catalogo.Problemi().empty();
    if (auto aggiunto = catalogo.Aggiungi(a[1], voce); !aggiunto) {
        errori << "tessalio-banca: " << aggiunto.Descrizione() << "\n";
        return 1;
    }
    if (copiaGuasti)
        errori << "attenzione: le righe tralasciate restano in " << catalogo.PercorsoCatalogo() << ".bak\n";
    const cVoceCatalogo* nuova = catalogo.Trova(voce.Codice);
    uscita << "aggiunto il concorso " << nuova->Codice << ": " << catalogo.PercorsoBanca(*nuova) << "\n";
    return 0;
}

int List(std::ostream& uscita, std::ostream& errori)
{
    cCatalogoConcorsi catalogo;
    if (auto letto = catalogo.Carica(); !letto)
        errori << "attenzione: " << letto.Descrizione() << "\n";
    Avvisi(catalogo, errori);
    InizializzaConcorsi();
    for (const auto& concorso : Concorsi) {
        const std::string percorso = FileSystem().PercorsoBanca(concorso.NomeFile);
        uscita << concorso.Codice << '\t' << concorso.Descrizione << '\t' << percorso;
        if (concorso.Utente) {
            uscita << "\tesame: " << concorso.DomandeEsame << " quesiti, " << concorso.DurataEsame << " minuti";
            if (!cFileSystem::Esiste(percorso))
                uscita << "\tbanca mancante";
        }
        uscita << '\n';
    }
    return 0;
}

int Remove(const std::string& codice, std::ostream& uscita, std::ostream& errori)
{
    cCatalogoConcorsi catalogo;
    if (auto letto = catalogo.Carica(); !letto) {
        errori << "tessalio-banca: " << letto.Descrizione() << "\n";
        return 1;
    }
    Avvisi(catalogo, errori);
    const cVoceCatalogo* voce = catalogo.Trova(codice);
    const std::string nome = voce ? voce->Codice : codice;
    if (auto rimosso = catalogo.Rimuovi(codice); !rimosso) {
        errori << "tessalio-banca: " << rimosso.Descrizione() << "\n";
        return 1;
    }
    uscita << "rimosso il concorso " << nome << " (statistiche e log restano in " << catalogo.Cartella() << ")\n";
    return 0;
}

} // namespace

int Catalogo(const std::vector<std::string>& a, std::ostream& uscita, std::ostream& errori)
{
    if (a.empty())
        return -1;
    if (a[0] == "add")
        return Add(a, uscita, errori);
    if (a[0] == "list" && a.size() == 1)
        return List(uscita, errori);
    if (a[0] == "remove" && a.size() == 2)
        return Remove(a[1], uscita, errori);
    return -1;
}

} // namespace banca
