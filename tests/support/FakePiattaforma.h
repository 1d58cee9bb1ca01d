#pragma once

// Stand-ins for the desktop services, for tests: message boxes answer from a
// queue and remember what they showed, dialogs return queued names, settings
// live in a map, the clock is fixed, program starts and document opens are
// recorded. FakePiattaforma installs them all and puts the defaults back when
// it goes.

#include "platform/Piattaforma.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fake {

struct Messaggio {
    std::string testo;
    std::string titolo;
    piattaforma::Icona icona;
    piattaforma::Pulsanti pulsanti;
    piattaforma::Risposta predefinita;
};

// The call is logged before the answer is chosen. With risposte holding one answer and two boxes
// shown, the first box gets the queued answer, the second gets its own `predefinita`, and
// `mostrati` holds both.
class MessageBox : public piattaforma::IMessageBox {
public:
    std::vector<Messaggio> mostrati;
    std::deque<piattaforma::Risposta> risposte; // empty: the default button

    piattaforma::Risposta Mostra(const std::string& testo, const std::string& titolo, piattaforma::Icona icona,
                                 piattaforma::Pulsanti pulsanti, piattaforma::Risposta predefinita) override
    {
        mostrati.push_back({testo, titolo, icona, pulsanti, predefinita});
        if (risposte.empty())
            return predefinita;
        const auto r = risposte.front();
        risposte.pop_front();
        return r;
    }
};

class FileDialog : public piattaforma::IFileDialog {
public:
    std::deque<std::optional<std::string>> nomi; // empty: cancelled
    std::vector<std::string> titoli;

    std::optional<std::string> ApriFile(const std::string& titolo, const std::string&) override { return Prossimo(titolo); }
    std::optional<std::string> SalvaFile(const std::string& titolo, const std::string&) override { return Prossimo(titolo); }

private:
    // Open and save draw from the same queue, in call order. The title is kept even when the queue
    // is empty, and the second argument is ignored.
    std::optional<std::string> Prossimo(const std::string& titolo)
    {
        titoli.push_back(titolo);
        if (nomi.empty())
            return std::nullopt;
        auto n = nomi.front();
        nomi.pop_front();
        return n;
    }
};

class Settings : public piattaforma::ISettings {
public:
    std::map<std::string, std::string> valori;

    // A missing key gives back `predefinito` without storing it, so reading never changes
    // `valori`.
    std::string Leggi(const std::string& chiave, const std::string& predefinito) override
    {
        const auto trovato = valori.find(chiave);
        return trovato == valori.end() ? predefinito : trovato->second;
    }
    void Scrivi(const std::string& chiave, const std::string& valore) override { valori[chiave] = valore; }
};

class Clock : public piattaforma::IClock {
public:
    // These are plain fields, so a test can set another date before the code reads it.
    std::string breve = "12/12/2026 21:49";
    std::string generale = "12/12/2026 21:49:52";
    std::string DataOraBreve() override { return breve; }
    std::string DataOraGenerale() override { return generale; }
};

struct Avvio {
    std::string programma;
    std::vector<std::string> argomenti;
};

class ProgramLauncher : public piattaforma::IProgramLauncher {
public:
    std::vector<Avvio> avvii;
    bool esito = true;
    // The start is recorded even when `esito` is false.
    bool Avvia(const std::string& programma, const std::vector<std::string>& argomenti) override
    {
        avvii.push_back({programma, argomenti});
        return esito;
    }
};

class DocumentOpener : public piattaforma::IDocumentOpener {
public:
    std::vector<std::string> aperti;
    bool esito = true;
    std::vector<std::string> estensioniNote = { ".docx", ".pdf" }; // the desktop's applications
    bool Apri(const std::string& percorso) override
    {
        aperti.push_back(percorso);
        return esito;
    }
    // This is an exact, case-sensitive match that includes the dot: ".pdf" is known, while "pdf"
    // and ".PDF" are not. Apri does not consult this list.
    bool HaApplicazionePer(const std::string& estensione) override
    {
        return std::find(estensioniNote.begin(), estensioniNote.end(), estensione) != estensioniNote.end();
    }
};

class BusyPointer : public piattaforma::IBusyPointer {
public:
    int codice = 0;
    std::vector<int> storia;
    int Attuale() override { return codice; }
    // Every call is appended, repeats included, so `storia` shows the whole sequence; Attuale
    // gives 0 until the first call.
    void Imposta(int c) override
    {
        codice = c;
        storia.push_back(c);
    }
};

class FakePiattaforma {
public:
    MessageBox messageBox;
    FileDialog fileDialog;
    Settings settings;
    Clock clock;
    ProgramLauncher launcher;
    DocumentOpener opener;
    BusyPointer pointer;

    // Member addresses are installed, so this object must outlive every call the code under test
    // makes.
    FakePiattaforma()
    {
        piattaforma::Installa(&messageBox);
        piattaforma::Installa(&fileDialog);
        piattaforma::Installa(&settings);
        piattaforma::Installa(&clock);
        piattaforma::Installa(&launcher);
        piattaforma::Installa(&opener);
        piattaforma::Installa(&pointer);
    }
    ~FakePiattaforma()
    {
        // The casts choose which Installa overload, one per interface, gets the null pointer.
        piattaforma::Installa(static_cast<piattaforma::IMessageBox*>(nullptr));
        piattaforma::Installa(static_cast<piattaforma::IFileDialog*>(nullptr));
        piattaforma::Installa(static_cast<piattaforma::ISettings*>(nullptr));
        piattaforma::Installa(static_cast<piattaforma::IClock*>(nullptr));
        piattaforma::Installa(static_cast<piattaforma::IProgramLauncher*>(nullptr));
        piattaforma::Installa(static_cast<piattaforma::IDocumentOpener*>(nullptr));
        piattaforma::Installa(static_cast<piattaforma::IBusyPointer*>(nullptr));
    }
    // A copy would share the installed addresses of the original's members, so copying is
    // disabled.
    FakePiattaforma(const FakePiattaforma&) = delete;
    FakePiattaforma& operator=(const FakePiattaforma&) = delete;
};

} // namespace fake
