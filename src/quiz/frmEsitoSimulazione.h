#pragma once

#include "quiz/cMotoreQuiz.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QDialog;
class QLabel;
class QPushButton;
class QTableWidget;
class cQuesiti;

// "Esito della simulazione": the score by the notice's rules, passed or not
// against the pass mark, the counts, the time used and a table by topic.
// "Rivedi i quesiti" shows the test read-only with the given and the right
// answers coloured; "Chiudi" goes back to the set-up window.
class frmEsitoSimulazione : public QWidget {
    Q_OBJECT
public:
    // Which questions the review shows ("Tutti", "Errati", "Senza risposta", "Da rivedere").
    enum class Filtro { Tutti, Errati, SenzaRisposta, DaRivedere };

    frmEsitoSimulazione(const cMotoreQuiz::EsitoProva& esito, std::shared_ptr<cQuesiti> quesiti,
        const std::string& descrizione, QWidget* parent = nullptr);

    // The review window, once "Rivedi i quesiti" has opened it.
    QDialog* Revisione() const { return revisione_; }
    // The review as HTML: the questions the filter keeps, under their number in
    // the test, each with its own answers, the given and the right one marked.
    QString TestoRevisione(Filtro filtro = Filtro::Tutti) const;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void RiviediQuesiti();

    std::shared_ptr<cQuesiti> quesiti_;
    std::vector<bool> daRivedere_;
    std::vector<int32_t> offerte_;
    QDialog* revisione_ = nullptr;
    bool chiusa_ = false;
};

void MostraEsitoSimulazione(
    const cMotoreQuiz::EsitoProva& esito, std::shared_ptr<cQuesiti> quesiti, const std::string& descrizione);

// "1:05:09" for an hour, five minutes and nine seconds; "25:20" under an hour.
std::string TestoDurata(int64_t secondi);
