#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks, runs them, times velquin-render against the same figure drawn with
# numpy + matplotlib, and writes one table to bench/RESULTS.md and stdout.
#
#   bench/compare.sh            # 5 counted runs of each whole-process command
#   RUNS=9 bench/compare.sh     # more runs on a noisy machine
#
# Installs what is missing first (Debian packages, through sudo when not root). The three
# pattern files are made once into build/bench-data/ and reused.
set -euo pipefail

cd "$(dirname "$0")/.."
# shellcheck source=bench/results-section.sh
source bench/results-section.sh
# shellcheck source=bench/private-display.sh
source bench/private-display.sh
root=$(pwd)
runs=${RUNS:-5}
sizes=(10000 100000 1000000)
data="$root/build/bench-data"
bin="$root/build/bench"
py=/usr/bin/python3  # Debian's, with Debian's numpy and matplotlib

# --- what is needed -----------------------------------------------------------------------------
bench/install-bench-deps.sh

# --- build: only what is measured -----------------------------------------------------------------
cmake --preset bench >/dev/null
cmake --build --preset bench --parallel 2 --target velquin-render velquin_bench velquin_first_window velquin_floor

# --- pattern files ----------------------------------------------------------------------------------
mkdir -p "$data"
for n in "${sizes[@]}"; do
  f="$data/pattern-$n.txt"
  if [ ! -s "$f" ]; then
    "$py" scripts/make-example.py --points "$n" --phases 3 --seed 7 -o "$f.part"
    mv "$f.part" "$f"
  fi
done

make_work_folder
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# --- in-process benchmarks -----------------------------------------------------------------------------
echo "Running the in-process benchmarks ..." >&2
VELQUIN_BENCH_DATA="$data" "$bin/bench/velquin_bench" \
  --benchmark_out="$work/bench.json" --benchmark_out_format=json >&2

# --- whole process: velquin-render beside the Python script -----------------------------------------------
# One line per run: size, tool, wall s, CPU s (user + sys), peak resident KiB. The commands
# alternate, so a drift in the machine's speed touches all; run 0 is a warm-up and not counted.
timed() {  # timed SIZE TOOL RUN COMMAND...
  local size=$1 tool=$2 run=$3
  shift 3
  local t0 t1
  t0=$EPOCHREALTIME
  /usr/bin/time -f '%U %S %M' -o "$work/time.txt" "$@" >/dev/null 2>>"$work/commands.log"
  t1=$EPOCHREALTIME
  if [ "$run" -eq 0 ]; then return 0; fi
  read -r user sys rss <"$work/time.txt"
  awk -v s="$size" -v t="$tool" -v a="$t0" -v b="$t1" -v u="$user" -v y="$sys" -v m="$rss" \
    'BEGIN { printf "%s %s %.4f %.3f %s\n", s, t, b - a, u + y, m }' >>"$work/process.txt"
}
: >"$work/process.txt"
for n in "${sizes[@]}"; do
  echo "Timing whole processes at $n points ..." >&2
  for run in $(seq 0 "$runs"); do
    timed "$n" velquin "$run" "$bin/src/velquin-render" "$data/pattern-$n.txt" -o "$work/velquin-$n.png"
    timed "$n" python "$run" "$py" bench/reference_plot.py "$data/pattern-$n.txt" -o "$work/python-$n.png"
    timed "$n" floor "$run" "$bin/bench/velquin_floor" "$data/pattern-$n.txt" -o "$work/floor-$n.png"
    timed "$n" python-plot "$run" "$py" bench/reference_plot.py --markers plot "$data/pattern-$n.txt" \
      -o "$work/python-plot-$n.png"
  done
  for out in "$work/velquin-$n.png" "$work/python-$n.png" "$work/floor-$n.png" "$work/python-plot-$n.png"; do
    [ -s "$out" ] || { echo "no figure written: $out (see below)" >&2; cat "$work/commands.log" >&2; exit 1; }
  done
done

# --- first painted main window ---------------------------------------------------------------------------
start_private_display "$work"
echo "Timing the first window ..." >&2
: >"$work/window.txt"
for run in $(seq 0 "$runs"); do
  line=$(env "${platform_env[@]}" "$bin/bench/velquin_first_window" --open "$data/pattern-1000000.txt" \
    2>>"$work/commands.log")
  if [ "$run" -gt 0 ]; then echo "$line" >>"$work/window.txt"; fi
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# --- the table ----------------------------------------------------------------------------------------
{
  echo "# Benchmark results"
  echo
  commit=$(measured_commit)
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), commit $commit."
  cpu_field() { grep -m1 "^$1" /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'; }
  echo "Machine: $(nproc) cores, $(cpu_field 'model name') (family $(cpu_field 'cpu family'), model $(cpu_field 'model\s'))," \
    "Linux $(uname -r). Load average (1, 5, 15 min) $load_before before the runs, $load_after after."
  if awk -v a="${load_before%% *}" -v b="${load_after%% *}" -v n="$(nproc)" 'BEGIN { exit !(a + b > n) }'; then
    echo "The cores were shared with other work during these runs (see the load average): wall times run"
    echo "long, while CPU times and the run-by-run ratios hold up much better."
  fi
  echo
  "$py" bench/results_table.py "$work/bench.json" "$work/process.txt" "$work/window.txt" "$runs"
  echo
  echo "Reproduce with \`bench/compare.sh\` (\`RUNS=N\` for more whole-process runs)."
  # The sections below the table (bench/series.sh's, bench/batch.sh's, notes) are kept as they stand.
  if grep -q '^## ' bench/RESULTS.md 2>/dev/null; then
    echo
    sed -n '/^## /,$p' bench/RESULTS.md
  fi
} >"$work/RESULTS.md"
cp "$work/RESULTS.md" bench/RESULTS.md
cat bench/RESULTS.md
