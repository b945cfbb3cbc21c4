#!/usr/bin/env bash
# "Is It Chance?" in the window: reached, switched and left by the keyboard alone, pictured by
# F12; every figure and sentence it shows is what `sortaval-data chance`, `backtest` and
# `tickets` print for the same draws with their default seed and simulations, on the delivered
# history and on two random histories; `shot`, `state` and `wait` never catch "computing...".
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data XDG_CONFIG_HOME=$tmp/home/.config
mkdir -p "$HOME"
tool=$build/sortaval-data
cp "$build/history.dat" "$tmp/delivered.dat"

# The keyboard path: the About pop-up by F10, the tool's buttons by Tab and Space, a ticket by
# digits, Escape back to the start screen, whose About items answer again.
bounded "$build/sortaval-headless" --history "$tmp/delivered.dat" >"$tmp/keys" <<'SCRIPT'
key F10
key Return
key Down
key Return
state
key Tab
key Tab
key space
state
key Tab
key space
key 0
key 3
key 7
key space
key 1
key 5
key 2
key 3
key 3
key 2
key 4
key 4
state
key Escape
state
key F10
key Return
key Down
key Return
state
SCRIPT
bounded python3 - "$tmp/keys" <<'PY' || fail "the keyboard path"
import json, sys
states = [json.loads(line) for line in open(sys.argv[1])]
seen = [(s["currentScreen"], s["chanceView"], s["chanceTicket"]) for s in states]
want = [(14, 1, [0] * 6), (14, 2, [0] * 6), (14, 3, [3, 7, 15, 23, 32, 44]),
        (0, 0, [3, 7, 15, 23, 32, 44]), (14, 1, [0] * 6)]
if seen != want:
    sys.exit(f"states {seen}, not {want}")
if "computing" in json.dumps(states):
    sys.exit("a state caught a figure still being computed")
PY

# F12 pictures the tool as `shot` does, beside the store (no pictures directory here).
printf 'menu "About" "Is It Chance?"\nbutton "Backtest"\nshot %s\nkey F12\nkey Return\n' "$tmp/now.png" |
  bounded "$build/sortaval-headless" --history "$tmp/delivered.dat" >/dev/null || fail "F12: script"
saved=$(find "$tmp" -maxdepth 1 -name 'sortaval-*Chance*-[0-9]*.png' | head -n 1)
[ -n "$saved" ] || fail "F12: no picture of the tool in $(ls "$tmp")"
cmp -s "$saved" "$tmp/now.png" || fail "F12: $saved is not the screen"

