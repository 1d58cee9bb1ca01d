#include "trainer/QtMain.h"

#include "trainer/Finestre.h"
#include "trainer/ModTessalio.h"
#include "trainer/frmMain.h"
#include "trainer/frmSelConcorso.h"
#include "trainer/frmStart.h"

void Main()
{
    // The file-system service is made on first use (FileSystem()).
    InizializzaConcorsi();
    finestre::ImpostaMostraImpostazioni([] {
        auto* finestra = new frmStart;
        finestra->show();
    });
    finestre::ImpostaMostraQuiz([] { MostraFinestraQuiz(); });

    auto* concorsi = new frmSelConcorso;
    concorsi->show();
}
