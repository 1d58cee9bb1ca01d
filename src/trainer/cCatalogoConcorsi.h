#pragma once

#include "model/Esito.h"
#include "platform/ScritturaSicura.h"

class cBloccoFile;
#include "trainer/cVoceCatalogo.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
//   DataEsame=2027-03-15  (the day of the exam, only when known)
//
// Every change rewrites the whole file through a temporary copy, so a failure
// leaves the previous catalogue as it was. Every change holds an advisory lock
// on "concorsi.ini.lock" and reads the file again under it first, so two
// programs changing the catalogue at once never lose each other's entries. Statistics and usage logs lie beside
// the banks and belong to the user: nothing here ever deletes them.
//
// A competition's bank is always <CODE>.dat, the name Aggiungi() gives it. A
// section naming any other file (a hand edit) is damaged: it stays in the file,
// is never offered, and the file it names is never written or deleted.
//
// Beside each bank's statistics lies its fingerprint, <CODE>.dat.impronta, a
// line "SHA-256 <hex>" of the bank they were kept for: a code used again for
// another bank finds the old statistics set aside rather than inherits them.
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
    // The usable competitions.
    const std::vector<cVoceCatalogo>& Voci() const { return voci_; }
    // Sections that name a bank file other than <CODE>.dat: kept, never used.
    const std::vector<cVoceCatalogo>& Danneggiate() const { return danneggiate_; }
    const std::vector<std::string>& Problemi() const { return problemi_; }
    // Lines were left out: the next rewrite keeps the file as it is in a ".bak" copy.
    bool CopiaPrimaDiRiscrivere() const { return daSalvareConCopia_; }
    const cVoceCatalogo* Trova(const std::string& codice) const;

    // The file name Aggiungi() gives the bank of `codice`.
    static std::string NomeBanca(const std::string& codice) { return codice + ".dat"; }
    // The fingerprint file's text for a bank's bytes.
    static std::string TestoImpronta(std::string_view banca);

    // Why `codice` cannot name a new competition; empty when it can. Codes are
    // 1 to 16 letters, digits, '-' and '_'; they are compared without regard to
    // letter case, so that "dir" cannot stand beside "DIR".
    std::string ControllaCodice(const std::string& codice) const;
    // Why `descrizione` cannot describe a new competition; empty when it can. It
    // is one line of at most 200 bytes, with no control or invisible character.
    static std::string ControllaDescrizione(const std::string& descrizione);

    // Copies the bank file `banca` into the folder as <code>.dat and records it.
    // The bank must hold at least one question. Statistics, log and results left
    // by another bank under the same code are renamed aside with the date (see
    // Avvisi()). Nothing changes on failure: a bank file that was there is back.
    Esito Aggiungi(const std::string& banca, cVoceCatalogo voce);
    // What the last Aggiungi() set aside, one line each, for the user to read.
    const std::vector<std::string>& Avvisi() const { return avvisi_; }

    // Changes the simulated exam's rules of a competition (questions, minutes,
    // points, pass mark: those of `regole`). Nothing changes on failure.
    Esito ImpostaRegole(const std::string& codice, const cVoceCatalogo& regole);

    // Takes a competition out of the catalogue and deletes its bank; its
    // statistics and usage log stay. A damaged section goes, its file stays.
    Esito Rimuovi(const std::string& codice);

    // The catalogue file's text for the entries held now.
    std::string Testo() const;
    // Parses catalogue text as Carica() does (for the reader's tests and fuzzing).
    void Interpreta(const std::string& testo);

private:
    // Takes the catalogue's lock and reads the file again under it.
    Esito BloccaERileggi(cBloccoFile& blocco);
    Esito Salva();
    // The new catalogue (and the copy of a damaged one), ready to be put in place.
    Esito PreparaCatalogo(std::vector<scrittura::cFileNuovo>& file);
    bool CodiceUsato(const std::string& codice) const;
    // Renames aside the statistics, log, results and fingerprint a different
    // bank left under `nomeBanca`; `spostati` gets (new name, old name) pairs.
    Esito SpostaStoriaDiAltraBanca(const std::string& nomeBanca, const std::string& impronta,
        std::vector<std::pair<std::string, std::string>>& spostati);

    std::string cartella_;
    std::vector<cVoceCatalogo> voci_;
    std::vector<cVoceCatalogo> danneggiate_;
    std::vector<std::string> problemi_;
    std::vector<std::string> avvisi_;
    bool daSalvareConCopia_ = false; // the file had faults: keep a copy before rewriting it
    bool illeggibile_ = false; // the file exists but could not be read: never overwrite it
};
