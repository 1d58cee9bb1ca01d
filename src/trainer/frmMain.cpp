#include "trainer/frmMain.h"

#include "trainer/Finestre.h"
#include "trainer/ModTessalio.h"

#include <QMessageBox>

// Placeholder until the quiz window lands: tells how many questions the test
// holds and goes back to the set-up window.
void MostraFinestraQuiz()
{
    QMessageBox::information(nullptr, "Tessalio",
                             QString("Il test contiene %1 quesiti.").arg(QuesitiTest ? QuesitiTest->Count() : 0));
    RilasciaTest();
    finestre::MostraImpostazioni();
}
