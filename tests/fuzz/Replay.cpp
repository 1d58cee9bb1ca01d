// Replays fuzz inputs through a target without libFuzzer: every file named on
// the command line, or found in a folder named there, in sorted order. The
// test command uses it to run each corpus, quickly and deterministically.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione);

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> file;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path percorso(argv[i]);
        if (std::filesystem::is_directory(percorso)) {
            for (const auto& voce : std::filesystem::recursive_directory_iterator(percorso))
                if (voce.is_regular_file())
                    file.push_back(voce.path());
        } else {
            file.push_back(percorso);
        }
    }
    std::sort(file.begin(), file.end());
    for (const auto& percorso : file) {
        std::ifstream ingresso(percorso, std::ios::binary);
        const std::string dati((std::istreambuf_iterator<char>(ingresso)), {});
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(dati.data()), dati.size());
    }
    std::printf("%zu inputs replayed\n", file.size());
    return file.empty() ? 1 : 0;
}
