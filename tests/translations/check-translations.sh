#!/bin/sh
# Checks the shipped translations: each language's .ts file has every text
# translated (no unfinished, vanished or obsolete entry), and lupdate, run
# over the sources into a copy of it, finds nothing to add or change.
#
#   check-translations.sh LUPDATE SOURCE_FOLDER LANGUAGE...
set -u
lupdate=$1
top=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for language in "$@"; do
    ts="$top/translations/blobmere_$language.ts"
    if [ ! -f "$ts" ]; then
        echo "FAIL $language: $ts is missing"
        status=1
        continue
    fi
    if grep -qE 'type="(unfinished|vanished|obsolete)"' "$ts"; then
        echo "FAIL $language: entries not translated or no longer used:"
        grep -nE 'type="(unfinished|vanished|obsolete)"' "$ts"
        status=1
    fi
    cp "$ts" "$scratch/blobmere_$language.ts"
    (cd "$top" && "$lupdate" -silent -locations none -no-ui-lines -I "$top" \
        app dialogs render saver platform -ts "$scratch/blobmere_$language.ts") || status=1
    if ! diff -u "$ts" "$scratch/blobmere_$language.ts"; then
        echo "FAIL $language: lupdate would change it: texts added to or gone from the sources (cmake --build BUILD --target update_translations)"
        status=1
    fi
done
[ $status -eq 0 ] && echo "PASS: $# translations complete"
exit $status
