#!/usr/bin/env bash
# A mutation sample of a change: plants faults, one at a time, only in the lines of src/ (C++ and
# the web catalog's scripts) that the change since BASE added or altered, runs the whole suite
# after each, and prints the faults no test caught and the score (scripts/mutants.py, the house's
# mutation tool with a line filter).
#
# Usage: scripts/mutation-sample.sh BASE [COUNT] [SEED]
#   BASE   the commit the change starts from (main, HEAD~3, ...); the working tree is the change
#   COUNT  the faults to plant (default 20); SEED the sample's seed (default: a fresh one, printed)
# Needs a configured Ninja build in $BUILD_DIR (default build). Run it on a tree without
# uncommitted changes to src/: each file is restored after its fault.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:?usage: scripts/mutation-sample.sh BASE [COUNT] [SEED]}
count=${2:-20}
seed=${3:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
build=${BUILD_DIR:-build}

# The lines each changed file has now that the change added or altered, as FILE:N-M,...
specs=()
while IFS= read -r file; do
    [ -f "$file" ] || continue
    ranges=$(git diff -U0 "$base" -- "$file" | sed -n 's/^@@ -[0-9,]* +\([0-9]*\)\(,\([0-9]*\)\)\? @@.*/\1 \3/p' |
        awk '{ n = ($2 == "") ? 1 : $2; if (n > 0) printf "%s%d-%d", (c++ ? "," : ""), $1, $1 + n - 1 }')
    [ -n "$ranges" ] && specs+=("$file:$ranges")
done < <(git diff --name-only "$base" -- 'src/*.cpp' 'src/*.h' 'src/web/assets/*.js')
if [ "${#specs[@]}" -eq 0 ]; then
    echo "No lines of src/ changed since $base."
    exit 0
fi
files=("${specs[@]%%:*}")
echo "Seed $seed: $count faults in the changed lines of ${#files[@]} files since $base."
python3 scripts/mutants.py "$build" --count "$count" --seed "$seed" --files "${files[@]}" --lines "${specs[@]}"
