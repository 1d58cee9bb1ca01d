#include "trainer/ModTessalio.h"

#include "model/AccodaRiga.h"
#include "platform/cFileSystem.h"
#include "trainer/cCatalogoConcorsi.h"

#include <algorithm>

cTestCorrente TestCorrente;
std::vector<cConcorso> Concorsi;
std::vector<cSetEsame> ElencoSetEsame;
int32_t OreEsame = 0;
int32_t MinutiEsame = 0;

std::shared_ptr<cDocumento> Documento;
std::shared_ptr<cQuesiti> QuesitiTest;
std::shared_ptr<cRecordBase> StatisticheBase;

void InizializzaConcorsi()
{
    Concorsi.clear();
    RegistraConcorso("C1", "107 posti area C, posizione C1", "orvc1.dat", "", -1);
    RegistraConcorso("DIR", "6 dirigenti di II fascia", "orvdir.dat", "", -1);
    RegistraConcorso("ARC", "5 architetti", "orvarc.dat", "", -1);
    RegistraConcorsiUtente();
}

void RegistraConcorsiUtente()
{
    cCatalogoConcorsi catalogo;
    (void)catalogo.Carica(); // an unreadable catalogue leaves the built-in competitions alone
    for (const auto& voce : catalogo.Voci()) {
        const bool presente = std::any_of(
            Concorsi.begin(), Concorsi.end(), [&](const cConcorso& c) { return c.Codice == voce.Codice; });
        if (presente)
            continue;
        RegistraConcorso(voce.Codice, voce.Descrizione, catalogo.PercorsoBanca(voce), "", -1);
        Concorsi.back().Utente = true;
        ImpostaRegoleUtente(Concorsi.back(), voce);
    }
}

void ImpostaRegoleUtente(cConcorso& concorso, const cVoceCatalogo& voce)
{
    concorso.DomandeEsame = voce.DomandeEsame;
    concorso.DurataEsame = voce.MinutiEsame;
    concorso.PuntiEsatta = voce.PuntiEsatta;
    concorso.PuntiErrata = voce.PuntiErrata;
    concorso.PuntiOmessa = voce.PuntiOmessa;
    concorso.Soglia = voce.Soglia;
    concorso.DataEsame = voce.DataEsame;
    concorso.DataEsameIllegibile = voce.DataEsameIllegibile;
}

void RegistraConcorso(const std::string& codice, const std::string& descrizione, const std::string& nomeFile,
    const std::string& url, int32_t dimensione)
{
    cConcorso concorso;
    concorso.Codice = codice;
    concorso.Descrizione = descrizione;
    concorso.NomeFile = nomeFile;
    concorso.URL = url;
    concorso.Dimensione = dimensione;
    Concorsi.push_back(std::move(concorso));
}

void SvuotaSetEsame()
{
    ElencoSetEsame.clear();
    OreEsame = 0;
    MinutiEsame = 0;
}

void AggiungiSetEsame(int32_t idArgomento, int32_t difficolta, int32_t numeroDomande)
{
    cSetEsame set;
    set.IDArgomento = idArgomento;
    set.Difficolta = difficolta;
    set.NumeroDomande = numeroDomande;
    ElencoSetEsame.push_back(set);
}

void ImpostaDurataEsame(int32_t ore, int32_t minuti)
{
    OreEsame = ore;
    MinutiEsame = minuti;
}

void CaricaSetEsame()
{
    // This edition's simulated exam: one hour, 100 questions from the whole bank;
    // a user's competition brings its own.
    cConcorso esame;
    for (const auto& concorso : Concorsi)
        if (!TestCorrente.FileConcorso.empty() && concorso.NomeFile == TestCorrente.FileConcorso) {
            esame = concorso;
            break;
        }
    ImpostaDurataEsame(esame.DurataEsame / 60, esame.DurataEsame % 60);
    AggiungiSetEsame(0, 0, esame.DomandeEsame);
}

void RilasciaTest()
{
    QuesitiTest.reset();
    Documento.reset();
    StatisticheBase.reset(); // the last holder closes the statistics file
}

void ScriviLog(const std::string& riga)
{
    // The log is a convenience: a line that cannot be written is lost without a
    // word, and with no folder for the user's files (said once when the
    // statistics found none) there is no log at all.
    (void)AccodaRiga(FileSystem().PercorsoLog(TestCorrente.FileBanca), riga);
}
