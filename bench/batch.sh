#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times one velquin-render batch run over 100 patterns of 10^4 points against one Python process
# that draws the same figures in turn (bench/reference_batch.py, numpy and matplotlib imported
# once), and writes the result as the "Batch rendering" section at the end of bench/RESULTS.md.
#
#   bench/batch.sh            # 3 counted runs of each command after one warm-up
#   RUNS=5 bench/batch.sh     # more runs on a noisy machine
#
# Installs what is missing first (Debian packages, through sudo when not root). The pattern
# files are made once into build/bench-data/ and reused.
set -euo pipefail

cd "$(dirname "$0")/.."
# shellcheck source=bench/results-section.sh
source bench/results-section.sh
root=$(pwd)
runs=${RUNS:-3}
count=100
points=10000
data="$root/build/bench-data/batch-$points"
render="$root/build/bench/src/velquin-render"
py=/usr/bin/python3  # Debian's, with Debian's numpy and matplotlib

# --- what is needed -----------------------------------------------------------------------------
bench/install-bench-deps.sh

cmake --preset bench >/dev/null
cmake --build --preset bench --parallel 2 --target velquin-render

# --- pattern files: three phases each, a seed per file --------------------------------------------
mkdir -p "$data"
patterns=()
for i in $(seq -w 1 "$count"); do
  f="$data/pattern-$i.txt"
  if [ ! -s "$f" ]; then
    "$py" scripts/make-example.py --points "$points" --phases 3 --seed "$((10#$i))" -o "$f.part" >/dev/null
    mv "$f.part" "$f"
  fi
  patterns+=("$f")
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# --- the two commands, alternating; run 0 is a warm-up ------------------------------------------------
# One line per counted run: tool, wall s, CPU s (user + sys, with the processes it waited for).
: >"$work/runs.txt"
timed() {  # timed TOOL RUN OUT_DIR COMMAND...
  local tool=$1 run=$2 out=$3
  shift 3
  rm -rf "$out" && mkdir -p "$out"
  local t0 t1
  t0=$EPOCHREALTIME
  /usr/bin/time -f '%U %S' -o "$work/time.txt" "$@" >/dev/null 2>>"$work/commands.log"
  t1=$EPOCHREALTIME
  local written
  written=$(find "$out" -name '*.png' -size +0 | wc -l)
  if [ "$written" -ne "$count" ]; then
    echo "$tool wrote $written of $count figures (see below)" >&2
    cat "$work/commands.log" >&2
    exit 1
  fi
  if [ "$run" -eq 0 ]; then return 0; fi
  read -r user sys <"$work/time.txt"
  awk -v t="$tool" -v a="$t0" -v b="$t1" -v u="$user" -v y="$sys" \
    'BEGIN { printf "%s %.3f %.3f\n", t, b - a, u + y }' | tee -a "$work/runs.txt" >&2
}
for run in $(seq 0 "$runs"); do
  echo "Batch run $run of $runs ..." >&2
  timed velquin "$run" "$work/velquin" "$render" "${patterns[@]}" -o "$work/velquin/{stem}.png"
  timed python "$run" "$work/python" "$py" bench/reference_batch.py "$work/python" "${patterns[@]}"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# --- the section ------------------------------------------------------------------------------------
section="$work/section.md"
{
  echo "## Batch rendering"
  echo
  commit=$(measured_commit)
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), commit $commit, $(nproc) cores; load average (1, 5, 15 min)" \
    "$load_before before the runs, $load_after after."
  echo
  awk -v runs="$runs" -v count="$count" '
    function median(a, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    $1 == "velquin" { v++; vw[v] = $2; vc[v] = $3 }
    $1 == "python" { p++; pw[p] = $2; pc[p] = $3; rw[p] = $2 / vw[p]; rc[p] = $3 / vc[p] }
    END {
      mvw = median(vw, v); mvc = median(vc, v); mpw = median(pw, p); mpc = median(pc, p)
      mrw = median(rw, p); mrc = median(rc, p)
      print "| Figure | `velquin-render` batch | Python loop | Speed-up: wall (CPU) | Target | Target met |"
      print "|---|---:|---:|---:|---|---|"
      printf "| %d patterns of 10^4 points to PNG in one command, s: wall (CPU) | %.2f (%.2f) | %.1f (%.1f) | %.1fx (%.1fx) | >= 10x | %s |\n",
        count, mvw, mvc, mpw, mpc, mrw, mrc, (mrw >= 10 ? "met" : "**not met**")
    }' "$work/runs.txt"
  echo
  echo "How it is taken: \`velquin-render build/bench-data/batch-10000/pattern-*.txt -o OUT/{stem}.png\`" \
    "(default options, one process per core) against \`bench/reference_batch.py\`, one Debian" \
    "/usr/bin/python3 process that imports numpy and matplotlib (Agg) once and draws" \
    "\`bench/reference_plot.py\`'s figure of each file in turn. $runs counted runs of each after one" \
    "warm-up, the two alternating; medians, and the speed-up as the median of the run-by-run ratios;" \
    "the verdict uses wall time. CPU time is user + system from GNU time and includes the share" \
    "processes velquin-render waits for. Reproduce with \`bench/batch.sh\` (\`RUNS=N\` for more runs)."
} >"$section"

replace_results_section "## Batch rendering" "$section"
cat "$section"
