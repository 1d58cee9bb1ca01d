#pragma once

// The generator's wizard under test: a temporary program folder with a bank and
// a session, the desktop stand-ins, a recorder in place of the process end, and
// the documents written into the temporary folder.

#include "FakePiattaforma.h"
#include "TempDir.h"

#include "generator/CLastrafo.h"
#include "generator/ModGlobalLF.h"
#include "generator/frmMain.h"
#include "generator/wordprocessor/QtDocxWord.h"
#include "model/ModEncoding.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <zip.h>

namespace wizard {

// A bank of `quesiti` questions with three answers, the correct one first;
// question n has the official number 1000 + n.
inline std::string Banca(int quesiti)
{
    std::string banca = "NR:3\r\nAM:Diritto\r\nAM:Informatica\r\n";
    for (int n = 1; n <= quesiti; ++n) {
        const std::string numero = std::to_string(n);
        banca += "QI:" + std::to_string(1000 + n) + "," + std::to_string(1 + n % 2) + ",2,1\r\n";
        banca += "QD:" + CodificaTesto("Domanda " + numero, false) + "\r\n";
        for (int r = 1; r <= 3; ++r)
            banca += "R" + std::to_string(r) + ":" + CodificaTesto("Risposta " + numero + char('a' + r - 1), false)
                + "\r\n";
    }
    return banca;
}

inline std::string Sessione(const std::string& banca, const std::string& codici)
{
    return "tessalio ORV1 SaveFile\r\n12/12/2026 21:49|0|" + banca + "|0|0|False|False|0|0|1\r\n0\r\n" + codici
        + "\r\n\r\n\r\n";
}

// The codes 1..n, as the trainer writes them.
inline std::string Codici(int quesiti)
{
    std::string codici;
    for (int n = 1; n <= quesiti; ++n)
        codici += std::to_string(n) + ";";
    return codici;
}

inline std::string LeggiDato(const std::string& nome)
{
    std::ifstream file(std::string(TESSALIO_TEST_DATA) + "/" + nome, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// One entry of a .docx package ("word/document.xml"); empty when missing.
inline std::string VoceDocx(const std::string& percorso, const char* voce)
{
    std::string testo;
    int errore = 0;
    zip_t* archivio = zip_open(percorso.c_str(), ZIP_RDONLY, &errore);
    if (!archivio)
        return testo;
    if (zip_file_t* file = zip_fopen(archivio, voce, 0)) {
        char blocco[4096];
        zip_int64_t letti = 0;
        while ((letti = zip_fread(file, blocco, sizeof blocco)) > 0)
            testo.append(blocco, static_cast<size_t>(letti));
        zip_fclose(file);
    }
    zip_close(archivio);
    return testo;
}

template <class T = QWidget> T* Controllo(QWidget* finestra, const char* nome)
{
    return finestra ? finestra->findChild<T*>(QString::fromLatin1(nome)) : nullptr;
}

// A run of the wizard. The program folder is a temporary folder holding the
// bank "banca.dat"; documents go to its "Documenti" folder.
class Banco {
public:
    TempDir cartella;
    fake::FakePiattaforma piattaforma;
    QPointer<lastrafo::frmMain> finestra;
    int terminato = -1; // the exit code the process would have ended with

    Banco()
    {
        ModGlobalLF::ImpostaTermina([this](int codice) { terminato = codice; });
        const std::string documenti = cartella.File("Documenti");
        std::filesystem::create_directory(documenti);
        ModGlobalLF::ImpostaFabbricaWord([documenti] {
            return CreaWordIn(ModGlobalLF::ImpostazioniStampa.Documento.value_or(TipoDocumento::Docx), documenti);
        });
    }
    ~Banco()
    {
        delete finestra.data();
        ModGlobalLF::Generatore.reset();
        ModGlobalLF::ImpostaTermina(nullptr);
        ModGlobalLF::ImpostaFabbricaWord(nullptr);
    }
    Banco(const Banco&) = delete;
    Banco& operator=(const Banco&) = delete;

    void ScriviBanca(int quesiti, const std::string& nome = "banca.dat") { cartella.Scrivi(nome, Banca(quesiti)); }
    // A session on "banca.dat"; returns its full path.
    std::string ScriviSessione(const std::string& codici, const std::string& nome = "sessione.tmp")
    {
        cartella.Scrivi(nome, Sessione("banca.dat", codici));
        return cartella.File(nome);
    }

    // Loads and shows the window; false when the program would have ended
    // before showing it.
    bool Avvia(const std::string& riga)
    {
        finestra = lastrafo::frmMain::Avvia(riga);
        if (!finestra)
            return false;
        finestra->show();
        return true;
    }

    // Waits for the reading step to move on (true) or to end the process.
    bool AttendiLettura()
    {
        if (!finestra)
            return false;
        return QTest::qWaitFor([this] { return terminato >= 0 || finestra->PassoCorrente() >= 2; }, 5000)
            && terminato < 0;
    }

    // Started on `quesiti` questions, at the welcome step.
    bool AvviaCon(int quesiti)
    {
        ScriviBanca(quesiti);
        return Avvia(ScriviSessione(Codici(quesiti))) && AttendiLettura();
    }

    int Passo() const { return finestra ? finestra->PassoCorrente() : 0; }
    QAbstractButton* Pulsante(const char* nome) const { return Controllo<QAbstractButton>(finestra, nome); }
    void Clicca(const char* nome) const
    {
        if (QAbstractButton* pulsante = Pulsante(nome))
            pulsante->click();
    }
    void CliccaControllo(const char* nome) const
    {
        if (QWidget* controllo = Controllo(finestra, nome))
            QTest::mouseClick(controllo, Qt::LeftButton);
    }
    // The enabled state of back, forward and "Esci" as "110"-style text.
    std::string Pulsanti() const
    {
        std::string stato;
        for (const char* nome : { "cmdWalk0", "cmdWalk1", "cmdEsci" })
            stato += Pulsante(nome) && Pulsante(nome)->isEnabled() ? '1' : '0';
        return stato;
    }
    // The text of a label of step `passo` (0 to 6, as ucStep0..ucStep6), or of
    // the frame for -1.
    QString Testo(int passo, const char* nome) const
    {
        QWidget* dove = passo < 0 ? finestra.data() : Controllo(finestra, ("ucStep" + std::to_string(passo)).c_str());
        const QLabel* etichetta = Controllo<QLabel>(dove, nome);
        return etichetta ? etichetta->text() : QString();
    }
    // Waits for the building step to hand over to the end step.
    bool AttendiFine()
    {
        return QTest::qWaitFor([this] { return !finestra || finestra->PassoCorrente() == 7; }, 20000) && finestra;
    }
};

} // namespace wizard
