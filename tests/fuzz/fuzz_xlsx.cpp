// The XLSX reader. An input that is a zip file goes in as it is; any other input
// is cut at NUL bytes into a worksheet, shared strings, a workbook and styles,
// packed into a fresh zip, so the fuzzer reaches the XML reading past the
// compression. The styles part is also tried as a number format of its own.

#include "FuzzImporta.h"

#include "import/QtLettoreXlsx.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<std::string_view> Parti(std::string_view byte)
{
    std::vector<std::string_view> parti;
    for (size_t inizio = 0;;) {
        const size_t nul = byte.find('\0', inizio);
        parti.push_back(byte.substr(inizio, nul == std::string_view::npos ? std::string_view::npos : nul - inizio));
        if (nul == std::string_view::npos || parti.size() == 4)
            break;
        inizio = nul + 1;
    }
    return parti;
}

std::string Impacchetta(const std::vector<std::string_view>& parti)
{
    static const char* const kNomi[]
        = { "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/workbook.xml", "xl/styles.xml" };
    zip_error_t errore;
    zip_error_init(&errore);
    zip_source_t* memoria = zip_source_buffer_create(nullptr, 0, 0, &errore);
    zip_t* zip = memoria ? zip_open_from_source(memoria, ZIP_TRUNCATE, &errore) : nullptr;
    zip_error_fini(&errore);
    if (!zip) {
        if (memoria)
            zip_source_free(memoria);
        return {};
    }
    zip_source_keep(memoria);
    for (size_t k = 0; k < parti.size(); ++k) {
        zip_source_t* voce = zip_source_buffer(zip, parti[k].data(), parti[k].size(), 0);
        if (voce && zip_file_add(zip, kNomi[k], voce, ZIP_FL_OVERWRITE) < 0)
            zip_source_free(voce);
    }
    std::string risultato;
    if (zip_close(zip) == 0 && zip_source_open(memoria) == 0) {
        zip_source_seek(memoria, 0, SEEK_END);
        const zip_int64_t dimensione = zip_source_tell(memoria);
        zip_source_seek(memoria, 0, SEEK_SET);
        if (dimensione > 0) {
            risultato.resize(static_cast<size_t>(dimensione));
            if (zip_source_read(memoria, risultato.data(), static_cast<zip_uint64_t>(dimensione)) != dimensione)
                risultato.clear();
        }
        zip_source_close(memoria);
    } else {
        zip_discard(zip);
    }
    zip_source_free(memoria);
    return risultato;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione)
{
    const std::string_view byte(reinterpret_cast<const char*>(dati), dimensione);
    if (byte.starts_with("PK")) {
        ControllaBancaImportata(importa::LeggiXlsx(byte));
        return 0;
    }
    const auto parti = Parti(byte);
    ControllaBancaImportata(importa::LeggiXlsx(Impacchetta(parti)));
    if (parti.size() == 4 && parti[3].size() < 256)
        for (const double valore : { 0.0, -1.5, 45352.75, 1e300, -1e-300, 2958466.0, 0.999999999 })
            (void)importa::NumeroComeExcel(valore, parti[3], valore < 0);
    return 0;
}
