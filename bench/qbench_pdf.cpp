// The printable test of 500 questions in each layout, side by side: our .docx,
// our PDF, and the conversion of that same .docx to PDF by LibreOffice
// headless (the peer a user without our PDF would use), when it is installed.
// Prints the best of three runs of each.

#include "generator/CLastrafo.h"
#include "generator/wordprocessor/QtDocxWord.h"

#include "FakePiattaforma.h"
#include "ProvaStampa.h"
#include "TempDir.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sys/resource.h>

namespace {

using Orologio = std::chrono::steady_clock;

double Ms(Orologio::time_point inizio, Orologio::time_point fine)
{
    return std::chrono::duration<double, std::milli>(fine - inizio).count();
}

// The processor time of this process, in milliseconds: on a busy machine the
// wall clock also counts the other programs' turns.
double Cpu()
{
    return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Builds the document; the milliseconds of Build (wall clock, and processor
// time in `cpu`), or a negative value.
double Costruisci(TempDir& dir, int formato, TipoDocumento tipo, std::string& percorso, double& cpu)
{
    CLastrafo generatore([&] { return CreaWordIn(tipo, dir.Percorso(), false); });
    if (!generatore.CaricaQuesitiDaSessione(dir.File("s.test"), true))
        return -1;
    generatore.Formato = formato;
    generatore.MostraCodici = true;
    const double cpuInizio = Cpu();
    const auto inizio = Orologio::now();
    const auto esito = generatore.Build();
    const auto fine = Orologio::now();
    cpu = std::min(cpu, Cpu() - cpuInizio);
    if (esito != EsitoCostruzione::Ok) {
        std::fprintf(stderr, "costruzione fallita: %s\n", generatore.DescrizioneErrore().c_str());
        return -1;
    }
    percorso = generatore.PercorsoDocumento();
    return Ms(inizio, fine);
}

// Processor time of the finished children, in milliseconds.
double CpuFigli()
{
    rusage uso {};
    getrusage(RUSAGE_CHILDREN, &uso);
    return uso.ru_utime.tv_sec * 1000.0 + uso.ru_utime.tv_usec / 1000.0 + uso.ru_stime.tv_sec * 1000.0
        + uso.ru_stime.tv_usec / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TempDir dir;
    fake::FakePiattaforma piattaforma;

    constexpr int kQuesiti = 500;
    prova_stampa::ScriviBancaESessione(dir, kQuesiti);
    FileSystem().ImpostaCartellaProgramma(dir.Percorso());

    // "--no-libreoffice" leaves the peer out (quick runs, profiling).
    const bool conLibreOffice = !QCoreApplication::arguments().contains(QStringLiteral("--no-libreoffice"));
    const QString soffice = conLibreOffice ? QStandardPaths::findExecutable(QStringLiteral("soffice")) : QString();
    // LibreOffice's own profile, made once before the timed runs.
    const QString profilo
        = QStringLiteral("-env:UserInstallation=file://") + QString::fromStdString(dir.File("lo-profilo"));

    std::printf("%d quesiti, migliore di 3 esecuzioni\n", kQuesiti);
    for (int formato : { 1, 2 }) {
        const char* nome = formato == 1 ? "su più righe" : "su più colonne";
        double docx = 1e300, pdf = 1e300, libreoffice = 1e300, cpuDocx = 1e300, cpuPdf = 1e300;
        std::string fileDocx, filePdf;
        for (int r = 0; r < 3; ++r) {
            docx = std::min(docx, Costruisci(dir, formato, TipoDocumento::Docx, fileDocx, cpuDocx));
            pdf = std::min(pdf, Costruisci(dir, formato, TipoDocumento::Pdf, filePdf, cpuPdf));
        }
        if (docx < 0 || pdf < 0)
            return 1;
        std::printf("%-15s .docx: %8.1f ms (processore %.1f ms, %ju byte)\n", nome, docx, cpuDocx,
            static_cast<uintmax_t>(std::filesystem::file_size(fileDocx)));
        std::printf("%-15s PDF:   %8.1f ms (processore %.1f ms, %ju byte)\n", nome, pdf, cpuPdf,
            static_cast<uintmax_t>(std::filesystem::file_size(filePdf)));
        if (soffice.isEmpty())
            continue;
        const QString uscita = QString::fromStdString(dir.File("lo"));
        QDir().mkpath(uscita);
        double cpuLibreOffice = 1e300;
        for (int r = 0; r < 4; ++r) {
            QProcess processo;
            const double cpuInizio = CpuFigli();
            const auto inizio = Orologio::now();
            processo.start(soffice,
                { profilo, QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                    QStringLiteral("--outdir"), uscita, QString::fromStdString(fileDocx) });
            if (!processo.waitForFinished(600000) || processo.exitCode() != 0) {
                std::fprintf(stderr, "LibreOffice non ha convertito il documento\n");
                break;
            }
            if (r > 0) { // the first run only makes the profile
                libreoffice = std::min(libreoffice, Ms(inizio, Orologio::now()));
                cpuLibreOffice = std::min(cpuLibreOffice, CpuFigli() - cpuInizio);
            }
        }
        if (libreoffice < 1e300)
            std::printf("%-15s LibreOffice .docx -> PDF: %8.1f ms (processore %.1f ms); il nostro PDF è %.1f volte "
                        "più veloce (%.1f in tempo di processore)\n",
                nome, libreoffice, cpuLibreOffice, libreoffice / pdf, cpuLibreOffice / cpuPdf);
    }
    return 0;
}
