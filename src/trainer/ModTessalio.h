#pragma once

#include "model/cDocumento.h"
#include "model/cQuesiti.h"
#include "model/cSetEsame.h"
#include "stats/cRecordBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct cVoceCatalogo;

// The trainer's shared state: the competition catalogue, the exam-simulation
// sets, the record of the current test and the objects of the test being taken.

class cConcorso {
public:
    std::string Codice;      // shown in the list and kept in the settings
    std::string Descrizione; // shown in the list and in captions (UTF-8)
    std::string NomeFile;    // bank file name, in the program folder; a user's bank: its whole path
    std::string URL;         // carried, never read
    int32_t Dimensione = -1; // carried, never read
    bool Utente = false;        // one of the user's own competitions
    int32_t DomandeEsame = 100; // the simulated exam: questions from the whole bank
    int32_t DurataEsame = 60;   // and its time limit in minutes (0: none)
    // A user's competition: its scoring from the catalogue (ten-thousandths of a
    // point); the built-in ones keep theirs in the settings (see RegoleConcorso).
    int64_t PuntiEsatta = 10000;
    int64_t PuntiErrata = 0;
    int64_t PuntiOmessa = 0;
    std::optional<int64_t> Soglia;
    std::optional<int32_t> DataEsame; // a user's competition: from the catalogue
    std::string DataEsameIllegibile; // and its text there when it does not read
};

class cTestCorrente {
public:
    std::string DescrizioneConcorso; // UTF-8, caption text
    std::string FileConcorso;
    std::string FileBanca;
    int32_t IndiceArgomento = 0; // 0 = all topics, k = k-th topic, -1 = none selected
    std::string NomeArgomento;   // UTF-8 text of the selected topic row
    int32_t Ore = 0;
    int32_t Minuti = 0;
    bool RegistraErrate = false;
    bool NonMescolare = false;
    int32_t NumeroQuesiti = 0; // 0 = all
    int32_t NumeroIniziale = 0;
    int32_t Ordine = 0;         // 0..5, -1 = none selected
    int32_t QuesitoRipresa = 0; // -1 for a new test; resumed: saved position - 1
    int32_t RisposteEsatte = 0;
    bool StampaRichiesta = false;
};

// The edition banner added to every competition description.
inline constexpr const char* kEdizione = "Concorsi ORV 2009";

extern cTestCorrente TestCorrente;
extern std::vector<cConcorso> Concorsi;
extern std::vector<cSetEsame> ElencoSetEsame;
extern int32_t OreEsame;
extern int32_t MinutiEsame;

// The objects of the current test: made by CostruisciTest, released by the quiz window.
extern std::shared_ptr<cDocumento> Documento;
extern std::shared_ptr<cQuesiti> QuesitiTest;
extern std::shared_ptr<cRecordBase> StatisticheBase;

// The three built-in competitions, then the user's own from their catalogue.
void InizializzaConcorsi();
// Appends the user's competitions (see cCatalogoConcorsi); a code already in
// the list is left out. Problems of the catalogue file are not reported here.
void RegistraConcorsiUtente();
// A user's competition takes the exam rules of its catalogue entry.
void ImpostaRegoleUtente(cConcorso& concorso, const cVoceCatalogo& voce);
void RegistraConcorso(const std::string& codice, const std::string& descrizione, const std::string& nomeFile,
                      const std::string& url, int32_t dimensione);
void SvuotaSetEsame();
void AggiungiSetEsame(int32_t idArgomento, int32_t difficolta, int32_t numeroDomande);
void ImpostaDurataEsame(int32_t ore, int32_t minuti);
// The simulated exam of the chosen competition (TestCorrente.FileConcorso); the
// edition's own (100 questions in one hour) for a bank outside the catalogue.
void CaricaSetEsame();

// Releases Documento, QuesitiTest and StatisticheBase (closing the statistics file).
void RilasciaTest();

// Appends one line (Windows-1252 bytes) to the usage log of the current bank;
// any failure is silent.
void ScriviLog(const std::string& riga);