# Two random histories imported from results files: a short one and a longer one.
bounded python3 - "$tmp" <<'PY'
import datetime, random, sys
def date(i):
    first = datetime.date(1990, 1, 27)
    if i <= 39:
        return first + datetime.timedelta(weeks=i)
    k = i - 40
    base = first + datetime.timedelta(weeks=39)
    return base + datetime.timedelta(days=4 + 7 * (k // 2) if k % 2 == 0 else 7 * (k // 2 + 1))
for name, count, seed in (("short", 260, 11), ("long", 1500, 12), ("longer", 6000, 13)):
    rng = random.Random(seed)
    with open(f"{sys.argv[1]}/{name}.csv", "w") as f:
        f.write("index,date,n1,n2,n3,n4,n5,n6\n")
        for i in range(count):
            numbers = sorted(rng.sample(range(1, 45), 6))
            f.write(f"{i},{date(i).isoformat()}," + ",".join(map(str, numbers)) + "\n")
PY
for name in short long longer; do
  bounded "$tool" import "$tmp/$name.csv" "$tmp/$name.dat" >/dev/null || fail "import $name"
done

compare() {  # IMAGE N1..N6
  local image=$1
  shift
  local keys=""
  for n in "$@"; do keys+=$(printf 'key %d\nkey %d\n' $((n / 10)) $((n % 10)))$'\n'; done
  printf 'menu "About" "Is It Chance?"\nstate\nbutton "Backtest"\nstate\nbutton "Check a Ticket"\n%sstate\nshot %s\n' \
    "$keys" "$tmp/last.png" | bounded "$build/sortaval-headless" --history "$image" >"$tmp/states" ||
    fail "the runner on $image"
  bounded "$tool" chance "$image" --format json >"$tmp/chance.json"
  bounded "$tool" chance "$image" >"$tmp/chance.txt"
  bounded "$tool" backtest "$image" --format json >"$tmp/backtest.json"
  bounded "$tool" tickets "$image" "$@" --format json >"$tmp/tickets.json"
  bounded python3 - "$tmp" <<'PY' || fail "figures of $image differ from the data tool's"
import json, sys
tmp = sys.argv[1]
fairness, backtest, ticket = [json.loads(line)["chanceFigures"] for line in open(f"{tmp}/states")]
load = lambda name: json.load(open(f"{tmp}/{name}.json"), parse_float=str, parse_int=str)
problems = []
def decimals(text):
    return len(text.split(".")[1]) if "." in text and "e" not in text else 0
def same(what, shown, printed):
    """A figure equals the printed one to the digits both show."""
    printed = str(printed)
    try:
        a, b = float(shown), float(printed)
    except ValueError:
        if shown != printed:
            problems.append(f"{what}: shown {shown!r}, printed {printed!r}")
        return
    if abs(a - b) > 0.5 * 10 ** -decimals(shown) + 0.5 * 10 ** -decimals(printed) + 1e-12:
        problems.append(f"{what}: shown {shown}, printed {printed}")

chance = load("chance")
same("draws", fairness["draws"], chance["draws"])
same("simulations", fairness["simulations"], chance["simulations"])
for t in chance["tests"]:
    same(t["name"], fairness[t["name"] + ".p_holm"], t["p_holm"])
if len(chance["tests"]) != sum(k.endswith(".p_holm") for k in fairness):
    problems.append("the rows are not the data tool's tests")
same("chance verdict", fairness["verdict"], chance["verdict"])
text = open(f"{tmp}/chance.txt").read()
line = [l for l in text.splitlines() if "reconstructed" in l]
if fairness.get("reconstructed", "") != (line[0] if line else ""):
    problems.append(f"reconstructed line: shown {fairness.get('reconstructed')!r}, printed {line}")

b = load("backtest")
same("tested", backtest["tested"], b["draws_tested"])
for r in b["rules"]:
    same(r["rule"] + " hits", backtest[r["rule"] + ".mean_hits"], r["mean_hits"])
    low, high = backtest[r["rule"] + ".interval"].split("..")
    same(r["rule"] + " interval low", low, r["ci_low"])
    same(r["rule"] + " interval high", high, r["ci_high"])
same("fair ticket", backtest["fair"], b["expected_hits"])
same("backtest verdict", backtest["verdict"], b["verdict"])

t = load("tickets")["tickets"][0]
same("ticket", ticket["ticket"], " ".join(t["numbers"]))
same("ticket draws", ticket["draws"], t["draws"])
for k in "3456":
    same(f"{k} matches", ticket[f"matches_{k}.draws"], t["matches"][k])
    same(f"{k} fair", ticket[f"matches_{k}.fair"], t["expected"][k])
    same(f"{k} as good", ticket[f"matches_{k}.p_or_more"], t["p_or_more"][k])
same("sentence", ticket["sentence"], t["sentence"])
wins = list(reversed(t["wins"]))
shown_wins = sorted((k for k in ticket if k.startswith("win.")), key=lambda k: int(k[4:]))
if not shown_wins and wins:
    problems.append("no win shown")
for i, key in enumerate(shown_wins):
    w = wins[i]
    want = w["date"] + ": " + " ".join(w["matched"]) + (" (reconstructed)" if w.get("reconstructed") in (True, "true") else "")
    same(key, ticket[key], want)
if "computing" in json.dumps([fairness, backtest, ticket]):
    problems.append("a state caught a figure still being computed")
if problems:
    sys.exit("\n".join(problems))
PY
}

compare "$tmp/delivered.dat" 3 7 15 23 32 40
for name in short long; do
  # The latest draw's own numbers: a ticket with a win of six.
  latest=$(bounded "$tool" export "$tmp/$name.dat" - | tail -1 | cut -d, -f3- | tr ',' ' ')
  # shellcheck disable=SC2086
  compare "$tmp/$name.dat" $latest
done

# `wait`, `shot` and `state` wait for the figures of a longer history too, which take a while.
printf 'menu "About" "Is It Chance?"\nwait\nstate\nbutton "Backtest"\nshot %s\nstate\n' "$tmp/backtest.png" |
  bounded "$build/sortaval-headless" --history "$tmp/longer.dat" >"$tmp/waited"
[ "$(grep -c '"verdict"' "$tmp/waited")" = 2 ] || fail "no verdict: $(cat "$tmp/waited")"
grep -q computing "$tmp/waited" && fail "a state caught a figure still being computed"
echo "chance tool ok"
