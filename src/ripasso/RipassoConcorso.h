#pragma once

#include "ripasso/ModRipasso.h"

#include <cstdint>
#include <string>
#include <vector>

class cConcorso;
class cDocumento;

// The review as the trainer and the bank tool take it for a competition: its
// settings with the competition's exam date, and the texts that show it.

// RitenzioneDesiderata and NuoviAlGiorno from the settings, the exam date from
// the competition's rules; no exam date without a competition.
ImpostazioniRipasso ImpostazioniRipassoConcorso(const cConcorso* concorso);

// The codes of a topic's questions in bank order (0: every topic), annulled ones included.
std::vector<int32_t> CodiciArgomento(const cDocumento& banca, int32_t indiceArgomento);

// "Da ripassare oggi: 42 · nuovi: 20 · nei prossimi 7 giorni: 130", and with an
// exam date the days left (UTF-8).
std::string TestoRiepilogoRipasso(const RiepilogoRipasso& riepilogo);
// "Nessun quesito da ripassare oggi. Prossimo ripasso: 15/12/2026 (12 quesiti)." (UTF-8)
std::string TestoNessunRipasso(const RiepilogoRipasso& riepilogo);
// "15/12/2026"; a day past 31/12/9999 as 31/12/9999, like DataIso().
std::string DataItaliana(int32_t giorno);
