#pragma once

// Turns the options of TestCorrente into a test: loads the bank into Documento,
// opens StatisticheBase, shuffles the answers unless NonMescolare, then selects
// and orders QuesitiTest by Ordine. Never fails: a missing bank or options that
// only a damaged session can bring give an empty or partial test.
// Without `creaStatistiche` a missing statistics file is not made: a simulated
// exam writes nothing before it is handed in.
void CostruisciTest(bool creaStatistiche = true);
