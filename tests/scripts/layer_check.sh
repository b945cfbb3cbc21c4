#!/usr/bin/env bash
# The layer check refuses what the layers must not include: the window system from the data
# tool (which may use the painter), and the analyses from the stats layer beside them.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
source=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$source/src" "$source/tools" "$tmp/"
bounded bash "$source/scripts/check-layers.sh" "$tmp" >/dev/null 2>&1 || fail "the tree itself is refused"
for planted in "tools/sortaval-data/ChancePictures.cpp|platform/user/Window.h|which it must not use" \
  "tools/sortaval-data/ChanceCommands.cpp|platform/framework/Framework.h|which it must not use" \
  "tools/sortaval-data/ChanceCommands.cpp|shell/AnalyzerState.h|which is not below it" \
  "src/stats/Backtest.cpp|analyses/OverdueAnalysis.h|which is not below it" \
  "src/stats/Backtest.cpp|screens/Screens.h|which is not below it" \
  "src/stats/FairnessTests.cpp|shell/AnalyzerState.h|which is not below it"; do
  IFS='|' read -r file header message <<<"$planted"
  cp "$source/$file" "$tmp/$file.kept"
  echo "#include \"$header\"" >>"$tmp/$file"
  if out=$(bounded bash "$source/scripts/check-layers.sh" "$tmp" 2>&1); then fail "$file may include $header"; fi
  grep -q "$file:.*$message" <<<"$out" || fail "$file including $header: $out"
  mv "$tmp/$file.kept" "$tmp/$file"
done
# The accessibility toolkit is the host's alone.
cp "$tmp/src/platform/user/Accessible.cpp" "$tmp/Accessible.cpp.kept"
echo '#include <atk/atk.h>' >>"$tmp/src/platform/user/Accessible.cpp"
if out=$(bounded bash "$source/scripts/check-layers.sh" "$tmp" 2>&1); then fail "the window system may include ATK"; fi
grep -q "outside src/host: src/platform/user/Accessible.cpp" <<<"$out" || fail "ATK in the window system: $out"
mv "$tmp/Accessible.cpp.kept" "$tmp/src/platform/user/Accessible.cpp"
# The screens show what the stats layer computes.
echo '#include "stats/Sentences.h"' >>"$tmp/src/screens/ChanceWindow.cpp"
bounded bash "$source/scripts/check-layers.sh" "$tmp" >/dev/null 2>&1 || fail "the screens may not use stats"
# The painter is the data tool's to use.
echo '#include "platform/gdi/Png.h"' >>"$tmp/tools/sortaval-data/ChanceCommands.cpp"
bounded bash "$source/scripts/check-layers.sh" "$tmp" >/dev/null 2>&1 || fail "the data tool may not use the painter"
echo "layer check ok"
