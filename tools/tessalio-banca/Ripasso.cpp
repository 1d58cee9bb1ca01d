/*
 * Implements the "ripasso" subcommand and the review part of the progress JSON. Ripasso resolves
 * the bank, checks an explicit log, and loads the bank and the review memory from the log. It then
 * takes the review settings from the competition whose bank is the same file, and prints each
 * answered question in review order as a table or as JSON. ConcorsoDellaBanca and
 * ScriviJsonRipasso are also used on their own, to pick the settings and to write the "review"
 * member.
 */
#include "Ripasso.h"

#include "Json.h"
#include "RigaComando.h"
#include "Terminale.h"
#include "TrovaBanca.h"

#include "model/FileTesto.h"
#include "model/Testo1252.h"
#include "model/cDocumento.h"
#include "model/cQuesiti.h"
#include "platform/cFileSystem.h"
#include "ripasso/ModRipasso.h"
#include "ripasso/RipassoConcorso.h"
#include "stats/ModAndamento.h"
#include "trainer/ModTessalio.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <ostream>

namespace banca {
namespace {

// With a point whatever the locale: JSON and the table read the same everywhere.
std::string Decimale(double valore, int cifre)
{
    // std::to_chars ignores the locale, unlike printf, so 0.9 with two digits is always "0.90".
    char testo[64];
    const auto fine = std::to_chars(testo, testo + sizeof testo, valore, std::chars_format::fixed, cifre).ptr;
    return std::string(testo, fine);
}

} // namespace

const cConcorso* ConcorsoDellaBanca(const std::string& percorsoBanca)
{
    // Concorsi is only read after InizializzaConcorsi has filled it.
    InizializzaConcorsi();
    for (const auto& concorso : Concorsi) {
        std::error_code errore;
        // equivalent compares the files themselves, so different spellings of one path match. With
        // the error_code overload a failure, such as a missing file, counts as no match rather
        // than throwing, and the first matching competition wins.
        if (std::filesystem::equivalent(FileSystem().PercorsoBanca(concorso.NomeFile), percorsoBanca, errore))
            return &concorso;
    }
    return nullptr;
}

void ScriviJsonRipasso(
    const cRipasso& ripasso, const ImpostazioniRipasso& impostazioni, int32_t oggi, std::ostream& uscita)
{
    // The summary is computed once and every field below reads from it.
    const RiepilogoRipasso r = Riepiloga(ripasso, impostazioni, oggi, CodiciRipasso(ripasso));
    // A missing exam date and a missing mean recall are written as JSON null, not as zero.
    uscita << "\"review\": {\"retention\": " << Decimale(impostazioni.ritenzione, 2) << ", \"exam_date\": "
           << (impostazioni.dataEsame ? "\"" + DataIso(*impostazioni.dataEsame) + "\"" : std::string("null"))
           << ", \"due_today\": " << r.daRipassare << ", \"new_today\": " << r.nuovi << ", \"learned\": " << r.appresi
           << ", \"mean_recall\": " << (r.richiamoMedio ? Decimale(*r.richiamoMedio, 4) : std::string("null"))
           << ", \"forecast\": [";
    // The forecast ends with the calendar: a day past 9999-12-31 has no date of its own.
    for (size_t i = 0; i < r.previsione.size() && oggi + static_cast<int32_t>(i) <= kUltimoGiornoScrivibile; ++i)
        uscita << (i ? ", " : "") << "{\"date\": \"" << DataIso(oggi + static_cast<int32_t>(i))
               << "\", \"due\": " << r.previsione[i] << '}';
    uscita << "]}";
}

int Ripasso(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori)
{
    std::string nome, log;
    std::optional<int32_t> data;
    std::optional<double> ritenzione;
    bool json = false;
    RigaComando riga("ripasso");
    // Each Lettore stores its parsed result and fails when parsing gave nothing, so after Leggi
    // succeeds `data` and `ritenzione` hold a value only when their option was given.
    riga.Argomento("BANCA", nome)
        .Testo("--log", "FILE", log)
        .Valore("--date", "YYYY-MM-DD",
            [&data](const std::string& testo) {
                data = LeggiDataIso(testo);
                return data ? std::string() : "--date vuole una data come 2026-12-31, non \"" + testo + "\"";
            })
        .Valore("--retention", "R",
            [&ritenzione](const std::string& testo) {
                ritenzione = LeggiRitenzione(testo);
                return ritenzione ? std::string() : "--retention vuole un numero da 0.70 a 0.97, non \"" + testo + "\"";
            })
        .Interruttore("--json", json);
    if (auto fine = riga.Leggi(parole, uscita, errori))
        return *fine;
    std::string percorso;
    if (auto trovata = TrovaBanca(nome, percorso); !trovata) {
        errori << "tessalio-banca ripasso: " << trovata.Descrizione() << "\n";
        return 1;
    }
    std::error_code errore;
    // The absolute path feeds the default log path and the competition match; if it cannot be
    // made, the path as found is used.
    std::string fileBanca = std::filesystem::absolute(percorso, errore).string();
    if (errore)
        fileBanca = percorso;
    // A log named outright must be a file that is there; the trainer's own may be missing.
    if (!log.empty()) {
        // Checked before the bank is loaded, so a mistyped --log stops the command before any
        // reading.
        if (!std::filesystem::exists(log, errore)) {
            errori << "tessalio-banca ripasso: --log " << log << ": il file non esiste\n";
            return 1;
        }
        // A path that exists but is not a file is refused with the reason PercheNonUnFile gives;
        // an empty reason means it is a file.
        if (const std::string perche = PercheNonUnFile(log); !perche.empty()) {
            errori << "tessalio-banca ripasso: --log " << log << " " << perche << "\n";
            return 1;
        }
    }
    cDocumento banca;
    banca.LoadFromText(fileBanca);
    // Zero questions stands both for a file that cannot be read and for a bank with no questions.
    if (banca.Quesiti()->Count() == 0) {
        errori << "tessalio-banca ripasso: la banca " << percorso << " non si può leggere o non ha domande\n";
        return 1;
    }
    // Without --log the trainer's log for the absolute bank path is used, and it is not checked
    // for existence here.
    const std::string percorsoLog = log.empty() ? FileSystem().PercorsoLog(fileBanca) : log;
    cRipasso memoria(banca);
    if (auto letto = memoria.Carica(percorsoLog); !letto) {
        errori << "tessalio-banca ripasso: il registro " << percorsoLog << " non si può leggere: "
               << letto.Descrizione() << "\n";
        return 1;
    }
    // ConcorsoDellaBanca may give nullptr for a bank of no competition; --retention then overrides
    // only the retention and keeps the other settings.
    ImpostazioniRipasso impostazioni = ImpostazioniRipassoConcorso(ConcorsoDellaBanca(fileBanca));
    if (ritenzione)
        impostazioni.ritenzione = *ritenzione;
    // --date replaces today, so the order and the due marks can be seen as on another day.
    const int32_t oggi = data ? *data : OggiAndamento();

    const auto voci = OrdineRipasso(memoria, impostazioni, oggi, CodiciRipasso(memoria));
    // Codes are the questions' ordinals: the bank's position, with a search should they ever part.
    const auto quesito = [&](int32_t codice) {
        auto q = banca.Quesiti()->Item(codice);
        return q && q->Codice == codice ? q : banca.Quesiti()->ItemByCodice(codice);
    };
    // Topic descriptions are Windows-1252 in the bank and become UTF-8 for output; a question
    // without a topic gets an empty string.
    const auto argomento = [&](const cQuesito& q) { return q.Argomento ? Utf8DaCp1252(q.Argomento->Descrizione) : ""; };
    if (json) {
        uscita << "{\"date\": \"" << DataIso(oggi) << "\", \"retention\": " << Decimale(impostazioni.ritenzione, 2)
               << ", \"questions\": [";
        // Each entry starts on its own line; `primo` keeps the comma off the first one.
        bool primo = true;
        for (const auto& v : voci) {
            const auto q = quesito(v.codice);
            const auto& s = memoria.Stato(v.codice);
            // "code" is the question's IDGazzetta and "id" its code in the bank.
            uscita << (primo ? "\n" : ",\n") << "{\"code\": " << q->IDGazzetta << ", \"id\": " << v.codice
                   << ", \"topic\": " << Json(argomento(*q)) << ", \"answers\": " << s.risposte
                   << ", \"lapses\": " << s.lapsus << ", \"stability\": " << Decimale(s.memoria.stabilita, 4)
                   << ", \"difficulty\": " << Decimale(s.memoria.difficolta, 4)
                   << ", \"recall\": " << Decimale(v.richiamo, 4) << ", \"last\": \"" << DataIso(s.ultimo)
                   << "\", \"due\": \"" << DataIso(v.scadenza) << "\"}";
            primo = false;
        }
        uscita << "]}\n";
        return 0;
    }
    uscita << "oggi: " << DataIso(oggi) << ", ritenzione desiderata " << Decimale(impostazioni.ritenzione, 2)
           << ", quesiti con risposte: " << voci.size() << "\n";
    // The header uses the same column widths as the rows below, so the columns line up.
    char intestazione[160];
    std::snprintf(intestazione, sizeof intestazione, "%8s %6s %5s %6s %10s %5s %8s %-10s %-10s  %s\n", "codice", "id",
        "risp.", "errori", "stabilita", "diff.", "richiamo", "ultima", "scadenza", "argomento");
    uscita << intestazione;
    for (const auto& v : voci) {
        const auto q = quesito(v.codice);
        const auto& s = memoria.Stato(v.codice);
        // snprintf cuts a row longer than the buffer instead of overflowing; the topic, of any
        // length, goes after it through the stream.
        char testo[200];
        // Recall is a fraction printed as a percentage: 0.873 becomes " 87.3%".
        std::snprintf(testo, sizeof testo, "%8d %6d %5d %6d %10.2f %5.2f %7.1f%% %-10s %-10s  ", q->IDGazzetta,
            v.codice, s.risposte, s.lapsus, s.memoria.stabilita, s.memoria.difficolta, v.richiamo * 100,
            DataIso(s.ultimo).c_str(), DataIso(v.scadenza).c_str());
        // A question is marked due when its due day is today or earlier.
        uscita << testo << Stampabile(argomento(*q)) << (v.scadenza <= oggi ? "  (da ripassare)" : "") << "\n";
    }
    return 0;
}

} // namespace banca
