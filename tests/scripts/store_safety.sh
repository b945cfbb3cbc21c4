#!/usr/bin/env bash
# Nothing a user saved is lost and no failure passes as success: a picture or a table written
# onto a full disk leaves the previous file as it was; a read-only store stays as it is; the
# lock names the real cause; standard input is bounded; a damaged store names its backup,
# which restore puts back; output that cannot be written is an error; a script that cannot be
# read is no script run.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
lib=$(cd "$(dirname "$0")/lib" && pwd)
build=$1
tool="$build/sortaval-data"
headless="$build/sortaval-headless"
image="$build/history.dat"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_DATA_HOME="$tmp/xdg" HOME="$tmp/home"
# The draw after the delivered ones, as a results site lists it.
printf 'Draw Date,Winning Numbers\n02/22/1997,5 44 23 1 17 30\n' >"$tmp/new.csv"

# --- Outputs on a full disk: the previous picture and table stay byte for byte, and nothing
# half-written is left beside them.
bounded unshare -Urm bash -s "$tmp" "$tool" "$headless" "$image" "$lib" <<'EOF' || fail "full disk (above)"
set -euo pipefail
tmp=$1 tool=$2 headless=$3 image=$4
. "$5/common.sh"
disk=$tmp/disk
mkdir "$disk"
mount -t tmpfs -o size=512k tmpfs "$disk"
cp "$image" "$disk/history.dat"
printf 'shot %s\n' "$disk/shot.png" | bounded "$headless" --history "$disk/history.dat"
bounded "$tool" export "$disk/history.dat" "$disk/table.csv"
cp "$disk/shot.png" "$disk/table.csv" "$tmp/"
dd if=/dev/zero of="$disk/filler" bs=4k status=none 2>/dev/null || true
printf 'button "Regression Analyses"\nshot %s\n' "$disk/shot.png" >"$tmp/full.script"
expectRunExactly 1 "line 2: cannot write $disk/shot.png: No space left on device" \
  "$headless" --history "$disk/history.dat" <"$tmp/full.script"
cmp "$disk/shot.png" "$tmp/shot.png" || fail "a failed shot changed the previous picture"
expectRunExactly 1 "sortaval-data: cannot write $disk/table.csv: No space left on device" \
  "$tool" export "$disk/history.dat" "$disk/table.csv"
cmp "$disk/table.csv" "$tmp/table.csv" || fail "a failed export changed the previous table"
[ "$(ls -A "$disk" | tr '\n' ' ')" = "filler history.dat history.dat.lock shot.png table.csv " ] ||
  fail "left on the full disk: $(ls -A "$disk")"
EOF

