/*
 * Implements the bank tool's five file commands, and each one returns 0 or 1 as the exit status.
 * Every command except Synth first reads its whole file with LeggiFile. Encode turns a readable
 * source into a bank with CodificaSorgente and writes the bank only when no line has a fault.
 * Decode goes the other way, and it sends nothing out if any text holds a line break. Show loads
 * the bank through cDocumento and prints it as JSON, while Check reads the lines itself, in two
 * passes, to report what the loader would skip or misread; Synth writes a random bank that the
 * seed makes reproducible.
 */
#include "Banca.h"
#include "Indizi.h"
#include "Json.h"

#include "generator/CLastrafo.h"
#include "model/FileTesto.h"
#include "model/ModEncoding.h"
#include "model/Numeri.h"
#include "model/SorgenteBanca.h"
#include "model/Testo1252.h"
#include "model/cDocumento.h"
#include "platform/ScritturaSicura.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <vector>

namespace banca {
namespace {

// What a bank's numeric fields should hold: digits, with a minus sign at most.
// The loader also takes blanks, a "+" and a rounded fraction; check reports them.
bool InteroSemplice(std::string_view testo)
{
    // Only one leading minus is dropped: "--5" still starts with a minus and fails, and "-" alone
    // leaves an empty view, which fails too.
    if (!testo.empty() && testo.front() == '-')
        testo.remove_prefix(1);
    return !testo.empty() && std::all_of(testo.begin(), testo.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool EtichettaTesto(std::string_view riga)
{
    // The labels whose text is encoded are the question (QD:), the explanation (SP:) and answers
    // R1: to R5:; "R0:" or "R6:" is not one, so Check reports such a line as an unknown label.
    return riga.size() >= 3 && (riga.substr(0, 3) == "QD:" || riga.substr(0, 3) == "SP:" ||
                                (riga[0] == 'R' && riga[1] >= '1' && riga[1] <= '5' && riga[2] == ':'));
}

} // namespace

int Encode(const std::string& sorgente, const std::string& destinazione, bool conTrattini, std::ostream& errori)
{
    std::string testo;
    if (std::string motivo; !LeggiFile(sorgente, testo, &motivo)) {
        errori << sorgente << ": impossibile leggere il file (" << motivo << ")\n";
        return 1;
    }
    std::vector<ErroreSorgente> difetti;
    // CodificaSorgente puts its own faults into difetti, and the scan below adds more to the same
    // list, so every fault of the source is told in a single run.
    const std::string uscita = CodificaSorgente(testo, conTrattini, difetti);
    // A lone CR would be kept inside the text, a line break that no source can give back.
    int numero = 0;
    PerOgniRiga(testo, [&](std::string_view riga) {
        ++numero;
        if (EtichettaTesto(riga) && riga.find('\r') != std::string_view::npos)
            difetti.push_back(
                { numero, "un ritorno a capo (CR) da solo dentro il testo: per andare a capo si scrive <br>" });
    });
    // The stable sort puts the two kinds of fault in file order and keeps faults of the same line
    // in the order they were found.
    std::stable_sort(difetti.begin(), difetti.end(), [](const auto& a, const auto& b) { return a.riga < b.riga; });
    for (const auto& d : difetti)
        errori << sorgente << ":" << d.riga << ": " << d.messaggio << "\n";
    // Any fault returns here, before ScriviFile is called, so the destination is not touched when
    // the source has a fault.
    if (!difetti.empty())
        return 1;
    // The result converts to false on failure and carries its own description for the message.
    if (auto scritto = scrittura::ScriviFile(destinazione, uscita); !scritto) {
        errori << destinazione << ": " << scritto.Descrizione() << "\n";
        return 1;
    }
    return 0;
}

int Decode(const std::string& banca, std::ostream& uscita, std::ostream& errori)
{
    std::string testo;
    if (std::string motivo; !LeggiFile(banca, testo, &motivo)) {
        errori << banca << ": impossibile leggere il file (" << motivo << ")\n";
        return 1;
    }
    // Built whole before a byte goes out: a text the source cannot hold stops it all.
    std::string sorgente;
    // numero counts lines for the message, and aCapo keeps only the first line whose text breaks,
    // with 0 meaning none.
    int numero = 0, aCapo = 0;
    PerOgniRiga(testo, [&](std::string_view riga) {
        ++numero;
        if (EtichettaTesto(riga)) {
            // The encoder pads the last group with blanks; sources hold none at the end.
            std::string chiaro = DecodificaTesto(riga.substr(3));
            while (!chiaro.empty() && chiaro.back() == ' ')
                chiaro.pop_back();
            // A line break inside would make the rest of the text lines of its own.
            if (aCapo == 0 && chiaro.find_first_of("\r\n") != std::string::npos)
                aCapo = numero;
            // Decoded texts are Windows-1252 and go out as UTF-8, one source line per bank line,
            // each ended by a single LF.
            sorgente += std::string(riga.substr(0, 3)) + Utf8DaCp1252(chiaro) + '\n';
        } else {
            // Lines with any other label (QI:, AM:, NR:) or with none are only converted from
            // Windows-1252 to UTF-8, not decoded.
            sorgente += Utf8DaCp1252(riga) + '\n';
        }
    });
    if (aCapo > 0) {
        errori << banca << ":" << aCapo
               << ": il testo va a capo, e il sorgente leggibile non lo può contenere (<br> vi scrive un a capo); "
                  "nulla è stato scritto\n";
        return 1;
    }
    uscita << sorgente;
    return 0;
}

int Show(const std::string& banca, bool perGeneratore, std::ostream& uscita, std::ostream& errori)
{
    // The file is read here only so that an unreadable bank is told with a reason; its contents
    // are dropped, and cDocumento then loads the bank from the path itself.
    std::string prova;
    if (std::string motivo; !LeggiFile(banca, prova, &motivo)) {
        errori << banca << ": impossibile leggere il file (" << motivo << ")\n";
        return 1;
    }
    prova.clear();
    cDocumento documento;
    documento.LoadFromText(banca);
    // The JSON is written by hand: every text is converted to UTF-8 and passed through Json(),
    // while numbers are written bare.
    uscita << "{\"NumRisposte\": " << documento.NumRisposte() << ", \"Argomenti\": [";
    bool primo = true;
    for (const auto& argomento : documento.Argomenti()) {
        uscita << (primo ? "" : ", ") << Json(Utf8DaCp1252(argomento->Descrizione));
        primo = false;
    }
    uscita << "], \"Quesiti\": [";
    primo = true;
    for (const auto& q : *documento.Quesiti()) {
        // A question without a topic shows topic 0.
        uscita << (primo ? "\n" : ",\n") << "{\"Codice\": " << q->Codice << ", \"IDGazzetta\": " << q->IDGazzetta
               << ", \"Argomento\": " << (q->Argomento ? q->Argomento->Codice : 0)
               << ", \"Difficolta\": " << q->Difficolta << ", \"RispostaCorretta\": " << q->RispostaCorretta;
        // Only a question that offers fewer answers than the bank (or, in a
        // damaged bank, more) says how many: the others have the bank's count.
        if (q->NumeroRisposte() != documento.NumRisposte())
            uscita << ", \"NumeroRisposte\": " << q->NumeroRisposte();
        uscita << ", \"Descrizione\": "
               << Json(Utf8DaCp1252(
                      perGeneratore ? CLastrafo::SenzaACapo(q->VisualDescrizione()) : q->VisualDescrizione()))
               << ", \"Risposte\": [";
        // Every question lists kMaxRisposte answers, including those it does not offer, so the
        // array length does not give the count; the count is NumRisposte, or NumeroRisposte where
        // that is shown.
        for (int k = 1; k <= cQuesito::kMaxRisposte; ++k)
            uscita << (k > 1 ? ", " : "")
                   << Json(Utf8DaCp1252(
                          perGeneratore ? CLastrafo::SenzaACapo(q->VisualRisposta(k)) : q->VisualRisposta(k)));
        uscita << "]";
        // Only a question with a reason says so, as banks without any have always shown.
        if (!q->Spiegazione.empty())
            uscita << ", \"Spiegazione\": "
                   << Json(Utf8DaCp1252(
                          perGeneratore ? CLastrafo::SenzaACapo(q->VisualSpiegazione()) : q->VisualSpiegazione()));
        uscita << "}";
        primo = false;
    }
    uscita << "\n]}\n";
    return 0;
}

int Check(const std::string& banca, std::ostream& uscita, std::ostream& errori)
{
    std::string testo;
    if (std::string motivo; !LeggiFile(banca, testo, &motivo)) {
        errori << banca << ": impossibile leggere il file (" << motivo << ")\n";
        return 1;
    }
    // Which answer lines each question has, and the bank's count as the loader
    // ends up with it (an NR: line may stand anywhere), come first: a question's
    // answers are its answer lines up to that count.
    std::vector<unsigned> righeRisposta; // per question, bit k-1 for a line Rk:
    // Without any NR: line the count stays 4. A later readable NR: overrides an earlier one, a
    // value above 5 is cut to 5, and zero or a negative value is kept and handled below.
    int32_t numRisposte = 4;
    PerOgniRiga(testo, [&](std::string_view riga) {
        if (riga.starts_with("QI:"))
            righeRisposta.push_back(0);
        else if (riga.starts_with("NR:")) {
            if (const auto n = LeggiIntero(riga.substr(3)))
                numRisposte = std::min(*n, 5);
        } else if (EtichettaTesto(riga) && riga[0] == 'R' && !righeRisposta.empty())
            righeRisposta.back() |= 1u << (riga[1] - '1');
    });
    // A count below 1 falls back to the loader's count for a bank that gives no number.
    const int32_t massimo = numRisposte >= 1 ? numRisposte : cDocumento::kRisposteSenzaNumero;

    int numeroRiga = 0;
    int segnalazioni = 0;
    bool inQuesito = false;
    bool conSpiegazione = false; // the current question has had its SP: line
    size_t quesito = 0;
    int32_t argomenti = 0;
    std::vector<std::string> nomi; // topic names, letter case folded as the loader does
    // Topics are added as they are read, so argomenti is the number declared so far, and a QI:
    // that names a topic declared further down is reported.
    cArgomenti elenco;
    // Kept as the loader keeps them, from the text already read: a pipe or a
    // FIFO cannot be read twice.
    std::vector<cQuesito> quesiti;
    // Every report goes to uscita, not to errori, and each one counts towards the exit status.
    auto segnala = [&](const std::string& messaggio) {
        uscita << banca << ":" << numeroRiga << ": " << messaggio << "\n";
        ++segnalazioni;
    };
    PerOgniRiga(testo, [&](std::string_view riga) {
        ++numeroRiga;
        // Blank lines are skipped silently but still counted, so the reported line numbers match
        // the file.
        if (riga.empty())
            return;
        // A line shorter than three characters keeps all of itself as etichetta and gets an empty
        // valore, so it ends up as an unknown label.
        const std::string_view etichetta = riga.substr(0, std::min<size_t>(3, riga.size()));
        const std::string_view valore = riga.size() > 3 ? riga.substr(3) : std::string_view{};
        if (etichetta == "AM:") {
            elenco.Add(std::string(valore));
            argomenti = elenco.Count();
        } else if (etichetta == "NR:") {
            const auto n = LeggiIntero(valore);
            if (!n)
                segnala("\"NR:\" non numerico: la riga non ha effetto");
            else if (!InteroSemplice(valore))
                segnala("\"NR:\" non è un intero semplice (\"" + std::string(valore) + "\", letto come "
                    + std::to_string(*n) + ")");
            // The range is checked apart from the form, so "+7" gets both a not-simple report and
            // an out-of-range report.
            if (n && (*n < 1 || *n > 5))
                segnala("\"NR:\" fuori da 1-5 (" + std::to_string(*n) + ")");
        } else if (etichetta == "QI:") {
            // conSpiegazione is reset for each question, so a second SP: is reported only within
            // the same question.
            inQuesito = true;
            conSpiegazione = false;
            // Both passes meet the QI: lines in the same order, so quesito picks the mask gathered
            // for this same question.
            const unsigned righe = righeRisposta[quesito++];
            int32_t risposte = 0;
            // risposte is the highest answer line within the bank's count. With massimo 4 and mask
            // 0b1011 it is 4; an R5: line in a four-answer bank does not count here.
            for (int32_t k = 1; k <= massimo; ++k)
                if (righe & (1u << (k - 1)))
                    risposte = k;
            const char* nomiCampi[4] = {"IDGazzetta", "argomento", "difficoltà", "risposta corretta"};
            std::vector<std::string_view> campi;
            size_t inizio = 0;
            while (true) {
                const size_t virgola = valore.find(',', inizio);
                // The split happens at every comma, so "3,2,1," gives a fifth, empty field; fields
                // past the fourth are never read.
                campi.push_back(valore.substr(inizio, virgola == std::string_view::npos ? virgola : virgola - inizio));
                if (virgola == std::string_view::npos)
                    break;
                inizio = virgola + 1;
            }
            std::optional<int32_t> numeri[4];
            for (size_t k = 0; k < 4; ++k) {
                if (k >= campi.size()) {
                    segnala(std::string("campo mancante: ") + nomiCampi[k]);
                    continue;
                }
                numeri[k] = LeggiIntero(campi[k]);
                if (!numeri[k])
                    segnala(std::string("campo non numerico: ") + nomiCampi[k]);
                else if (!InteroSemplice(campi[k]))
                    segnala(std::string("campo non intero semplice: ") + nomiCampi[k] + " (\"" + std::string(campi[k])
                        + "\", letto come " + std::to_string(*numeri[k]) + ")");
            }
            quesiti.emplace_back();
            // Fields that could not be read count as 0 in the copy kept for the giveaway measure.
            quesiti.back().RispostaCorretta = numeri[3].value_or(0);
            quesiti.back().Difficolta = numeri[2].value_or(0);
            // For example, with three AM: lines read so far, a topic of 0 or 4 is reported.
            if (numeri[1] && (*numeri[1] < 1 || *numeri[1] > argomenti))
                segnala("l'argomento " + std::to_string(*numeri[1]) + " non esiste");
            // Only the first matching answer problem is reported, and a single answer is accepted
            // when the bank itself allows only one.
            if (risposte == 0)
                segnala("il quesito non ha risposte");
            else if (risposte == 1 && massimo > 1)
                segnala("il quesito ha una sola risposta");
            else if (numeri[3] && (*numeri[3] < 1 || *numeri[3] > risposte))
                segnala("risposta corretta fuori da 1-" + std::to_string(risposte) + " (" + std::to_string(*numeri[3])
                    + ")");
            // A missing line between two answers is an empty answer the quiz shows.
            for (int32_t k = 1; k < risposte; ++k)
                if (!(righe & (1u << (k - 1))))
                    segnala("manca la riga \"R" + std::to_string(k) + ":\": la risposta "
                        + static_cast<char>('A' + k - 1) + " è vuota");
        } else if (EtichettaTesto(riga)) {
            // Text before any QI: is reported, but it still goes through the encoding checks
            // below.
            if (!inQuesito)
                segnala("testo prima del primo quesito: la riga è ignorata");
            else if (riga[0] == 'R' && riga[1] - '0' > massimo)
                segnala("risposta oltre le " + std::to_string(massimo) + " della banca: la riga non ha effetto");
            else if (riga[0] == 'R')
                quesiti.back().ImpostaRisposta(riga[1] - '0', std::string(valore));
            else if (etichetta == "SP:") {
                if (conSpiegazione)
                    segnala("seconda spiegazione dello stesso quesito: vale l'ultima");
                conSpiegazione = true;
            }
            // Dashes are separators and are not counted. Symbols form groups of five, and in each
            // full group the fifth symbol must be at most 15.
            size_t simboli = 0;
            int gruppo = 0;
            bool fuoriAlfabeto = false;
            bool gruppoAlto = false;
            for (char c : valore) {
                if (c == '-')
                    continue;
                const int d = ValoreSimbolo(c);
                // A symbol outside the alphabet still counts towards its group and the remainder,
                // and its value below 0 never raises gruppoAlto.
                if (d < 0)
                    fuoriAlfabeto = true;
                ++simboli;
                if (++gruppo == 5) {
                    gruppoAlto = gruppoAlto || d > 15;
                    gruppo = 0;
                }
            }
            if (fuoriAlfabeto)
                segnala("simbolo fuori dall'alfabeto di codifica");
            if (gruppoAlto)
                segnala("gruppo il cui quinto simbolo vale più di 15");
            // For example, "ABCDE-FG" has seven symbols: one full group and 2 left over, which are
            // reported as ignored.
            if (simboli % 5 != 0)
                segnala("gruppo finale incompleto: gli ultimi " + std::to_string(simboli % 5) +
                        " simboli sono ignorati");
            if (DecodificaTesto(valore).find_first_of("\r\n") != std::string::npos)
                segnala("il testo va a capo: decode non lo può scrivere nel sorgente (<br> è l'a capo)");
        } else {
            segnala("etichetta sconosciuta: la riga è ignorata");
        }
    });
    // Giveaways are the author's business, not faults of the file: they are
    // told but leave the exit status alone.
    for (const auto& avviso : AvvisiIndizi(MisuraIndizi(quesiti, numRisposte)))
        uscita << banca << ": " << avviso << "\n";
    return segnalazioni > 0 ? 1 : 0;
}

void Synth(int32_t quesiti, uint64_t seme, int32_t risposte, std::ostream& uscita)
{
    static const char* const kParole[] = {
        "amministrazione", "procedimento", "pubblico",  "decreto",   "legge",     "articolo",  "comma",
        "ufficio",         "responsabile", "termine",   "giorni",    "atto",      "provvedimento",
        "ente",            "regione",      "comune",    "stato",     "bilancio",  "spesa",     "entrata",
        "dirigente",       "funzione",     "controllo", "accesso",   "documento", "cittadino", "diritto",
        "dovere",          "norma",        "principio", "è",         "della",     "nel",       "con",
        "per",             "il",           "la",        "che",       "non",       "più",       "qualità",
    };
    constexpr size_t kNumeroParole = sizeof kParole / sizeof kParole[0];
    // The generator is seeded with mt19937_64, so with the same standard library the same seed,
    // count and answer count write the same bank.
    std::mt19937_64 generatore(seme);
    auto tra = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(generatore); };
    // Words are added until the length is reached, so a sentence can run past it by up to one
    // word. The first byte is upper-cased, and the UTF-8 result is turned into Windows-1252.
    auto frase = [&](int lunghezza) {
        std::string s;
        while (static_cast<int>(s.size()) < lunghezza) {
            if (!s.empty())
                s += ' ';
            s += kParole[static_cast<size_t>(tra(0, kNumeroParole - 1))];
        }
        s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
        return *Cp1252DaUtf8(s);
    };
    // The header, with the answer count and the eight topics, goes out before any question.
    std::string bank = "NR:" + std::to_string(risposte) + "\r\n";
    constexpr int kArgomenti = 8;
    for (int a = 1; a <= kArgomenti; ++a)
        bank += "AM:Argomento sintetico " + std::to_string(a) + "\r\n";
    uscita << bank;
    for (int32_t i = 1; i <= quesiti; ++i) {
        std::string q;
        // Questions are spread over the topics in order. With 20 questions, question 1 gets
        // 0*8/20+1 = 1 and question 20 gets 19*8/20+1 = 8. The 64-bit product keeps large counts
        // from overflowing, and max keeps the divisor above 0.
        const int argomento = static_cast<int>(static_cast<int64_t>(i - 1) * kArgomenti / std::max(quesiti, 1)) + 1;
        // The difficulty is 9 about once in 200 questions and 1 to 3 otherwise.
        const int difficolta = tra(0, 199) == 0 ? 9 : tra(1, 3);
        q += "QI:" + std::to_string(i) + "," + std::to_string(argomento) + "," + std::to_string(difficolta) + "," +
             std::to_string(tra(1, risposte)) + "\r\n";
        // The question text has 60-300 characters of words plus a question mark, and each answer
        // has 15-120, before encoding.
        q += "QD:" + CodificaTesto(frase(tra(60, 300)) + "?", false) + "\r\n";
        for (int r = 1; r <= risposte; ++r) {
            q += 'R';
            q += static_cast<char>('0' + r);
            q += ':';
            q += CodificaTesto(frase(tra(15, 120)), false);
            q += "\r\n";
        }
        // Each question is built whole and written with a single insertion.
        uscita << q;
    }
}

} // namespace banca
