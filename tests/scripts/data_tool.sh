#!/usr/bin/env bash
# The data tool: export and import round-trip the delivered history; the delivered history
# written in published layouts imports to the delivered image; bad files and images are
# refused with the place and the problem named; options and usage.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
build=$1
source=$2
tool() { bounded "$build/sortaval-data" "$@"; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Commands without IMAGE work on the user's store: here one of our own.
export XDG_DATA_HOME="$tmp/xdg"

# Export of the built image is the delivered table, byte for byte; import gives the image back.
tool export "$build/history.dat" >"$tmp/out.csv"
cmp "$tmp/out.csv" "$source/data/history.csv" || fail "export differs from data/history.csv"
tool export "$build/history.dat" "$tmp/file.csv"
cmp "$tmp/file.csv" "$source/data/history.csv" || fail "export to a file differs"
out=$(tool import "$tmp/out.csv" "$tmp/history.dat")
[ "$out" = "imported 699 draws, 1990-01-27 to 1997-02-19, into $tmp/history.dat" ] || fail "import summary: $out"
cmp "$tmp/history.dat" "$build/history.dat" || fail "import of the export differs"
[ "$(stat -c %s "$tmp/history.dat")" = 5448 ] || fail "image size"
[ "$(od -An -tu1 -N6 "$tmp/history.dat" | tr -s ' ')" = " 75 3 18 22 28 36" ] || fail "header"

out=$(tool check "$tmp/history.dat")
[ "$(sed -n 1p <<<"$out")" = "$tmp/history.dat: 699 draws from 1990-01-27 to 1997-02-19; the store is whole" ] ||
  fail "check: $out"
# The ring's details only when asked for.
[ "$(tool check "$tmp/history.dat" --verbose | sed -n 2p)" = "$tmp/history.dat: the latest draw in ring slot 75, after 3 turns of the ring" ] ||
  fail "check --verbose: $(tool check "$tmp/history.dat" --verbose)"
# The delivered image says what it is, as the program does on first start.
[ "$(sed -n 2p <<<"$out")" = "The draw history holds 699 draws from Saturday January 27, 1990 to Wednesday February 19, 1997. Nine of them are the game's published results; the other 690 were reconstructed to agree with the figures this program is known to show, and are not the published results of their dates. To load the published results, import them with the data tool sortaval-data, as the README describes." ] ||
  fail "check of the delivered image: $out"
# Once the reconstructed draws are replaced, check says nothing more.
awk -F, 'NR == 1 || $1 ~ /^(0|1|2|38|39|40|491|697|698)$/ { print; next }
  { n = $1 % 39; printf "%s,%s,%d,%d,%d,%d,%d,%d\n", $1, $2, n + 1, n + 2, n + 3, n + 4, n + 5, n + 6 }' \
  "$source/data/history.csv" >"$tmp/published.csv"
tool import "$tmp/published.csv" "$tmp/published.dat"
[ "$(tool check "$tmp/published.dat" | wc -l)" = 1 ] || fail "check of an image without reconstructed draws"

# The delivered history in every layout data/README.md lists. joined.txt: index,date,n1..n6|
# weekday date|short date|month first|day first|dotted|19-Feb-97|1997/02/19|19970219|2/19/1997.
tail -n +2 "$source/data/history.csv" >"$tmp/body.csv"
cut -d, -f2 "$tmp/body.csv" |
  LC_ALL=C date -f - +'%A, %B %-d, %Y|%b %-d, %Y|%m/%d/%Y|%d/%m/%Y|%d.%m.%Y|%d-%b-%y|%Y/%m/%d|%Y%m%d|%-m/%-d/%Y' >"$tmp/names.txt"
paste -d'|' "$tmp/body.csv" "$tmp/names.txt" >"$tmp/joined.txt"
# layout NAME HEADER AWK-PRINTF-BODY: the draws as NAME, one line each (f[2] the date, f[3..8]
# the numbers, $2..$10 the dates above).
layout() {
  local name=$1 header=$2 body=$3
  { [ -z "$header" ] || printf '%s\n' "$header"
    awk -F'|' "{split(\$1,f,\",\"); $body}" "$tmp/joined.txt"; } >"$tmp/$name"
}
# A results site: newest first, month-first dates, the numbers in the order drawn.
layout site.csv "Draw Date,Winning Numbers" 'printf "%s,%s %s %s %s %s %s\n", $4, f[5],f[8],f[3],f[6],f[4],f[7]'
tac "$tmp/site.csv" | sed '$d' | sed '1i Draw Date,Winning Numbers' >"$tmp/site-newest.csv"
mv "$tmp/site-newest.csv" "$tmp/site.csv"
# A spreadsheet export: byte-order mark, CRLF, date,n1..n6, numbers largest first, empty rows.
layout sheet.body "date,n1,n2,n3,n4,n5,n6" 'printf "%s,%s,%s,%s,%s,%s,%s\n", f[2], f[8],f[7],f[6],f[5],f[4],f[3]'
{ printf '\xEF\xBB\xBF'; cat "$tmp/sheet.body"; printf ',,,,,,\n,,,,,,\n'; } | sed 's/$/\r/' >"$tmp/sheet.csv"
# Semicolons, day-first dates, six ball columns and a bonus ball.
layout semicolons.csv "Date;Ball 1;Ball 2;Ball 3;Ball 4;Ball 5;Ball 6;Bonus Ball" 'printf "%s;%s;%s;%s;%s;%s;%s;%d\n", $5, f[3],f[4],f[5],f[6],f[7],f[8], (f[3]%44)+1'
# Tabs, quoted dates with the weekday, numbers with dashes, a jackpot, rows shuffled.
layout tabs.body "" 'printf "%d\t\"%s\"\t%s-%s-%s-%s-%s-%s\t\"$1,000,000\"\n", NR, $2, f[3],f[4],f[5],f[6],f[7],f[8]'
{ printf 'Draw\tDraw Date\tNumbers\tJackpot\n'; shuf --random-source=<(yes) "$tmp/tabs.body"; } >"$tmp/tabs.tsv"
# Quoted short dates, the numbers with commas inside the quotes, CR line ends.
layout cr.body "Draw Date,Winning Numbers" 'printf "\"%s\",\"%s, %s, %s, %s, %s, %s\"\n", $3, f[3],f[4],f[5],f[6],f[7],f[8]'
tr '\n' '\r' <"$tmp/cr.body" >"$tmp/cr.csv"
# Dotted day-first dates under a German header: columns found by what they hold.
layout dotted.csv "Datum;Gewinnzahlen" 'printf "%s;%s %s %s %s %s %s\n", $6, f[3],f[4],f[5],f[6],f[7],f[8]'
layout german.csv "Nr;Ziehungsdatum;1.;2.;3.;4.;5.;6." 'printf "%d;%s;%s;%s;%s;%s;%s;%s\n", NR, $6, f[3],f[4],f[5],f[6],f[7],f[8]'
# 19-Feb-97 with the bonus after a plus; 1997/02/19; 19970219 with the bonus after a word.
layout twodigit.csv "Draw Date,Numbers" 'printf "%s,%s %s %s %s %s %s + 3\n", $7, f[3],f[4],f[5],f[6],f[7],f[8]'
layout slashes.csv "Date,Numbers" 'printf "%s,%s %s %s %s %s %s\n", $8, f[3],f[4],f[5],f[6],f[7],f[8]'
layout compact.csv "Draw Date,Winning Numbers" 'printf "%s,%s-%s-%s-%s-%s-%s Bonus 3\n", $9, f[3],f[4],f[5],f[6],f[7],f[8]'
# Columns named 1 .. 6; 1st .. 6th and a bonus; a Windows-1252 header.
layout ones.csv "Draw Date,1,2,3,4,5,6" 'printf "%s,%s,%s,%s,%s,%s,%s\n", $10, f[3],f[4],f[5],f[6],f[7],f[8]'
layout ordinals.csv "Date,1st,2nd,3rd,4th,5th,6th,Bonus" 'printf "%s,%s,%s,%s,%s,%s,%s,%d\n", f[2], f[3],f[4],f[5],f[6],f[7],f[8], (f[3]%44)+1'
layout cp1252.csv "$(printf 'Date;Numbers;Jackpot (\x80)')" 'printf "%s;%s %s %s %s %s %s;1000\n", f[2], f[3],f[4],f[5],f[6],f[7],f[8]'
# Without a header: the export's index,date,n1..n6, and date,n1..n6.
cp "$source/data/history.csv" "$tmp/export.csv"
layout plain.csv "" 'printf "%s,%s,%s,%s,%s,%s,%s\n", $4, f[3],f[4],f[5],f[6],f[7],f[8]'
# Columns aligned with spaces, as a script prints them; a results service's JSON; a
# spreadsheet's "Unicode text" (UTF-16); a total and a footnote below the table; a weekday
# before the date and a bonus in parentheses; compact dates without a header; workbooks.
layout spaces.txt "Draw  Date        Numbers" 'printf "%-5d %s  %2d %2d %2d %2d %2d %2d\n", f[1], f[2], f[3],f[4],f[5],f[6],f[7],f[8]'
layout json.body "" 'printf "%s{\"drawDate\": \"%sT20:00:00Z\", \"numbers\": [%s, %s, %s, %s, %s, %s]}\n", (NR > 1 ? "," : "["), f[2], f[3],f[4],f[5],f[6],f[7],f[8]'
{ cat "$tmp/json.body"; echo "]"; } >"$tmp/results.json"
layout utf8.csv "Date,Numbers" 'printf "%s,%s %s %s %s %s %s\n", f[2], f[3],f[4],f[5],f[6],f[7],f[8]'
iconv -f UTF-8 -t UTF-16 "$tmp/utf8.csv" >"$tmp/utf16.csv"
layout total.body "Draw Date,Winning Numbers" 'printf "%s,%s %s %s %s %s %s\n", $4, f[3],f[4],f[5],f[6],f[7],f[8]'
{ cat "$tmp/total.body"; printf 'Total draws,699\n* 1990-10-27: first Wednesday draw week\n'; } >"$tmp/total.csv"
layout weekday.csv "Draw Date,Winning Numbers" 'printf "%s %s,%s - %s - %s - %s - %s - %s (%d)\n", substr($2,1,3), $10, f[3],f[4],f[5],f[6],f[7],f[8], (f[3]%44)+1'
layout compact-plain.csv "" 'printf "%s,%s,%s,%s,%s,%s,%s\n", $9, f[3],f[4],f[5],f[6],f[7],f[8]'
cp "$source"/tests/data/workbooks/*.xlsx "$source"/tests/data/workbooks/*.ods "$tmp/"
for layout in site.csv sheet.csv semicolons.csv tabs.tsv cr.csv dotted.csv german.csv twodigit.csv \
  slashes.csv compact.csv ones.csv ordinals.csv cp1252.csv export.csv plain.csv "semicolons.csv --day-first" \
  spaces.txt results.json utf16.csv total.csv weekday.csv compact-plain.csv excel_serial_dates.xlsx \
  excel_1904_custom_format.xlsx excel_text_dates_and_total.xlsx libreoffice_date_values.ods \
  libreoffice_two_sheets.ods "libreoffice_two_sheets.ods --sheet Tirages"; do
  set -- $layout
  tool import "$tmp/$1" "$tmp/$1.dat" "${@:2}" --replace >"$tmp/summary" 2>"$tmp/notes" ||
    fail "import of $1 refused: $(cat "$tmp/notes")"
  cmp "$tmp/$1.dat" "$build/history.dat" || fail "import of $1 differs from the delivered image"
done
tool import "$tmp/german.csv" "$tmp/german.dat" --replace 2>&1 >/dev/null |
  grep -qx 'dates from column 2 "Ziehungsdatum", numbers from columns 3-8' || fail "columns found by content not named"
tool import "$tmp/cp1252.csv" "$tmp/cp1252.dat" --replace | grep -qx "ignored the column \"Jackpot (€)\"" ||
  fail "a Windows-1252 header not shown as text"
tool import "$tmp/twodigit.csv" "$tmp/twodigit.dat" --replace | grep -qx 'ignored the column "+"' ||
  fail "the bonus after the numbers not named"
tool import "$tmp/total.csv" "$tmp/total.dat" --replace | grep -qx 'skipped 2 lines after the table, from line 701' ||
  fail "the lines below the table not named"
tool import "$tmp/excel_text_dates_and_total.xlsx" "$tmp/total.dat" --replace |
  grep -qx 'skipped 1 row after the table, from row 702' || fail "the rows below a sheet's table not named"
expectRunLines 1 "$tmp/libreoffice_two_sheets.ods:Info!A1: the header names no column of dates: one column's name must contain \"date\"" \
  tool import "$tmp/libreoffice_two_sheets.ods" "$tmp/info.dat" --sheet Info
expectRunLines 2 "sortaval-data: import: --day-first and --month-first exclude each other" \
  tool import "$tmp/site.csv" "$tmp/month.dat" --day-first --month-first
tool import "$tmp/tabs.tsv" "$tmp/again.dat" | grep -qx 'ignored the columns "Draw", "Jackpot"' || fail "ignored columns not named"
tool import - "$tmp/stdin.dat" <"$tmp/site.csv" >/dev/null || fail "import from standard input"
cmp "$tmp/stdin.dat" "$build/history.dat" || fail "import from standard input differs"

# An existing image is replaced only with --replace, which keeps the old one as .bak.
cp "$build/history.dat" "$tmp/keep.dat"
head -n 300 "$source/data/history.csv" >"$tmp/short.csv"
expectRun 1 "$tmp/keep.dat already exists; to replace it, add --replace (the old image is kept as $tmp/keep.dat.bak)" \
  tool import "$tmp/short.csv" "$tmp/keep.dat"
cmp "$tmp/keep.dat" "$build/history.dat" || fail "image changed by a refused import"
tool import "$tmp/short.csv" "$tmp/keep.dat" --replace >/dev/null
cmp "$tmp/keep.dat.bak" "$build/history.dat" || fail "--replace kept no backup"
[ "$(tool check "$tmp/keep.dat" | sed -n 1p | cut -d' ' -f2)" = 299 ] || fail "--replace did not replace"

# Refused files: every problem named, nothing written, exit 1.
expect_refused() {  # file expected-line...
  local file=$1
  shift
  expectRunLines 1 "$(printf '%s\n' "$@")" tool import "$file" "$tmp/refused.dat"
  [ ! -e "$tmp/refused.dat" ] || fail "image written for a refused import of $file"
}
sed -e '13s/.*/11,1990-04-14,3,3,9,20,30,40/' -e '5s/,34$/,45/' -e '100s/,[0-9-]*,/,1990-01-31,/' \
  "$source/data/history.csv" >"$tmp/bad.csv"
expect_refused "$tmp/bad.csv" \
  "$tmp/bad.csv:5:28: the number 45 is outside 1..44" \
  "$tmp/bad.csv:13:17: the number 3 appears twice; a draw has six different numbers" \
  "$tmp/bad.csv:100:4: the date 1990-01-31 is not a draw day: until 1990-10-20 draws were on Saturdays only"
[ "$(wc -l <"$tmp/err")" = 3 ] || fail "more than the three problems: $(cat "$tmp/err")"
head -n 200 "$source/data/history.csv" >"$tmp/few.csv"
expect_refused "$tmp/few.csv" "$tmp/few.csv: the file holds 199 draws; a history needs at least 208 (two years of draws)"
head -n 208 "$source/data/history.csv" >"$tmp/207.csv"
expect_refused "$tmp/207.csv" "$tmp/207.csv: the file holds 207 draws; a history needs at least 208 (two years of draws)"
# Exactly 208 draws are a history.
head -n 209 "$source/data/history.csv" >"$tmp/208.csv"
tool import "$tmp/208.csv" "$tmp/208.dat" >/dev/null || fail "an import of exactly 208 draws was refused"
[ "$(tool check "$tmp/208.dat" | sed -n 1p)" = "$tmp/208.dat: 208 draws from 1990-01-27 to 1992-06-06; the store is whole" ] ||
  fail "208 draws: $(tool check "$tmp/208.dat")"
# A refused input creates nothing beside the image it was meant for: no image, no lock file.
mkdir "$tmp/new"
expectStatus 1 tool import "$tmp/few.csv" "$tmp/new/x.dat"
[ -z "$(ls -A "$tmp/new")" ] || fail "a refused import left $(ls -A "$tmp/new")"
sed -n '3,$p' "$source/data/history.csv" >"$tmp/late.csv"
expect_refused "$tmp/late.csv" "$tmp/late.csv:1:3: the file starts with draw 1 of Saturday 1990-02-03; a whole history starts with draw 0 of Saturday 1990-01-27 (to add draws to a store, use append)"
sed '50d' "$source/data/history.csv" >"$tmp/gap.csv"
expect_refused "$tmp/gap.csv" "$tmp/gap.csv:50:4: the draw of Wednesday 1990-11-28 is missing (between 1990-11-24 on line 49 and 1990-12-01 here)"
awk -F, 'NR > 1 {printf "%s,1,2,3,4,5,%d\n", $2, 45 + NR}' "$source/data/history.csv" >"$tmp/many.csv"
expect_refused "$tmp/many.csv" "$tmp/many.csv:1:22: the number 47 is outside 1..44" "and 649 more problems"
[ "$(wc -l <"$tmp/err")" = 51 ] || fail "not 50 problems and a count"
expect_refused "$build/history.dat" "$build/history.dat: the file is a store image, not a results file; sortaval-data export writes its draws as a table"

# A damaged image is refused by check and export.
cp "$build/history.dat" "$tmp/damaged.dat"
printf '\x00' | dd of="$tmp/damaged.dat" bs=1 seek=$((6 * (209 + 12))) conv=notrunc status=none
expectRun 1 "$tmp/damaged.dat: archive entry 12 is not six different numbers 1..44 in ascending order" \
  tool check "$tmp/damaged.dat"
expectRun 1 "$tmp/damaged.dat: archive entry 12" tool export "$tmp/damaged.dat"

# A named pipe, a directory or a device as image or table is refused at once with a message,
# and nothing is created or replaced; an export onto its own image is refused.
mkfifo "$tmp/fifo"
mkdir "$tmp/dir"
dev=/dev/null
if mknod "$tmp/dev" c 1 3 2>/dev/null; then dev=$tmp/dev; fi
refused() {  # expected-message command...: refused at once, with the message alone
  expectRunExactly 1 "sortaval-data: $1" timeout 2 "$build/sortaval-data" "${@:2}"
}
for cmd in check export; do
  refused "$tmp/fifo is a named pipe, not a history file." $cmd "$tmp/fifo"
  refused "$tmp/dir is a directory, not a history file." $cmd "$tmp/dir"
done
refused "$tmp/fifo is a named pipe, not a history file." import "$tmp/out.csv" "$tmp/fifo"
refused "$tmp/dir is a directory, not a history file." import "$tmp/out.csv" "$tmp/dir"
refused "$dev is a device, not a history file." import "$tmp/out.csv" "$dev"
refused "cannot write $tmp/dir: Is a directory" export "$tmp/history.dat" "$tmp/dir"
# An empty name is a usage error.
expectRunLines 2 "sortaval-data: export: the table's file name is empty; give a file, or - for standard output" \
  timeout 2 "$build/sortaval-data" export "$tmp/history.dat" ""
[ -p "$tmp/fifo" ] && [ -c "$dev" ] && [ -d "$tmp/dir" ] || fail "a refused file was replaced"
# A table goes to a pipe or a device as it is, never replacing it: with "-", /dev/stdout, a
# named pipe.
tool export "$tmp/history.dat" - | cmp - "$source/data/history.csv" || fail "export to -"
tool export "$tmp/history.dat" /dev/stdout | cmp - "$source/data/history.csv" || fail "export to /dev/stdout"
tool export "$tmp/history.dat" /dev/stdout >"$tmp/stdout.csv"
cmp "$tmp/stdout.csv" "$source/data/history.csv" || fail "export to /dev/stdout as a file"
# What the descriptor got before the table stays: the table is added to it.
{ echo first; tool export "$tmp/history.dat" /dev/stdout; } >"$tmp/stdout.csv"
{ echo first; cat "$source/data/history.csv"; } | cmp - "$tmp/stdout.csv" || fail "export to /dev/stdout after a line"
timeout 30 cat "$tmp/fifo" >"$tmp/fromfifo.csv" &
timeout 5 "$build/sortaval-data" export "$tmp/history.dat" "$tmp/fifo" || fail "export to a named pipe"
wait
cmp "$tmp/fromfifo.csv" "$source/data/history.csv" || fail "export to a named pipe differs"
tool export "$tmp/history.dat" "$dev" || fail "export to $dev"
[ -p "$tmp/fifo" ] && [ -c "$dev" ] || fail "a pipe or device was replaced"
for name in fifo dir dev; do
  for suffix in .lock .bak .tmp; do [ ! -e "$tmp/$name$suffix" ] || fail "$name$suffix made beside a refused file"; done
done
cp "$tmp/history.dat" "$tmp/self.dat"
refused "$tmp/self.dat is the image itself; write the table to another file." export "$tmp/self.dat" "$tmp/self.dat"
cmp -s "$tmp/self.dat" "$build/history.dat" || fail "export onto its own image changed it"
# Never over a store: the user's store (as it is named, or through a link), a file that loads
# as an image (a store, its backup), a file with a lock beside it (a store too damaged to load).
mkdir -p "$XDG_DATA_HOME/sortaval"
user="$XDG_DATA_HOME/sortaval/history.dat"
printf 'not an image yet' >"$user"
ln -s "$user" "$tmp/user-link"
cp "$build/history.dat" "$tmp/other.dat"
cp "$build/history.dat" "$tmp/other.dat.bak"
printf 'damaged' >"$tmp/locked.dat"
: >"$tmp/locked.dat.lock"
for target in "$user" "$tmp/user-link" "$tmp/other.dat" "$tmp/other.dat.bak" "$tmp/locked.dat"; do
  before=$(sha256sum <"$target")
  what="a history store"
  [ "$target" = "$tmp/other.dat.bak" ] && what="the backup of a history store"
  refused "$target is $what; export writes a table to a new file" export "$tmp/self.dat" "$target"
  [ "$(sha256sum <"$target")" = "$before" ] || fail "export changed the store $target"
done
# Nor over a store's lock file: a writer holding the old one would not stop a second.
before=$(sha256sum <"$tmp/other.dat")
: >"$tmp/other.dat.lock"
refused "$tmp/other.dat.lock is the lock file of a history store; export writes a table to a new file" \
  export "$tmp/self.dat" "$tmp/other.dat.lock"
[ ! -s "$tmp/other.dat.lock" ] || fail "export wrote over a lock file"
# A file named like a lock with no store beside it is no lock.
: >"$tmp/draws-by-hand.lock"
expectStatus 0 tool export "$tmp/self.dat" "$tmp/draws-by-hand.lock"
[ -s "$tmp/draws-by-hand.lock" ] || fail "export wrote nothing to draws-by-hand.lock"
rm -rf "$XDG_DATA_HOME" "$tmp/user-link"
# A table is written over a table.
printf 'old table\n' >"$tmp/table.csv"
tool export "$tmp/self.dat" "$tmp/table.csv" && cmp -s "$tmp/table.csv" "$source/data/history.csv" ||
  fail "export over an old table"

# Help on standard output with status 0; the version; wrong calls: usage on standard error, 2.
# (--help, --version and an unknown option of the tool itself: program_options.sh.)
for args in "-h" "import --help" "append --help" "report --help" "export --help" "check --help" "restore --help" "report h.dat --help"; do
  # shellcheck disable=SC2086
  expectStatus 0 tool $args
  grep -q '^usage: sortaval-data ' "$tmp/out" || fail "no usage on standard output for '$args'"
  [ ! -s "$tmp/err" ] || fail "standard error written for '$args'"
done
tool import --help | grep -q -- '--replace' || fail "import help names no --replace"
# An unknown command or option is named, then the usage follows.
for args in "frobnicate x|unknown command 'frobnicate'" \
  "check h.dat --bogus|check: unknown or incomplete option --bogus" \
  "report h.dat --format xml|report: unknown or incomplete option --format xml" \
  "chance h.dat --format=xml|chance: unknown or incomplete option --format=xml"; do
  # shellcheck disable=SC2086
  expectRunLines 2 "sortaval-data: ${args#*|}" tool ${args%%|*}
  [ "$(sed -n 1p "$tmp/err")" = "sortaval-data: ${args#*|}" ] || fail "'${args%%|*}': not named first: $(cat "$tmp/err")"
  grep -q '^usage: sortaval-data import FILE' "$tmp/err" || fail "no usage after '${args%%|*}'"
done
for args in "" "import" "append" "import a b c" "export a b c" "frobnicate x" "check a b" \
  "import a b --dry-run" "append a b --replace" "restore a b" "restore h.dat --replace" "check h.dat --dry-run" "report h.dat --format xml" "report h.dat --at" "check h.dat --day-first" "--version x"; do
  # shellcheck disable=SC2086
  expectStatus 2 tool $args
  grep -q '^usage: sortaval-data import FILE' "$tmp/err" || fail "usage for '$args'"
  [ ! -s "$tmp/out" ] || fail "standard output written for '$args'"
done
# A report as of a date that is no draw, after the latest, or without 208 draws before it.
earliest=$(sed -n 209p "$source/data/history.csv" | cut -d, -f2)
for at in "1997-02-20|the date 1997-02-20 is not a draw day: draws are on Wednesdays and Saturdays" \
  "1997-02-22|the date 1997-02-22 is after the store's latest draw, 1997-02-19" \
  "$(sed -n 208p "$source/data/history.csv" | cut -d, -f2)|the figures need the 208 draws up to the date; the earliest date is $earliest"; do
  expectRunLines 1 "sortaval-data: --at ${at%%|*}: ${at#*|}" tool report "$build/history.dat" --at "${at%%|*}"
  [ ! -s "$tmp/out" ] || fail "report --at ${at%%|*} wrote a report"
done
tool report "$build/history.dat" --at "$earliest" | grep -c '^[0-9]' | grep -qx 44 || fail "report at the earliest date"
# A day-first date reads day first, as a column of one date.
tool report "$build/history.dat" --at 15/02/1997 | cmp - <(tool report "$build/history.dat" --at 1997-02-15) ||
  fail "report --at a day-first date"

# Without IMAGE the commands use the user's store, which an import creates.
user="$XDG_DATA_HOME/sortaval/history.dat"
expectRunLines 1 "sortaval-data: there is no store at $user yet: start sortaval once, or import a whole history into it with sortaval-data import FILE" \
  tool report
[ ! -e "$user" ] || fail "a report created the store"
out=$(tool import "$tmp/site.csv")
[ "$out" = "imported 699 draws, 1990-01-27 to 1997-02-19, into $user" ] || fail "import into the user's store: $out"
cmp "$user" "$build/history.dat" || fail "the user's store differs"
[ "$(stat -c %a "$XDG_DATA_HOME/sortaval")" = 700 ] || fail "store directory mode"
tool check | grep -q "^$user: 699 draws" || fail "check of the user's store"
tool report | cmp - <(tool report "$build/history.dat") || fail "report of the user's store"
tool export | cmp - "$source/data/history.csv" || fail "export of the user's store"
expectRun 1 "$user already exists; to replace it, add --replace" tool import "$tmp/site.csv"
echo "data tool: ok"