# --- A read-only store, of mode 0444 or of another user, is never replaced.
cp "$image" "$tmp/ro.dat"
chmod 444 "$tmp/ro.dat"
expectRunExactly 1 "sortaval-data: $tmp/ro.dat is read-only; nothing was saved" "$tool" append "$tmp/new.csv" "$tmp/ro.dat"
bounded "$tool" export "$image" "$tmp/full.csv"
expectRunExactly 1 "sortaval-data: $tmp/ro.dat is read-only; nothing was saved" "$tool" import "$tmp/full.csv" "$tmp/ro.dat" --replace
cmp "$tmp/ro.dat" "$image" || fail "a read-only store was written"
[ "$(stat -c %a "$tmp/ro.dat")" = 444 ] && [ ! -e "$tmp/ro.dat.bak" ] || fail "a read-only store was touched"
# Another user's: run as nobody in a directory open to everyone, on root's store that nobody
# may even write to. Where the tests run as root (as in CI), as nobody; a developer who is not
# root owns no other user's file to try it on.
if [ "$(id -u)" = 0 ]; then
  chmod 755 "$tmp"
  nobody() { bounded setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
  mkdir -m 777 "$tmp/open"
  cp "$image" "$tmp/open/root.dat"
  chmod 666 "$tmp/open/root.dat"
  expectRunExactly 1 "sortaval-data: $tmp/open/root.dat is a file of another user (root); nothing was saved" nobody "$tool" append "$tmp/new.csv" "$tmp/open/root.dat"
  [ "$(stat -c %U "$tmp/open/root.dat")" = root ] && cmp -s "$tmp/open/root.dat" "$image" ||
    fail "another user's store was replaced"
  # A lock file that may not be written is locked for reading: the program shows a store it
  # may not save to, in a directory it may not write to.
  mkdir -m 755 "$tmp/shared"
  cp "$image" "$tmp/shared/history.dat"
  : >"$tmp/shared/history.dat.lock"
  capture nobody "$headless" --history "$tmp/shared/history.dat" <<<state
  [ "$status" = 0 ] && grep -q '"drawCount":699' "$tmp/out" || fail "a store in a shared directory: $(cat "$tmp/err")"
  # A directory that cannot be flushed after the new image is in place (nobody may rename in
  # it, not open it): the entry screen says the draw was written, and shows the new history.
  mkdir -m 755 "$tmp/unflushed"
  cp "$image" "$tmp/unflushed/history.dat"
  chown -R nobody:nogroup "$tmp/unflushed"
  chmod 333 "$tmp/unflushed"
  cell() { echo "click $(( 41 * (($1 - 1) / 7) + 61 )) $(( 39 * (($1 - 1) % 7) + 197 ))"; }
  { printf 'button "Enter New or Change Old Data"\nbutton "1 Draw Ahead"\nbutton "Enter/Change Data"\n'
    for n in 1 2 3 4 5 6; do cell $n; done
    printf 'button "Save New Data and Exit"\nshot %s\nbutton "OK"\nstate\n' "$tmp/open/unflushed.png"; } >"$tmp/unflushed.script"
  capture nobody "$headless" --history "$tmp/unflushed/history.dat" "$tmp/unflushed.script"
  chmod 755 "$tmp/unflushed"
  [ "$status" = 0 ] && grep -q '"drawCount":700' "$tmp/out" || fail "a save into an unflushed directory: status $status: $(cat "$tmp/out" "$tmp/err")"
  [ "$(bounded "$tool" check "$tmp/unflushed/history.dat" | head -n 1 | cut -d" " -f2)" = 700 ] || fail "the draw is not in the store"
  chmod 700 "$tmp"
fi

# --- The lock: its first error is the one reported; a link as the lock file is refused.
bounded unshare -Urm bash -s "$tmp" "$tool" "$image" "$lib" <<'EOF' || fail "read-only mount (above)"
set -euo pipefail
tmp=$1 tool=$2 image=$3
. "$4/common.sh"
mkdir "$tmp/rofs"
mount -t tmpfs tmpfs "$tmp/rofs"
cp "$image" "$tmp/rofs/history.dat"
mount -o remount,ro "$tmp/rofs"
expectRunExactly 1 "sortaval-data: cannot create the lock file $tmp/rofs/history.dat.lock: Read-only file system" \
  "$tool" append "$tmp/new.csv" "$tmp/rofs/history.dat"
# With a lock file there already, the store is locked for reading; a restore then fails at
# the exchange, and says so.
mount -o remount,rw "$tmp/rofs"
: >"$tmp/rofs/history.dat.lock"
bounded "$tool" append "$tmp/new.csv" "$tmp/rofs/history.dat" >/dev/null
mount -o remount,ro "$tmp/rofs"
expectRunExactly 1 "sortaval-data: cannot exchange $tmp/rofs/history.dat and $tmp/rofs/history.dat.bak: Read-only file system" \
  "$tool" restore "$tmp/rofs/history.dat"
EOF
cp "$image" "$tmp/linked.dat"
: >"$tmp/elsewhere"
ln -s "$tmp/elsewhere" "$tmp/linked.dat.lock"
expectRunExactly 1 "sortaval-data: cannot create the lock file $tmp/linked.dat.lock: Too many levels of symbolic links" \
  "$tool" append "$tmp/new.csv" "$tmp/linked.dat"
cmp -s "$tmp/linked.dat" "$image" && [ -L "$tmp/linked.dat.lock" ] || fail "a link as lock file was followed"

# --- Standard input is bounded as a file is, without the process growing with it: 200 MB of
# newlines and an endless /dev/zero are refused at 64 MB, well under a 150 MB address space.
# (The sanitizers' shadow memory needs far more address space than that, so there the limit
# alone is checked.)
inSmallSpace() {  # COMMAND...: bounded, in an address space of 150 MB
  if grep -q '^SORTAVAL_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    bounded "$@"
  else
    bounded bash -c 'ulimit -v 153600 && exec "$@"' _ "$@"
  fi
}
too_large="sortaval-data: standard input: the input has more than 64 MB, far more than the results of 32767 draws"
expectRunExactly 1 "$too_large" inSmallSpace "$tool" import - "$tmp/lines.dat" < <(yes '' | head -c 200M)
expectRunExactly 1 "$too_large" inSmallSpace "$tool" import - "$tmp/zero.dat" </dev/zero
# Exactly 64 MB is under the limit: read, and refused for what it holds.
capture bash -c 'head -c 64M /dev/zero | "$0" import - "$1"' "$tool" "$tmp/zero.dat"
[ "$status" = 1 ] && grep -q '^standard input' "$tmp/err" && ! grep -qF "$too_large" "$tmp/err" ||
  fail "64 MB on standard input: $(cat "$tmp/err")"
# A results file that cannot be read is named with the reason, at once.
mkdir "$tmp/results"
expectRunExactly 1 "sortaval-data: cannot read $tmp/results: Is a directory" timeout 5 "$tool" import "$tmp/results" "$tmp/zero.dat"
for made in lines.dat lines.dat.lock zero.dat zero.dat.lock; do [ ! -e "$tmp/$made" ] || fail "$made made"; done

# --- A damaged store says how to get it back; check names the draws in which the backup
# differs; restore shows them, swaps store and backup, and undoes itself when run again.
store=$tmp/store.dat
cp "$image" "$store"
bounded "$tool" append "$tmp/new.csv" "$store" >/dev/null
cp "$store" "$tmp/700.dat"
capture "$tool" check "$store"
expected="$store: 700 draws from 1990-01-27 to 1997-02-22; the store is whole
the backup $store.bak holds 699 draws from 1990-01-27 to 1997-02-19; it differs from the store in:
  draw 699 of Saturday 1997-02-22 is in the store only"
# (Leaving out the line on the delivered draws that the images of this test still hold.)
[ "$status" = 0 ] && [ "$(grep -v '^The draw history holds' "$tmp/out")" = "$expected" ] ||
  fail "check with a backup: $(cat "$tmp/out" "$tmp/err")"
capture "$tool" restore "$store" --dry-run
expected="the store and its backup differ in:
  draw 699 of Saturday 1997-02-22 is in the store only
would restore $store.bak (699 draws from 1990-01-27 to 1997-02-19) as $store and keep the store as $store.bak (nothing written)"
[ "$status" = 0 ] && [ "$(cat "$tmp/out")" = "$expected" ] || fail "restore --dry-run: $(cat "$tmp/out" "$tmp/err")"
cmp -s "$store" "$tmp/700.dat" && cmp -s "$store.bak" "$image" || fail "a dry run wrote"
capture "$tool" restore "$store"
[ "$status" = 0 ] && [ "$(tail -n 1 "$tmp/out")" = "restored $store.bak: $store now holds 699 draws from 1990-01-27 to 1997-02-19; the replaced store is kept as $store.bak" ] ||
  fail "restore: $(cat "$tmp/out" "$tmp/err")"
cmp -s "$store" "$image" && cmp -s "$store.bak" "$tmp/700.dat" || fail "restore did not swap store and backup"
[ "$(bounded "$tool" check "$store" | tail -n 1)" = "  draw 699 of Saturday 1997-02-22 is in the backup only" ] ||
  fail "check after a restore: $(bounded "$tool" check "$store")"
# Draws one side holds more of are named as one span.
printf 'Draw Date,Winning Numbers
02/26/1997,2 9 41 40 13 27
03/01/1997,33 6 12 21 38 19
' >"$tmp/two.csv"
cp "$tmp/700.dat" "$tmp/702.dat"
bounded "$tool" append "$tmp/two.csv" "$tmp/702.dat" >/dev/null
cp "$image" "$tmp/702.dat.bak"
capture "$tool" check "$tmp/702.dat"
[ "$(tail -n 1 "$tmp/out")" = "  draws 699 to 701, 1997-02-22 to 1997-03-01, are in the store only" ] || fail "a span: $(cat "$tmp/out")"
cp "$tmp/702.dat" "$tmp/699.dat.bak"
cp "$image" "$tmp/699.dat"
capture "$tool" check "$tmp/699.dat"
[ "$(tail -n 1 "$tmp/out")" = "  draws 699 to 701, 1997-02-22 to 1997-03-01, are in the backup only" ] || fail "a span: $(cat "$tmp/out")"
bounded "$tool" restore "$store" >/dev/null
cmp -s "$store" "$tmp/700.dat" && cmp -s "$store.bak" "$image" || fail "a second restore did not undo the first"
# A correction: the one draw that differs is named with both its numbers.
bounded "$tool" export "$image" | sed 's/^12,1990-04-21,.*/12,1990-04-21,1,2,3,4,5,6/' >"$tmp/corrected.csv"
bounded "$tool" import "$tmp/corrected.csv" "$tmp/corrected.dat" >/dev/null
cp "$image" "$tmp/corrected.dat.bak"
capture "$tool" check "$tmp/corrected.dat"
[ "$(tail -n 1 "$tmp/out")" = "  draw 12 of Saturday 1990-04-21: 1 2 3 4 5 6 in the store, $(bounded "$tool" export "$image" | sed -n 14p | cut -d, -f3- | tr , ' ') in the backup" ] ||
  fail "check of a correction: $(cat "$tmp/out")"
# Damaged: check and the runner (as the program's box) name the backup and the command.
printf '\x00' | dd of="$store" bs=1 seek=$((6 * (209 + 12))) conv=notrunc status=none
damage="$store: archive entry 12 is not six different numbers 1..44 in ascending order"
advice="The backup $store.bak holds 699 draws, 1990-01-27 to 1997-02-19. To put it back, run: sortaval-data restore $store"
expectRunExactly 1 "sortaval-data: $damage
sortaval-data: $advice" "$tool" check "$store"
expectRunExactly 1 "sortaval-headless: $damage. $advice" "$headless" --history "$store" </dev/null
capture "$tool" restore "$store"
[ "$status" = 0 ] && [ "$(head -n 1 "$tmp/out")" = "the store does not load: $damage" ] || fail "restore of a damaged store: $(cat "$tmp/out" "$tmp/err")"
cmp -s "$store" "$image" || fail "the damaged store was not restored"
# Where two names cannot be exchanged (forced with strace), restore goes in steps: it swaps
# the images and leaves nothing else; a failed step puts back what it moved; what a crash
# between the steps left (<store>.was) is named by check and tidied or finished by restore,
# never removed while it holds an image neither name holds.
# LeakSanitizer cannot run under ptrace: the sanitizer build checks leaks everywhere else.
steps() { ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 bounded strace -f -o /dev/null -e inject=renameat2:error=EINVAL "$@"; }
cp "$tmp/700.dat" "$tmp/steps.dat"
cp "$image" "$tmp/steps.dat.bak"
capture steps "$tool" restore "$tmp/steps.dat"
[ "$status" = 0 ] && cmp -s "$tmp/steps.dat" "$image" && cmp -s "$tmp/steps.dat.bak" "$tmp/700.dat" ||
  fail "restore in steps: status $status: $(cat "$tmp/err")"
[ "$(ls "$tmp" | grep '^steps' | tr '\n' ' ')" = "steps.dat steps.dat.bak steps.dat.lock " ] || fail "restore in steps left: $(ls "$tmp")"
for when in 1 2; do
  capture steps -e inject=rename:error=EIO:when=$when "$tool" restore "$tmp/steps.dat"
  target=$tmp/steps.dat.tmp
  [ $when = 2 ] && target=$tmp/steps.dat.was
  [ "$status" = 1 ] && [ "$(cat "$tmp/err")" = "sortaval-data: cannot restore $tmp/steps.dat: cannot rename $target: Input/output error; nothing was restored" ] ||
    fail "rename $when of a restore in steps failing: status $status: $(cat "$tmp/err")"
  cmp -s "$tmp/steps.dat" "$image" && cmp -s "$tmp/steps.dat.bak" "$tmp/700.dat" && [ ! -e "$tmp/steps.dat.was" ] ||
    fail "a failed restore in steps changed the images (rename $when)"
done
# Cut short with the store and the backup the same image, the backup's at <store>.was.
cp "$image" "$tmp/steps.dat.bak"
cp "$tmp/700.dat" "$tmp/steps.dat.was"
capture "$tool" check "$tmp/steps.dat"
[ "$status" = 0 ] && [ "$(head -n 1 "$tmp/out")" = "a restore that was cut short left $tmp/steps.dat.was (700 draws from 1990-01-27 to 1997-02-22); to tidy it, run: sortaval-data restore $tmp/steps.dat" ] ||
  fail "check with a cut restore: $(cat "$tmp/out" "$tmp/err")"
capture "$tool" restore "$tmp/steps.dat"
[ "$status" = 0 ] && [ "$(cat "$tmp/out")" = "finished a restore that was cut short: $tmp/steps.dat.was is $tmp/steps.dat again" ] ||
  fail "restore after a cut restore: $(cat "$tmp/out" "$tmp/err")"
cmp -s "$tmp/steps.dat" "$tmp/700.dat" && cmp -s "$tmp/steps.dat.bak" "$image" && [ ! -e "$tmp/steps.dat.was" ] || fail "the cut restore was not finished"
# A <store>.was that holds what the store holds is removed, and the restore goes on.
cp "$tmp/700.dat" "$tmp/steps.dat.was"
capture "$tool" restore "$tmp/steps.dat"
[ "$status" = 0 ] && [ "$(head -n 1 "$tmp/out")" = "removed $tmp/steps.dat.was, which held the same image as $tmp/steps.dat" ] &&
  cmp -s "$tmp/steps.dat" "$image" && [ ! -e "$tmp/steps.dat.was" ] || fail "restore with a copy at .was: $(cat "$tmp/out" "$tmp/err")"
# A save's temporary file and an output's part file, left by writers cut short: check names
# them, restore removes them and says so.
cp "$image" "$tmp/steps.dat.tmp"
: >"$tmp/.table.csv.77-0.part"
capture "$tool" check "$tmp/steps.dat"
[ "$status" = 0 ] && [ "$(head -n 2 "$tmp/out")" = "a save that was cut short left $tmp/steps.dat.tmp; to tidy it, run: sortaval-data restore $tmp/steps.dat
a writer that was cut short left $tmp/.table.csv.77-0.part; to tidy it, run: sortaval-data restore $tmp/steps.dat" ] ||
  fail "check with leftovers: $(cat "$tmp/out" "$tmp/err")"
capture "$tool" restore "$tmp/steps.dat"
[ "$status" = 0 ] && [ "$(head -n 2 "$tmp/out")" = "removed $tmp/steps.dat.tmp, left by a save that was cut short
removed $tmp/.table.csv.77-0.part, left by a writer that was cut short" ] ||
  fail "restore with leftovers: $(cat "$tmp/out" "$tmp/err")"
[ ! -e "$tmp/steps.dat.tmp" ] && [ ! -e "$tmp/.table.csv.77-0.part" ] || fail "restore left the leftovers"
bounded "$tool" restore "$tmp/steps.dat" >/dev/null
# One that holds an image of its own (an append came after the cut restore) is kept.
cp "$tmp/702.dat" "$tmp/steps.dat.was"
expectRunExactly 1 "sortaval-data: $tmp/steps.dat.was holds an image that neither $tmp/steps.dat nor $tmp/steps.dat.bak holds; move it elsewhere first (sortaval-data check on it shows what it holds)" \
  "$tool" restore "$tmp/steps.dat"
cmp -s "$tmp/steps.dat.was" "$tmp/702.dat" && cmp -s "$tmp/steps.dat" "$image" || fail "restore removed an image of its own"
# A store that is gone with its backup beside it (the user's, 702 draws in the backup): check
# names the backup and restore; the program makes no new store but shows the backup's box;
# no save makes a store there; restore puts the backup in place and keeps it.
mkdir -p "$tmp/xdg/sortaval"
user=$tmp/xdg/sortaval/history.dat
cp "$tmp/702.dat" "$user.bak"
advice="The backup $user.bak holds 702 draws, 1990-01-27 to 1997-03-01. To put it back, run: sortaval-data restore $user"
expectRunExactly 1 "sortaval-data: cannot open $user: No such file or directory
sortaval-data: $advice" "$tool" check
expectRunExactly 1 "sortaval-headless: There is no draw history at $user. $advice" "$headless" </dev/null
expectRunExactly 1 "sortaval-data: cannot save $user: it does not exist, but its backup $user.bak does; to put the backup back, run: sortaval-data restore $user" \
  "$tool" import "$tmp/full.csv"
[ ! -e "$user" ] && cmp -s "$user.bak" "$tmp/702.dat" || fail "a store was made beside the backup"
capture "$tool" restore --dry-run
[ "$status" = 0 ] && [ "$(cat "$tmp/out")" = "there is no store at $user
would restore $user.bak (702 draws from 1990-01-27 to 1997-03-01) as $user and keep $user.bak as it is (nothing written)" ] ||
  fail "restore --dry-run of a missing store: status $status: $(cat "$tmp/out" "$tmp/err")"
[ ! -e "$user" ] || fail "a dry run made the store"
capture "$tool" restore
[ "$status" = 0 ] && [ "$(cat "$tmp/out")" = "there is no store at $user
restored $user.bak: $user now holds 702 draws from 1990-01-27 to 1997-03-01; $user.bak stays as it is until the next save" ] ||
  fail "restore of a missing store: status $status: $(cat "$tmp/out" "$tmp/err")"
cmp -s "$user" "$tmp/702.dat" && cmp -s "$user.bak" "$tmp/702.dat" || fail "restore did not put the backup in place"
[ "$(bounded "$tool" check | head -n 1)" = "$user: 702 draws from 1990-01-27 to 1997-03-01; the store is whole" ] || fail "check after restoring a missing store"
rm -r "$tmp/xdg/sortaval"
# Nothing to restore; a backup that does not load; a store in use.
cp "$image" "$tmp/alone.dat"
expectRunExactly 1 "sortaval-data: there is no backup of $tmp/alone.dat to restore: $tmp/alone.dat.bak is made when a save replaces the store" \
  "$tool" restore "$tmp/alone.dat"
head -c 100 "$image" >"$tmp/alone.dat.bak"
expectRunExactly 1 "sortaval-data: the backup cannot be restored: $tmp/alone.dat.bak: the file has 100 bytes, not a whole number of 6-byte records" \
  "$tool" restore "$tmp/alone.dat"
cp "$image" "$tmp/alone.dat.bak"
capture "$tool" restore "$tmp/alone.dat"
[ "$status" = 0 ] && [ "$(cat "$tmp/out")" = "$tmp/alone.dat and its backup hold the same draws; nothing to restore" ] ||
  fail "restore of the same draws: $(cat "$tmp/out" "$tmp/err")"
# The message names the holder by its command line and process.
lockIsHeld() { ! flock -n "$1" true; }
(cd "$tmp" && exec flock -o store.dat.lock sleep 30) &
holder=$!
waitUntil 100 lockIsHeld "$store.lock" || fail "the holder did not take the lock"
expectRunExactly 1 "sortaval-data: $store is in use by \"flock -o store.dat.lock sleep 30\" (process $holder); close it first." "$tool" restore "$store"
pkill -P "$holder" sleep  # its command; flock then ends
wait "$holder" 2>/dev/null || true
cmp -s "$store" "$image" || fail "a restore of a store in use wrote"

# --- Output that cannot be written is an error, for every program and command.
cp "$image" "$tmp/out.dat"
for command in "$tool check $tmp/out.dat" "$tool export $tmp/out.dat" "$tool export $tmp/out.dat -" \
  "$tool append $tmp/new.csv $tmp/out.dat" "$tool import $tmp/full.csv $tmp/fresh.dat" \
  "$tool restore $tmp/out.dat --dry-run" "$tool --help" "$tool --version" "$headless --help" \
  "$headless --version" "$build/sortaval --help" "$build/sortaval --version"; do
  program=$(basename "${command%% *}")
  # shellcheck disable=SC2086
  expectRunExactly 1 "$program: cannot write standard output: No space left on device" \
    bash -c '"$@" >/dev/full </dev/null' _ $command
done
capture bash -c '"$0" report "$1" >/dev/full' "$tool" "$tmp/out.dat"
[ "$status" = 1 ] && grep -q "^sortaval-data: cannot write .*standard output" "$tmp/err" || fail "report >/dev/full: $(cat "$tmp/err")"
[ "$(bounded "$tool" check "$tmp/out.dat" | sed -n 1p | cut -d' ' -f2)" = 700 ] || fail "the append whose summary was lost did not save"
expectRunExactly 1 "line 1: cannot write standard output: No space left on device" \
  bash -c '"$0" --history "$1" <<<state >/dev/full' "$headless" "$tmp/out.dat"
# A standard output closed from the start is an error once something is written to it, and
# none while nothing is.
expectRunExactly 1 "sortaval-data: cannot write standard output: Bad file descriptor" bash -c '"$0" check "$1" >&-' "$tool" "$tmp/out.dat"
expectRunExactly 0 "" bash -c '"$0" export "$1" "$2" >&-' "$tool" "$tmp/out.dat" "$tmp/closed.csv"
# A standard descriptor closed from the start is never reused for a file: the lock file, the
# first file a writer opens, stays empty whichever of them is closed.
cp "$image" "$tmp/closed.dat"
expectRunExactly 1 "line 1: cannot write standard output: Bad file descriptor" \
  bash -c '"$0" --history "$1" <<<state >&-' "$headless" "$tmp/closed.dat"
printf '\x00' | dd of="$tmp/closed.dat" bs=1 seek=$((6 * 209)) conv=notrunc status=none
capture bash -c '"$0" append "$1" "$2" 2>&-' "$tool" "$tmp/new.csv" "$tmp/closed.dat"
[ "$status" = 1 ] || fail "append onto a damaged store without standard error: status $status"
capture bash -c '"$0" append - "$1" <&-' "$tool" "$tmp/closed.dat"
[ "$status" = 1 ] && [ "$(cat "$tmp/err")" = "sortaval-data: cannot read standard input: Bad file descriptor" ] ||
  fail "append from a closed standard input: status $status: $(cat "$tmp/err")"
[ ! -s "$tmp/closed.dat.lock" ] || fail "a closed standard descriptor became the lock file: $(head -c 80 "$tmp/closed.dat.lock")"

# --- A picture written over an older one keeps its mode; one through a link replaces the
# file the link names, and the link stays.
# (On a copy of the delivered image: a runner holds its store's lock, and tests run at once.)
cp "$image" "$tmp/pictures.dat"
printf 'shot %s\n' "$tmp/mode.png" | bounded "$headless" --history "$tmp/pictures.dat"
chmod 640 "$tmp/mode.png"
ln -s "$tmp/mode.png" "$tmp/link.png"
printf 'button "Regression Analyses"\nshot %s\n' "$tmp/link.png" | bounded "$headless" --history "$tmp/pictures.dat"
[ "$(stat -c %a "$tmp/mode.png")" = 640 ] && [ -L "$tmp/link.png" ] || fail "a picture over an older one: $(ls -l "$tmp")"
cmp -s "$tmp/mode.png" "$tmp/shot.png" && fail "the picture through the link was not written"
[ -z "$(find "$tmp" -name '.*.part')" ] || fail "a hidden part was left: $(find "$tmp" -name '.*.part')"
# Part files a writer cut short left are removed by the next writer of that directory; one
# that a writer holds (its lock) is left alone.
mkdir "$tmp/parts"
printf 'cut short' >"$tmp/parts/.table.csv.4299-9.part"
printf 'being written' >"$tmp/parts/.shot.png.4343-1.part"
flock -o "$tmp/parts/.shot.png.4343-1.part" sleep 30 &
holder=$!
waitUntil 100 lockIsHeld "$tmp/parts/.shot.png.4343-1.part" || fail "the holder did not take the lock"
bounded "$tool" export "$tmp/pictures.dat" "$tmp/parts/table.csv"
pkill -P "$holder" sleep
wait "$holder" 2>/dev/null || true
[ "$(ls -A "$tmp/parts" | tr '\n' ' ')" = ".shot.png.4343-1.part table.csv " ] || fail "part files after a writer: $(ls -A "$tmp/parts")"
# A file whose name is a store's with more after it is no backup.
bounded "$tool" export "$tmp/pictures.dat" "$tmp/pictures.dat.csv" || fail "export beside a store of a like name"

# --- A picture never replaces a store or a store's lock: not the runner's own store, not an
# image the data tool reads, not the user's store.
cp "$image" "$tmp/kept.dat"
: >"$tmp/kept.dat.lock"
for target in "$tmp/pictures.dat" "$tmp/kept.dat.lock"; do
  before=$(sha256sum <"$target")
  what="a history store"
  case $target in *.lock) what="the lock file of a history store" ;; esac
  expectRunExactly 1 "line 1: $target is $what; a picture is written to a new file" \
    bash -c 'printf "shot %s\n" "$1" | "$0" --history "$2"' "$headless" "$target" "$tmp/pictures.dat"
  expectRunExactly 1 "sortaval-data: $target is $what; a picture is written to a new file" \
    "$tool" chance "$tmp/pictures.dat" --simulations 300 --plot "$target"
  [ "$(sha256sum <"$target")" = "$before" ] || fail "a picture replaced $target"
done
expectRunExactly 1 "sortaval-data: $tmp/kept.dat is a history store; a picture is written to a new file" \
  "$tool" backtest "$tmp/kept.dat" --simulations 100 --plot "$tmp/kept.dat"
cmp -s "$tmp/kept.dat" "$image" || fail "backtest --plot replaced the image it read"
# Nor a backup or a lock file, whether or not it loads, nor a file that starts as an image
# does: a damaged backup (one byte changed), a lock file beside a backup whose store is gone,
# an image cut short with nothing beside it.
cp "$image" "$tmp/guarded.dat"
bounded "$tool" append "$tmp/new.csv" "$tmp/guarded.dat" >/dev/null
printf '\x00' | dd of="$tmp/guarded.dat.bak" bs=1 seek=$((6 * 300)) conv=notrunc status=none
cp "$image" "$tmp/gone.dat.bak"
: >"$tmp/gone.dat.lock"
head -c 1000 "$image" >"$tmp/cut.dat"
for target in "$tmp/guarded.dat.bak" "$tmp/gone.dat.lock" "$tmp/cut.dat"; do
  before=$(sha256sum <"$target")
  case $target in
    *.bak) what="the backup of a history store" ;;
    *.lock) what="the lock file of a history store" ;;
    *) what="a history store" ;;
  esac
  expectRunExactly 1 "sortaval-data: $target is $what; export writes a table to a new file" \
    "$tool" export "$tmp/pictures.dat" "$target"
  expectRunExactly 1 "line 1: $target is $what; a picture is written to a new file" \
    bash -c 'printf "shot %s\n" "$1" | "$0" --history "$2"' "$headless" "$target" "$tmp/pictures.dat"
  [ "$(sha256sum <"$target")" = "$before" ] || fail "an output replaced $target"
done

# --- The runner: a directory as the script. (Its options are program_options.sh's.)
expectRunExactly 2 "sortaval-headless: $tmp is a directory, not a script" "$headless" --history "$tmp/pictures.dat" "$tmp"
echo "store safety: ok"
