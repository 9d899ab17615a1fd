#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the series figures and a followed folder, and writes them as the "Series and following"
# section of bench/RESULTS.md (replacing that section, keeping the others):
# - velquin-render's map of 1000 patterns of 10^4 points and waterfall of 200 of them, against
#   bench/reference_series.py drawing the same figures with numpy and matplotlib, in turn;
# - peak memory of the map of 10,000 patterns (the 1000 files, each linked ten times);
# - the window opening the 1000 patterns as a map (velquin_first_window --open-series);
# - the window following a folder of FOLLOW_COUNT small patterns (velquin_follow_folder).
#
#   bench/series.sh                                  # 3 counted runs of each after one warm-up
#   RUNS=5 FOLLOW_COUNT=100000 IDLE_S=30 bench/series.sh
#
# Installs what is missing first (Debian packages, through sudo when not root). The data is made
# once into build/bench-data/ and reused.
set -euo pipefail

cd "$(dirname "$0")/.."
# shellcheck source=bench/private-display.sh
source bench/private-display.sh
# shellcheck source=bench/results-section.sh
source bench/results-section.sh
root=$(pwd)
runs=${RUNS:-3}
follow_count=${FOLLOW_COUNT:-20000}
idle_s=${IDLE_S:-10}
data="$root/build/bench-data"
bin="$root/build/bench"
py=/usr/bin/python3  # Debian's, with Debian's numpy and matplotlib

bench/install-bench-deps.sh
cmake --preset bench >/dev/null
cmake --build --preset bench --parallel 2 --target velquin-render velquin_first_window velquin_follow_folder

# --- data ---------------------------------------------------------------------------------------------
series="$data/series-1000"
if [ "$(find "$series" -name '*.txt' 2>/dev/null | wc -l)" -ne 1000 ]; then
  rm -rf "$series"
  "$py" scripts/make-series.py "$series.part" 1000 10000 >/dev/null
  mv "$series.part" "$series"
fi
mapfile -t files < <(find "$series" -name '*.txt' | sort)
many="$data/series-10000-links"
if [ "$(find "$many" -name '*.txt' 2>/dev/null | wc -l)" -ne 10000 ]; then
  rm -rf "$many" && mkdir -p "$many"
  for copy in 0 1 2 3 4 5 6 7 8 9; do
    for f in "${files[@]}"; do
      base=$(basename "$f" .txt)
      ln "$f" "$many/${base}_$copy.txt"
    done
  done
fi

make_work_folder
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# --- whole processes, in turn; run 0 is a warm-up ------------------------------------------------------
# One line per counted run: figure, tool, wall s, CPU s (user + sys), peak resident KiB.
: >"$work/runs.txt"
timed() {  # timed FIGURE TOOL RUN OUT COMMAND...
  local figure=$1 tool=$2 run=$3 out=$4
  shift 4
  rm -f "$out"
  local t0 t1
  t0=$EPOCHREALTIME
  /usr/bin/time -f '%U %S %M' -o "$work/time.txt" "$@" >/dev/null 2>>"$work/commands.log"
  t1=$EPOCHREALTIME
  [ -s "$out" ] || { echo "$tool wrote no $figure (see below)" >&2; cat "$work/commands.log" >&2; exit 1; }
  if [ "$run" -eq 0 ]; then return 0; fi
  read -r user sys rss <"$work/time.txt"
  awk -v f="$figure" -v t="$tool" -v a="$t0" -v b="$t1" -v u="$user" -v y="$sys" -v m="$rss" \
    'BEGIN { printf "%s %s %.3f %.3f %s\n", f, t, b - a, u + y, m }' | tee -a "$work/runs.txt" >&2
}
for run in $(seq 0 "$runs"); do
  echo "Series run $run of $runs ..." >&2
  timed map velquin "$run" "$work/map.png" "$bin/src/velquin-render" "$series" --series map -o "$work/map.png"
  timed map python "$run" "$work/map-py.png" "$py" bench/reference_series.py map "${files[@]}" -o "$work/map-py.png"
  timed waterfall velquin "$run" "$work/w.png" "$bin/src/velquin-render" "${files[@]:0:200}" --series waterfall \
    -o "$work/w.png"
  timed waterfall python "$run" "$work/w-py.png" "$py" bench/reference_series.py waterfall "${files[@]:0:200}" \
    -o "$work/w-py.png"
  timed map10000 velquin "$run" "$work/m10k.png" "$bin/src/velquin-render" "$many" --series map -o "$work/m10k.png"
done

