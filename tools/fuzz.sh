#!/usr/bin/env bash
# Fuzzes each reader with libFuzzer (clang, AddressSanitizer, UBSan).
#
#   bash tools/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
#
# Targets: banca codifica statistiche check sessione csv xlsx aiken gift moodle
# andamento catalogo simulazioni impostazioni (all by default).
# Each run starts from the seed corpus in tests/fuzz/corpus/<target> and keeps
# what it finds in build-fuzz/corpus/<target>; crashes land in
# build-fuzz/crashes/<target>. To keep an input as a regression seed, copy it
# into tests/fuzz/corpus/<target>: the test command replays every seed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=()
  for f in tests/fuzz/fuzz_*.cpp; do t="${f##*/fuzz_}"; targets+=("${t%.cpp}"); done
fi

bash tools/setup.sh
command -v clang++ >/dev/null || { sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo; $sudo apt-get install -y -qq clang libclang-rt-14-dev; }
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSALIO_SANITIZE=ON -DTESSALIO_FUZZ=ON -DTESSALIO_BUILD_GUI=OFF -DTESSALIO_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target $(printf 'fuzz_%s ' "${targets[@]}")

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
for t in "${targets[@]}"; do
  corpus="build-fuzz/corpus/$t"
  crashes="build-fuzz/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  dict=()
  [ -f "tests/fuzz/$t.dict" ] && dict=(-dict="tests/fuzz/$t.dict")
  echo "== fuzz_$t for ${seconds}s"
  build-fuzz/bin/fuzz_"$t" "$corpus" "tests/fuzz/corpus/$t" "${dict[@]}" \
    -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -max_len=65536 \
    -artifact_prefix="$crashes/" -print_final_stats=1 2>&1 | grep -E "^(#[0-9]+ +DONE|stat::|==|SUMMARY|Done)" || true
  echo "   corpus: $(ls "$corpus" | wc -l) inputs; crashes: $(ls "$crashes" | wc -l)"
done
