#pragma once

// Timings shared by the benchmarks.

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace misura {

// The processor time of the process so far, in milliseconds, kernel time
// included: on a machine shared with other work it moves far less than the
// clock on the wall.
inline double ProcessoreMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The best processor time of `ripetizioni` runs, in milliseconds: other work on
// the machine only ever adds to a run.
template <class F> double MiglioreProcessoreMs(F&& lavoro, int ripetizioni)
{
    double migliore = 1e300;
    for (int i = 0; i < ripetizioni; ++i) {
        const double inizio = ProcessoreMs();
        lavoro();
        migliore = std::min(migliore, ProcessoreMs() - inizio);
    }
    return migliore;
}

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
