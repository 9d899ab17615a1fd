# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the benchmark scripts. replace_results_section HEADING FILE puts FILE, a section that
# starts with the line HEADING, in place of that section of bench/RESULTS.md (up to the next "## "
# heading), or at the end when there is none yet; the other sections stay as they are.
replace_results_section() {
  local heading=$1 section=$2 results=bench/RESULTS.md tmp
  tmp=$(mktemp)
  [ -f "$results" ] || printf '# Benchmark results\n\n' >"$results"
  awk -v heading="$heading" -v sec="$section" '
    function put(  l) { while ((getline l < sec) > 0) print l; done = 1 }
    /^## / { skipping = ($0 == heading) }
    skipping { if (!done) put(); next }
    { print }
    END { if (!done) { print ""; put() } }' "$results" >"$tmp"
  cp "$tmp" "$results"
  rm -f "$tmp"
}

# The commit measured, as a results section names it.
measured_commit() {
  local commit
  commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
  # Read-only look: no index refresh, so nothing in .git is written.
  if ! git -c diff.autoRefreshIndex=false diff --quiet HEAD -- src bench CMakeLists.txt ':!bench/RESULTS.md' 2>/dev/null; then
    commit="$commit with uncommitted changes in the measured sources"
  fi
  echo "$commit"
}
