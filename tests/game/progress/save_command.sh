#!/usr/bin/env bash
# party save make, then show: the JSON comes back as given; unusable input fails with its reason.
set -u
party="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

flags="true$(printf ', false%.0s' $(seq 25)), true"
json="{\"Soldi\": 120, \"Gemme\": 5, \"SkinSbloccate\": [$flags], \"SkinSel\": 3, \"VolMusica\": 10.0, \"VolEffetti\": 0.3, \"Grafica\": 2.0, \"Ping\": 1.0, \"Fps\": 0.0}"

echo "$json" | "$party" save make "$dir/salvataggio" || fail "make refused a valid save"
[ "$("$party" save show "$dir/salvataggio")" = "$json" ] || fail "show does not give back what make wrote"
[ "$("$party" save show --data-dir "$dir")" = "$json" ] || fail "show does not find the save in the data folder"

"$party" save show "$dir/salvataggio" | "$party" save make "$dir/copy" || fail "make refused what show printed"
cmp -s "$dir/salvataggio" "$dir/copy" || fail "show then make does not give the same bytes"

head -c 100 "$dir/salvataggio" > "$dir/torn"
err="$("$party" save show "$dir/torn" 2>&1 >/dev/null)"; rc=$?
[ $rc -eq 1 ] || fail "show of a torn file exits $rc"
[[ "$err" == "not a usable save file: the data ends too early"* ]] || fail "show of a torn file says: $err"

echo '{"Soldi": 1}' | "$party" save make "$dir/salvataggio" 2> "$dir/err"; rc=$?
[ $rc -eq 1 ] || fail "make of an incomplete object exits $rc"
grep -q "member Gemme is missing" "$dir/err" || fail "make of an incomplete object says: $(cat "$dir/err")"
[ "$("$party" save show "$dir/salvataggio")" = "$json" ] || fail "a refused make changed the save"
echo "save command: 1 passed, 0 failed"
