#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole program on a large settings file against the same program on its
# small one, side by side in one run under an X server: start to window
# shown, Escape to the process's end (saving, flushing to disk and freeing
# included), and peak memory over the whole run. The large file is the
# program's own kestrelbay.cfg plus one more top-level node of 333,000 small
# blocks (about 50 MB; bench/make_big_settings). Each run must write the file
# back byte for byte. Needs a build with -DKB_BUILD_BENCH=ON.
#   bench/settings_scale.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
: "${DISPLAY:?run under an X server, e.g. xvfb-run -a bench/settings_scale.sh}"
export QT_QPA_PLATFORM=xcb

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

# Two program folders as a user has them after the first start; the second
# one's settings file gets the extra node.
for name in small large; do
    mkdir "$work/$name"
    cp "$build/kestrelbay" "$work/$name/"
    cp -r "$build/engines" "$build/autodetect.cfg" "$work/$name/"
    "$build/bench/exit_timer" 300 -- "$work/$name/kestrelbay" >/dev/null # writes kestrelbay.cfg
done
"$build/bench/make_big_settings" "$work/large/kestrelbay.cfg"
cp "$work/large/kestrelbay.cfg" "$work/large.expected"
echo "large file: $(stat -c %s "$work/large/kestrelbay.cfg") bytes"

for ((i = 0; i < runs; ++i)); do
    for name in small large; do
        echo "$name $("$build/bench/exit_timer" 300 -- "$work/$name/kestrelbay")"
    done
    cmp -s "$work/large/kestrelbay.cfg" "$work/large.expected" || {
        echo "the large file did not come back byte for byte" >&2
        exit 1
    }
done | awk -v runs="$runs" '
    $5 != 0 { print "a run ended with status " $5 > "/dev/stderr"; bad = 1 }
    { s[$1] = s[$1] " " $2; e[$1] = e[$1] " " $3; m[$1] = m[$1] " " $4 }
    function median(list,    a, n, i, j, x) {
        n = split(list, a, " ")
        for (i = 2; i <= n; ++i) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; --j) a[j + 1] = a[j]; a[j + 1] = x }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END {
        if (bad) exit 1
        printf "medians of %d runs      small      large      extra   target\n", runs
        printf "start to window     %7.1f ms %7.1f ms %7.1f ms  +250 ms\n", median(s["small"]), median(s["large"]), median(s["large"]) - median(s["small"])
        printf "Escape to the end   %7.1f ms %7.1f ms %7.1f ms  +250 ms\n", median(e["small"]), median(e["large"]), median(e["large"]) - median(e["small"])
        printf "peak memory         %7.1f MB %7.1f MB %7.1f MB  +125 MB\n", median(m["small"]) / 1024, median(m["large"]) / 1024, (median(m["large"]) - median(m["small"])) / 1024
    }'
