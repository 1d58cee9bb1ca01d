#pragma once

// Ground for the tests of the trainer's windows: a temporary program folder
// (also the temporary folder) holding a small bank written for the test, the
// desktop stand-ins (settings in a map, queued message box answers, recorded
// program starts), a clean TestCorrente, and helpers that find windows and
// controls by their object names.

#include "FakePiattaforma.h"
#include "TempDir.h"

#include "model/ModEncoding.h"
#include "model/Testo1252.h"
#include "platform/QtTesto.h"
#include "stats/cRecordBase.h"
#include "trainer/Finestre.h"
#include "trainer/ModTessalio.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace prova {

inline std::string Cp1252(const std::string& utf8)
{
    const auto testo = Cp1252DaUtf8(utf8);
    return testo ? *testo : std::string();
}

struct Domanda {
    Domanda(int32_t id, int32_t arg = 1, int32_t diff = 1, std::string t = {})
        : idGazzetta(id)
        , argomento(arg)
        , difficolta(diff)
        , testo(std::move(t))
    {
    }
    int32_t idGazzetta;
    int32_t argomento; // 1-based topic
    int32_t difficolta; // 9: annulled
    std::string testo; // UTF-8; empty: "Domanda <IDGazzetta>"
};

// Bank text: Windows-1252, CR LF, four answers, texts encoded. Topic names are UTF-8.
inline std::string TestoBanca(const std::vector<std::string>& argomenti, const std::vector<Domanda>& domande)
{
    std::string testo;
    for (const auto& a : argomenti)
        testo += "AM:" + Cp1252(a) + "\r\n";
    for (const auto& d : domande) {
        testo += "QI:" + std::to_string(d.idGazzetta) + "," + std::to_string(d.argomento) + ","
            + std::to_string(d.difficolta) + ",1\r\n";
        const std::string domanda = d.testo.empty() ? "Domanda " + std::to_string(d.idGazzetta) : d.testo;
        testo += "QD:" + CodificaTesto(Cp1252(domanda), false) + "\r\n";
        for (int k = 1; k <= 4; ++k)
            testo += "R" + std::to_string(k) + ":" + CodificaTesto("Risposta " + std::to_string(k), false) + "\r\n";
    }
    return testo;
}

// `quante` questions spread round-robin over the topics, IDGazzetta 1, 2, ...
// The bank format wants each topic's questions together, so they are grouped.
inline std::vector<Domanda> Domande(int32_t quante, int32_t argomenti)
{
    std::vector<Domanda> domande;
    int32_t id = 1;
    for (int32_t a = 1; a <= argomenti; ++a)
        for (int32_t i = a; i <= quante; i += argomenti)
            domande.push_back({ id++, a });
    return domande;
}

inline constexpr const char* kBanca = "gui_banca.dat";

class Ambiente {
public:
    TempDir cartella;
    fake::FakePiattaforma piattaforma;
    int quizAperti = 0;
    int impostazioniAperte = 0;

    Ambiente()
    {
        TestCorrente = cTestCorrente {};
        TestCorrente.FileConcorso = kBanca;
        TestCorrente.DescrizioneConcorso = "Concorso di prova - Concorsi ORV 2009";
        RilasciaTest();
        if (Concorsi.empty())
            InizializzaConcorsi();
        finestre::ImpostaMostraQuiz([this] { ++quizAperti; });
        finestre::ImpostaMostraImpostazioni([this] { ++impostazioniAperte; });
    }
    ~Ambiente()
    {
        // Windows left by a test go before the folder they read from.
        // Guarded: deleting a window also deletes the dialogs it parents.
        QList<QPointer<QWidget>> finestre;
        for (QWidget* w : QApplication::topLevelWidgets())
            finestre << w;
        for (const auto& w : finestre)
            delete w.data();
        RilasciaTest();
        finestre::ImpostaMostraQuiz({});
        finestre::ImpostaMostraImpostazioni({});
    }
    Ambiente(const Ambiente&) = delete;
    Ambiente& operator=(const Ambiente&) = delete;

    void ScriviBanca(const std::vector<std::string>& argomenti, const std::vector<Domanda>& domande,
        const std::string& nome = kBanca) const
    {
        cartella.Scrivi(nome, TestoBanca(argomenti, domande));
    }

    // Writes the statistics record of question `codice` into the bank's ".rec" file.
    void ScriviRecord(int32_t codice, const cRecordSpec& record, const std::string& banca = kBanca) const
    {
        cRecordBase store;
        const std::string file = cartella.File(banca + ".rec");
        if (!store.OpenExisting(file))
            (void)store.CreateNew(file);
        store.WriteRecord(codice, record);
    }
    cRecordSpec LeggiRecord(int32_t codice, const std::string& banca = kBanca) const
    {
        cRecordBase store;
        (void)store.OpenExisting(cartella.File(banca + ".rec"));
        return store.ReadRecord(codice);
    }

    std::vector<std::string> Testi() const
    {
        std::vector<std::string> testi;
        for (const auto& m : piattaforma.messageBox.mostrati)
            testi.push_back(m.testo);
        return testi;
    }
};

// The visible top-level window of that object name; nullptr when there is none.
template <class T = QWidget> T* Finestra(const char* nome)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(nome))
            if (T* t = qobject_cast<T*>(w))
                return t;
    return nullptr;
}

inline int ContaFinestre(const char* nome)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(nome))
            ++n;
    return n;
}

// A control by object name; the test fails when it is missing.
template <class T> T* Controllo(QObject* finestra, const char* nome)
{
    T* c = finestra ? finestra->findChild<T*>(QLatin1String(nome)) : nullptr;
    if (!c)
        qFatal("control %s not found", nome);
    return c;
}

// The visible, enabled push buttons of `finestra` that Return or the keypad's
// Enter, pressed while the button has the focus, do not press exactly once.
// The buttons' own handlers are disconnected first, so nothing else happens.
inline QStringList PulsantiSordiAllInvio(QWidget* finestra)
{
    QStringList sordi;
    for (QPushButton* pulsante : finestra->findChildren<QPushButton*>()) {
        if (!pulsante->isVisible() || !pulsante->isEnabled())
            continue;
        QObject::disconnect(pulsante, &QPushButton::clicked, nullptr, nullptr);
        QSignalSpy premuto(pulsante, &QPushButton::clicked);
        for (Qt::Key tasto : { Qt::Key_Return, Qt::Key_Enter }) {
            pulsante->setFocus();
            QTest::keyClick(pulsante, tasto, tasto == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        }
        if (premuto.count() != 2)
            sordi << pulsante->objectName();
    }
    return sordi;
}

// Runs `azione` on the modal window that the next step opens, once it is shown.
inline void QuandoModale(std::function<void(QWidget*)> azione)
{
    QTimer::singleShot(0, qApp, [azione = std::move(azione)] {
        QWidget* modale = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((modale = QApplication::activeModalWidget()) != nullptr, 5000);
        azione(modale);
    });
}

} // namespace prova
