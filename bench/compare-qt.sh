#!/usr/bin/env bash
# Runs blobmere-bench of the Qt 6 build (build/) and of the Qt 5 build
# (build-qt5/) side by side on one virtual 1280x720 screen, alternating
# between them, and prints their figures in one table: the same frames, the
# same pixels, the same machine at the same time. Holds the build lock while
# it runs, so no build competes with it.
#
#   bench/compare-qt.sh [ROUNDS]      (default 2 rounds: 6, 5, 6, 5)
#
# Each figure is the best of the rounds: other work only ever adds time.
# BLOBMERE_BENCH_KEEP=folder keeps each run's own output there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-2}
declare -A bench=([6]="$top/build/blobmere-bench" [5]="$top/build-qt5/blobmere-bench")
for qt in 6 5; do
    [ -x "${bench[$qt]}" ] || { echo "missing ${bench[$qt]}: run tools/build.sh $qt" >&2; exit 1; }
done
out=$(mktemp -d)
trap 'if [ -n "${BLOBMERE_BENCH_KEEP:-}" ]; then mkdir -p "$BLOBMERE_BENCH_KEEP"; cp "$out"/*.txt "$BLOBMERE_BENCH_KEEP"; fi; rm -rf "$out"' EXIT

. "$top/tools/build-lock.sh"
take_build_lock
for round in $(seq "$rounds"); do
    for qt in 6 5; do
        echo "round $round, Qt $qt" >&2
        XVFB_SCREENS=1280x720 BLOBMERE_BENCH_MS=${BLOBMERE_BENCH_MS:-6000} \
            "$top/tools/with-xvfb.sh" "${bench[$qt]}" >"$out/qt$qt-$round.txt"
    done
done

# figure FILE... : one line per figure, "name value", from bench outputs.
figures() {
    awk '
        /^[0-9]+x[0-9]+ / { print $1 "-shipped", $2; print $1 "-literal", $3; print $1 "-same", $5 }
        /^full-screen render widget/ { for (i = 1; i <= NF; ++i) if ($i ~ /ms\/frame/) print "window", $(i - 1) + 0 }
        /^frame renderer, the same/ { for (i = 1; i <= NF; ++i) if ($i ~ /ms\/frame/) print "renderer", $(i - 1) + 0 }
        /^window and widget machinery/ { sub(/%/, "", $5); print "machinery", $5 }
        /^renderer:/ { sub(/^renderer: /, ""); print "driver", $0 }
        /^Qt [0-9]/ { print "qt", $2 }
    ' "$@"
}
best() { figures "$out"/qt"$1"-*.txt | awk -v k="$2" '$1 == k { v = $2 + 0; if (!n++ || v < m) m = v } END { printf "%.1f", m }'; }
all() { figures "$out"/qt"$1"-*.txt | awk -v k="$2" '$1 == k { printf "%s%s", (n++ ? ", " : ""), $2 }'; }

echo "$(figures "$out"/qt6-1.txt | sed -n 's/^driver //p')"
echo "Qt 5: $(figures "$out"/qt5-1.txt | sed -n 's/^qt //p'), Qt 6: $(figures "$out"/qt6-1.txt | sed -n 's/^qt //p')"
echo "ms per frame, best of $rounds rounds (the mean of three frames for the frame renderer)"
printf '%-28s %10s %10s %8s\n' "" "Qt 5" "Qt 6" "6 / 5"
for size in 640x360 1280x720 1920x1080; do
    for shader in shipped literal; do
        q5=$(best 5 "$size-$shader"); q6=$(best 6 "$size-$shader")
        printf '%-28s %10s %10s %8s\n' "$size $shader shader" "$q5" "$q6" "$(awk -v a="$q6" -v b="$q5" 'BEGIN { printf "%.2f", a / b }')"
    done
done
for key in window renderer; do
    q5=$(best 5 $key); q6=$(best 6 $key)
    label=$([ $key = window ] && echo "saver window, 1280x720" || echo "same frames, frame renderer")
    printf '%-28s %10s %10s %8s\n' "$label" "$q5" "$q6" "$(awk -v a="$q6" -v b="$q5" 'BEGIN { printf "%.2f", a / b }')"
done
echo "saver window, ms per frame, each round: Qt 5: $(all 5 window); Qt 6: $(all 6 window)"
echo "window and widget machinery, % of a presented frame, each round: Qt 5: $(all 5 machinery); Qt 6: $(all 6 machinery)"
echo "same pixels, shipped and literal shader: Qt 5: $(all 5 1280x720-same); Qt 6: $(all 6 1280x720-same)"
