#pragma once

// Wall-clock timings shared by the benchmarks.

#include <algorithm>
#include <chrono>
#include <vector>

namespace misura {

// The best of `ripetizioni` runs, in milliseconds.
template <class F> double MiglioreMs(F&& lavoro, int ripetizioni)
{
    double migliore = 1e300;
    for (int i = 0; i < ripetizioni; ++i) {
        const auto inizio = std::chrono::steady_clock::now();
        lavoro();
        migliore = std::min(
            migliore, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio).count());
    }
    return migliore;
}

// The median of `ripetizioni` runs, in milliseconds.
template <class F> double MedianaMs(F&& lavoro, int ripetizioni)
{
    std::vector<double> tempi;
    for (int i = 0; i < ripetizioni; ++i) {
        const auto inizio = std::chrono::steady_clock::now();
        lavoro();
        tempi.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio).count());
    }
    std::sort(tempi.begin(), tempi.end());
    return tempi[tempi.size() / 2];
}

} // namespace misura
