#!/bin/sh
# The command-line tools with good and bad arguments: the exit status, and what
# the answer must say (a bad argument is named, with what is wrong with it).
# usage: tools_test.sh BUILD_DIR
set -u
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SLOTS_DATA_DIR="$data"
failed=0

# expect STATUS TEXT COMMAND...: runs COMMAND, checks its status and that its
# output (both streams) holds TEXT.
expect() {
  want=$1 text=$2
  shift 2
  out=$("$@" 2>&1 </dev/null)
  rc=$?
  if [ "$rc" -ne "$want" ] || { [ -n "$text" ] && ! printf '%s\n' "$out" | grep -qF -- "$text"; }; then
    echo "FAIL: $* -> status $rc (wanted $want), output:"
    printf '%s\n' "$out" | head -5
    echo "  (wanted it to say: $text)"
    failed=1
  fi
}

sim=$bin/slots-sim par=$bin/slots-par save=$bin/slots-save

expect 0 "all agree" "$sim" --spins 20000 --threads 2 --seed 7
expect 0 "inside" "$sim" --spins 5000 --machine lucky_farm --bet-step 2
expect 2 "--spins: 18446744073709551615 is out of range" "$sim" --spins 18446744073709551615
expect 2 "--spins: 99999999999999999999 is out of range" "$sim" --spins 99999999999999999999
expect 2 "--spins: '-5' is not a whole number" "$sim" --spins -5
expect 2 "--spins: 0 is out of range" "$sim" --spins 0
expect 2 "--spins: 'many' is not a whole number" "$sim" --spins many
expect 2 "--spins: '1e6' is not a whole number" "$sim" --spins 1e6
expect 2 "--spins needs a value" "$sim" --spins
expect 2 "--spins is required" "$sim" --threads 2
expect 2 "--threads: 0 is out of range: threads from 1 to 1024" "$sim" --spins 100 --threads 0
expect 2 "--threads: 'two' is not a whole number" "$sim" --spins 100 --threads two
expect 2 "--seed: '-1' is not a whole number" "$sim" --spins 100 --seed -1
expect 2 "--bet-step: 'x' is not a whole number" "$sim" --spins 100 --bet-step x
expect 2 "bet step 11 is not between 1 and 10" "$sim" --spins 100 --bet-step 11
expect 2 "unknown argument '--fast'" "$sim" --spins 100 --fast
known="the machines are classic_seven, lucky_farm, zombieland"
expect 2 "no machine \"../assets/machines/zombieland\": $known" "$sim" --spins 100 --machine ../assets/machines/zombieland
expect 2 "no machine \"/etc/passwd\"" "$sim" --spins 100 --machine /etc/passwd
expect 2 "no machine \"no_such_machine\": $known" "$sim" --spins 100 --machine no_such_machine
expect 0 "usage: slots-sim" "$sim" --help

expect 0 "Par sheet of classic_seven" "$par"
expect 0 '"machine": "zombieland"' "$par" --json zombieland
expect 2 "no machine \"../classic_seven\": $known" "$par" ../classic_seven
expect 2 "no machine \"no_such_machine\": $known" "$par" no_such_machine
# A design file the catalog does not list is no machine, however like one it looks:
# no par sheet without its bonus rule.
mkdir -p "$data/assets/machines"
cp "$SLOTS_ASSETS_DIR/machines/classic_seven.json" "$data/assets/machines/lucky_sevens.json"
expect 2 "no machine \"lucky_sevens\": $known" env SLOTS_ASSETS_DIR="$data/assets" "$par" lucky_sevens
expect 2 "no machine \"lucky_sevens\": $known" env SLOTS_ASSETS_DIR="$data/assets" "$sim" --spins 100 --machine lucky_sevens
expect 2 "unknown option '--fast'" "$par" --fast
expect 2 "one machine at a time" "$par" lucky_farm classic_seven
expect 0 "expected prize by day multiplier: X1 40267" "$par" --economy
expect 0 '"averageFreeCoinsPerDay"' "$par" --economy --json
expect 2 "--economy takes no machine" "$par" --economy zombieland

rec=$data/record.dat
expect 0 "" sh -c "echo '{\"coins\": 1500, \"level\": 3}' | '$save' write '$rec'"
expect 0 '"coins": 1500' "$save" show "$rec"
expect 1 "not a regular file" "$save" show "$data"
mkfifo "$data/pipe"
expect 1 "not a regular file" timeout 10 "$save" show "$data/pipe"
expect 1 "No such file or directory" "$save" show "$data/missing.dat"
expect 1 "the input is not JSON" sh -c "echo '{coins' | '$save' write '$rec'"
expect 1 "field 'coins'" sh -c "echo '{\"coins\": \"lots\"}' | '$save' write '$rec'"
expect 1 "coins is NaN" sh -c "echo '{\"coins\": \"NaN\"}' | '$save' write '$rec'"
expect 1 "level is -2, below 1" sh -c "echo '{\"level\": -2}' | '$save' write '$rec'"
expect 1 "cannot write $data/none/x.dat: cannot create x.dat.tmp" \
  sh -c "echo '{}' | '$save' write '$data/none/x.dat'"
# A 16 MB text, and 40,000 timers: JSON the game's reader would refuse as a save.
awk 'BEGIN { s = "x"; while (length(s) < 16 * 1048576) s = s s; printf "{\"selectedTheme\": \"%s\"}", s }' \
  >"$data/big.json"
expect 1 "too large for a save file" sh -c "'$save' write '$rec' <'$data/big.json'"
awk 'BEGIN { printf "{\"timers\": {"; for (i = 0; i < 40000; i++)
  printf "%s\"k%d\": {\"startDate\": \"2026-12-23T10:00:00\", \"time\": \"00:30:00\"}", (i ? ", " : ""), i
  print "}}" }' >"$data/timers.json"
expect 1 "more than 262144 values" sh -c "'$save' write '$rec' <'$data/timers.json'"
expect 0 '"coins": 1500' "$save" show "$rec"
expect 2 "unknown command 'list'" "$save" list
expect 2 "write takes exactly one FILE" "$save" write

[ $failed -eq 0 ] && echo "every tool answered as expected"
exit $failed
