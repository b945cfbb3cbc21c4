#!/usr/bin/env bash
# What a crash can leave of every writer's files: each writer's file operations, recorded with
# strace, are replayed on a model of a disk that keeps only what was flushed, and every state
# a crash could leave is checked (crash_states.py says how): the store and its backup whole,
# old or new draws, both images of a restore kept, every acknowledged output there.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
# The writers' runs are bounded in crash_states.py; the whole of it is bounded here.
exec timeout -k 10 300 python3 "$(dirname "$0")/crash_states.py" "$1"
