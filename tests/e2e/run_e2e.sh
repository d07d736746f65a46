#!/usr/bin/env bash
# Runs one end-to-end scenario against the built program, most of them under
# a private X server: run_e2e.sh PROGRAM SCENARIO (a file in scenarios/,
# without .sh).
# Screenshots go to $E2E_OUT, by default the working folder. Exit status 0
# when the scenario passed, 77 when a needed tool is missing.
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 PROGRAM SCENARIO" >&2
  exit 2
fi
E2E_DIR=$(cd "$(dirname "$0")" && pwd)
# Used by the scenarios.
# shellcheck disable=SC2034
PROGRAM=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
SCENARIO=$2
scenario_file="$E2E_DIR/scenarios/$SCENARIO.sh"
if [ ! -f "$scenario_file" ]; then
  echo "no scenario $SCENARIO (looked for $scenario_file)" >&2
  exit 2
fi
# shellcheck source=lib.sh
source "$E2E_DIR/lib.sh"
e2e_init
# shellcheck disable=SC1090
source "$scenario_file"
echo "PASS: $SCENARIO"