# --- the window ----------------------------------------------------------------------------------------
start_private_display "$work"
echo "Opening the series in the window ..." >&2
: >"$work/window.txt"
for run in $(seq 0 "$runs"); do
  line=$(env "${platform_env[@]}" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share" \
    "$bin/bench/velquin_first_window" --open-series "$series" 2>>"$work/commands.log")
  if [ "$run" -gt 0 ]; then echo "$line" | tee -a "$work/window.txt" >&2; fi
done
echo "Following a folder of $follow_count patterns ($idle_s s idle) ..." >&2
follow_folder="$data/follow-$follow_count"
env "${platform_env[@]}" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share" \
  "$bin/bench/velquin_follow_folder" "$follow_folder" "$follow_count" "$idle_s" >"$work/follow.txt" \
  2>>"$work/commands.log"
cat "$work/follow.txt" >&2
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# --- the section ----------------------------------------------------------------------------------------
section="$work/section.md"
{
  echo "## Series and following"
  echo
  commit=$(measured_commit)
  cpu=$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), commit $commit, $(nproc) cores ($cpu); load average (1, 5, 15 min)" \
    "$load_before before the runs, $load_after after."
  echo
  awk -v follow_count="$follow_count" '
    function median(a, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    function verdict(ok) { return ok ? "met" : "**not met**" }
    FILENAME ~ /runs.txt$/ {
      k = $1 SUBSEP $2; n[k]++; wall[k, n[k]] = $3; cpu[k, n[k]] = $4; rss[k, n[k]] = $5
      next
    }
    FILENAME ~ /window.txt$/ {
      for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "open_ms") ow[++w] = kv[2]; if (kv[1] == "open_cpu_ms") oc[w] = kv[2] }
      next
    }
    FILENAME ~ /follow.txt$/ { line[++f] = $0; next }
    function med(fig, tool, what,   i, a, k) {
      k = fig SUBSEP tool
      for (i = 1; i <= n[k]; i++) a[i] = (what == "wall" ? wall[k, i] : what == "cpu" ? cpu[k, i] : rss[k, i])
      return median(a, n[k])
    }
    function ratio(fig,   i, a, kv, kp) {
      kv = fig SUBSEP "velquin"; kp = fig SUBSEP "python"
      for (i = 1; i <= n[kv]; i++) a[i] = wall[kp, i] / wall[kv, i]
      return median(a, n[kv])
    }
    END {
      print "| Figure | velquin | reference script | Target | Target met |"
      print "|---|---:|---:|---|---|"
      printf "| 1000 x 10^4 map PNG, whole process, s: wall (CPU) | %.3f (%.3f) | %.2f (%.2f) | | |\n",
        med("map", "velquin", "wall"), med("map", "velquin", "cpu"), med("map", "python", "wall"), med("map", "python", "cpu")
      r = ratio("map")
      printf "| the same, speed-up (median of the pairwise wall ratios) | %.1fx | | >= 12x (stretch 20x) | %s |\n", r, verdict(r >= 12)
      printf "| 200 x 10^4 waterfall PNG, s: wall (CPU) | %.3f (%.3f) | %.2f (%.2f) | | |\n",
        med("waterfall", "velquin", "wall"), med("waterfall", "velquin", "cpu"), med("waterfall", "python", "wall"), med("waterfall", "python", "cpu")
      printf "| the same, speed-up | %.1fx | | | |\n", ratio("waterfall")
      printf "| peak memory, 1000 x 10^4 map, MB | %.0f | %.0f | | |\n",
        med("map", "velquin", "rss") * 1024 / 1e6, med("map", "python", "rss") * 1024 / 1e6
      m = med("map10000", "velquin", "rss") * 1024 / 1e6
      printf "| peak memory, 10,000 x 10^4 map, MB (wall s) | %.0f (%.2f) | | <= 500 MB | %s |\n", m, med("map10000", "velquin", "wall"), verdict(m <= 500)
      o = median(ow, w); oc_ = median(oc, w)
      printf "| opening the 1000 patterns as a map in the window to its painted figure, s: wall (CPU) | %.2f (%.2f) | | <= 0.6 s | %s |\n", o / 1e3, oc_ / 1e3, verdict(o <= 600)
      for (i = 1; i <= f; i++) {
        split(line[i], part, ": ")
        nf = split(part[2], fields, " ")
        for (j = 1; j <= nf; j++) { split(fields[j], kv, "="); val[kv[1]] = kv[2] }
        target = ""; met = ""
        if (part[1] ~ /idle/) { target = "< 2 % of a core, no event over 50 ms"; met = verdict(val["cpu_pct"] < 2 && val["longest_event_ms"] <= 50) }
        else if (part[1] ~ /window/) { target = "no event over 50 ms"; met = verdict(val["longest_event_ms"] <= 50) }
        printf "| following %d patterns, %s: CPU %% of a core; longest GUI event, ms; wall, ms | %s; %s; %s | | %s | %s |\n",
          follow_count, part[1], val["cpu_pct"], val["longest_event_ms"], val["wall_ms"], target, met
      }
    }' "$work/runs.txt" "$work/window.txt" "$work/follow.txt"
  echo
  echo "How it is taken: scripts/make-series.py's 1000 patterns of 10^4 points (192 MB), in the page cache;" \
    "the 10,000-pattern map reads each of them ten times through hard links. Each velquin-render command" \
    "and \`bench/reference_series.py\` (Debian's /usr/bin/python3, numpy \`loadtxt\`, \`interp\`," \
    "\`pcolormesh\` or \`plot\`) in turn, $runs counted runs after one warm-up; medians, the speed-up as the" \
    "median of the run-by-run wall ratios; CPU is user + system and peak memory the maximum resident set," \
    "both from GNU time. The window: \`velquin_first_window --open-series\` (${platform_env[*]}), median of" \
    "$runs runs, from Open Series Folder's choice to the painted map. Following: \`velquin_follow_folder\`" \
    "with $follow_count patterns and ${idle_s} s idle stretches; longest event is the longest the GUI thread" \
    "spent on one event. Reproduce with \`bench/series.sh\` (\`RUNS\`, \`FOLLOW_COUNT\`, \`IDLE_S\`)."
  echo
} >"$section"

replace_results_section "## Series and following" "$section"
cat "$section"
