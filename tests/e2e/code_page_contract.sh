#!/usr/bin/env bash
# The contract checks of names in the Japanese code page 932 against Wine started in the
# Japanese locale, in a prefix of their own: every one of them runs, none is skipped.
#
#   code_page_contract.sh WIN32_TESTS SETUP PROBE LISTING FILES OUT
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
tests=$(realpath "$1")
shift
e2e_init "$@"

e2e_locale ja_JP CP932
e2e_fresh_prefix code-page-contract
out=$E2E_DIR/contract.txt
wine "$tests" --gtest_filter='CodePageContract.*' >"$out" 2>&1 || fail "$(cat "$out")"
! grep -q 'SKIPPED' "$out" || fail "the checks were skipped: $(cat "$out")"
grep -q 'PASSED.* 3 tests' "$out" || fail "not every check ran: $(cat "$out")"
e2e_log "the names of code page 932 are read as the fake reads them"
