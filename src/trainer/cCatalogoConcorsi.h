#pragma once

#include "model/Esito.h"
#include "trainer/cVoceCatalogo.h"

#include <optional>
#include <string>
#include <vector>

// The user's own competitions: a folder holding their banks and the catalogue
// file "concorsi.ini" that lists them. The file is plain INI, UTF-8, one section
// per competition named by its code:
//
//   [PENIT]
//   Descrizione=Agenti di polizia penitenziaria
//   File=PENIT.dat
//   DomandeEsame=30
//   MinutiEsame=30
//   PuntiErrata=-0.33     (PuntiEsatta, PuntiErrata, PuntiOmessa, Soglia:
//   Soglia=21              only when they differ from +1 / 0 / 0, no pass mark)
//
// Every change rewrites the whole file through a temporary copy, so a failure
// leaves the previous catalogue as it was. Statistics and usage logs lie beside
// the banks and belong to the user: nothing here ever deletes them.
class cCatalogoConcorsi {
public:
    static constexpr const char* kNomeCatalogo = "concorsi.ini";

    // The user's competitions folder: <user data folder>/banche (empty when
    // there is no user data folder).
    static std::string CartellaUtente();
    // Whether `percorso` names a file right inside the user's competitions folder:
    // the one place outside the program folder a session may name its bank in.
    static bool BancaUtente(const std::string& percorso);
    // The codes of the built-in competitions, which no user's competition may take.
    static const std::vector<std::string>& CodiciRiservati();

    explicit cCatalogoConcorsi(std::string cartella = CartellaUtente());

    const std::string& Cartella() const { return cartella_; }
    std::string PercorsoCatalogo() const;
    std::string PercorsoBanca(const cVoceCatalogo& voce) const;

    // Reads the catalogue file. A missing file is an empty catalogue; a file that
    // cannot be read fails. Sections and lines that make no sense are left out
    // and described in Problemi(); the rest is kept.
    Esito Carica();
    const std::vector<cVoceCatalogo>& Voci() const { return voci_; }
    const std::vector<std::string>& Problemi() const { return problemi_; }
    const cVoceCatalogo* Trova(const std::string& codice) const;

    // Why `codice` cannot name a new competition; empty when it can. Codes are
    // 1 to 16 letters, digits, '-' and '_'; they are compared without regard to
    // letter case, so that "dir" cannot stand beside "DIR".
    std::string ControllaCodice(const std::string& codice) const;

    // Copies the bank file `banca` into the folder as <code>.dat and records it.
    // The bank must hold at least one question. Nothing changes on failure.
    Esito Aggiungi(const std::string& banca, cVoceCatalogo voce);

    // Changes the simulated exam's rules of a competition (questions, minutes,
    // points, pass mark: those of `regole`). Nothing changes on failure.
    Esito ImpostaRegole(const std::string& codice, const cVoceCatalogo& regole);

    // Takes a competition out of the catalogue and deletes its bank; its
    // statistics and usage log stay.
    Esito Rimuovi(const std::string& codice);

    // The catalogue file's text for the entries held now.
    std::string Testo() const;
    // Parses catalogue text as Carica() does (for the reader's tests and fuzzing).
    void Interpreta(const std::string& testo);

private:
    Esito Salva();

    std::string cartella_;
    std::vector<cVoceCatalogo> voci_;
    std::vector<std::string> problemi_;
    bool daSalvareConCopia_ = false; // the file had faults: keep a copy before rewriting it
    bool illeggibile_ = false; // the file exists but could not be read: never overwrite it
};
