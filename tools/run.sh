#!/usr/bin/env bash
# Sets up the machine, builds both programs and the banks, starts the trainer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALIO_BUILD_TESTS=OFF -DTESSALIO_BUILD_BENCH=OFF
cmake --build build
exec build/bin/Tessalio_ORV
