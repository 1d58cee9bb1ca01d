#pragma once

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

// The outcome of one answer: a small modal window that says whether the answer
// was right and, when it was not, which letter was. Made anew for every answer;
// the caller sets the three fields and calls MostraModale().
class frmMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmMessage(QWidget* parent = nullptr);

    QPointer<QWidget> MainForm; // only places the window; let go when it closes
    int32_t RispostaCorretta = 0; // 1-based letter (1 = A)
    int32_t RispostaData = 0;
    // The answers the question offers: a correct answer past them names none.
    int32_t NumeroRisposte = 26;
    // Why the right answer is right, as shown; empty for a question without one,
    // which gets the window exactly as it always was.
    QString Spiegazione;

    // Places the window and fills its texts from the three fields.
    void Carica();
    // Carica(), then shows the window modally; returns when it has closed.
    void MostraModale();

    QLabel* lbRiga1() const { return lbRiga1_; }
    QLabel* lbRiga2() const { return lbRiga2_; }
    QLabel* lbSpiegazione() const { return lbSpiegazione_; }
    QWidget* picBand() const { return picBand_; }
    QPushButton* cmdOK() const { return cmdOK_; }

    // Tests look at (and usually close) every outcome window once it runs
    // modally; nullptr puts the user back in charge.
    static void ImpostaAllaApertura(std::function<void(frmMessage&)> osservatore);

protected:
    void done(int esito) override;

private:
    QPushButton* cmdOK_ = nullptr;
    QWidget* picBand_ = nullptr;
    QLabel* lbRiga1_ = nullptr;
    QLabel* lbRiga2_ = nullptr;
    QLabel* lbSpiegazione_ = nullptr;
    QScrollArea* scrSpiegazione_ = nullptr;

    // Widens and lengthens the window for the explanation, within the screen.
    void FaiPostoAllaSpiegazione();
};
