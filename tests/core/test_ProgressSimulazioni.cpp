// "tessalio-banca progress --json" with the exam simulations' results.

#include "Progress.h"
#include "ProvaTrainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// Runs banca::Progress on the fixture's bank file, collecting standard output and error into one
// string so each check sees both.
class ProgressSimulazioni : public prova::ProvaTrainer {
protected:
    int Progress(std::string& uscita, const std::string& log = {})
    {
        std::ostringstream o, e;
        const int esito = banca::Progress(dir.File(kBanca), log, {}, true, o, e);
        uscita = o.str() + e.str();
        return esito;
    }
};

TEST_F(ProgressSimulazioni, RisultatiNelJsonERigheGuasteContate)
{
    ScriviBanca({ "Uno" }, { { 1, 1, 1 }, { 2, 1, 1 } });
    std::string uscita;
    ASSERT_EQ(Progress(uscita), 0) << uscita;
    // With no results file, the list is empty and nothing is counted as skipped.
    EXPECT_NE(uscita.find("\"simulations\": [],\n\"simulations_skipped_lines\": 0,\n\"review\""), std::string::npos) << uscita;

    // Three lines: the second is cut short, so it is skipped and counted. The third has an empty
    // pass-mark field, so pass_mark and passed come out null.
    dir.Scrivi("prova.sim",
        "12/12/2026 21:49:52|4|2|1|1|1.67|4|1|95|4|60|1|-0.33|0\r\n"
        "12/12/2026 21:49:52|4|2|1|\r\n"
        "13/12/2026 9:05|30|30|0|0|30|30||1800|30|30|1|0|0\r\n");
    ASSERT_EQ(Progress(uscita), 0) << uscita;
    // Day/month/year dates are written as ISO, and "9:05" is padded to "09:05:00".
    EXPECT_NE(uscita.find("\"simulations\": [\n"
                          "{\"date\": \"2026-12-12\", \"time\": \"21:49:52\", \"questions\": 4, \"right\": 2, "
                          "\"wrong\": 1, \"omitted\": 1, \"score\": 1.67, \"max_score\": 4, \"pass_mark\": 1, "
                          "\"passed\": true, \"seconds\": 95},\n"
                          "{\"date\": \"2026-12-13\", \"time\": \"09:05:00\", \"questions\": 30, \"right\": 30, "
                          "\"wrong\": 0, \"omitted\": 0, \"score\": 30, \"max_score\": 30, \"pass_mark\": null, "
                          "\"passed\": null, \"seconds\": 1800}],\n"
                          "\"simulations_skipped_lines\": 1,\n\"review\": {"),
        std::string::npos)
        << uscita;

    // A results file that is there but cannot be read stops the command, as the log does.
    std::filesystem::remove(dir.File("prova.sim"));
    // A folder with the file's name exists but cannot be read as a file, so the command returns 1
    // and names it.
    std::filesystem::create_directory(dir.File("prova.sim"));
    EXPECT_EQ(Progress(uscita), 1);
    EXPECT_NE(uscita.find("prova.sim"), std::string::npos);
}

} // namespace
