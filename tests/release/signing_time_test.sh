#!/usr/bin/env bash
# Where a signed build's signing time comes from (cmake/signing-time.sh): SOURCE_DATE_EPOCH when
# it is set, else the last commit's time, never the clock; the file keeps its date while the
# time stays; without either, or with a time that is not one, a message and no file.
#
#   signing_time_test.sh SIGNING_TIME_SCRIPT WORK
set -euo pipefail
. "$(dirname "$0")/../win32/wine-lib.sh"
script=$(realpath "$1") work=$(realpath -m "$2")
rm -rf "$work"
mkdir -p "$work/repository" "$work/not-a-repository"
cd "$work"
git -C repository init --quiet
echo text >repository/file
git -C repository add file
GIT_COMMITTER_DATE="2024-02-03T04:05:06Z" GIT_AUTHOR_DATE="2001-01-01T00:00:00Z" \
    git -C repository -c user.name=Test -c user.email=test@example.invalid \
        commit --quiet -m "one commit"

# --- The last commit's time (the committer's, which a rebase or a cherry-pick renews).
env -u SOURCE_DATE_EPOCH "$script" repository time/a.txt >/dev/null
[ "$(cat time/a.txt)" = "$(date -u -d 2024-02-03T04:05:06Z +%s)" ] ||
    fail "not the commit's time: $(cat time/a.txt)"

# --- SOURCE_DATE_EPOCH wins over the commit; the same time again leaves the file as it was.
SOURCE_DATE_EPOCH=1234567890 "$script" repository time/b.txt >/dev/null
[ "$(cat time/b.txt)" = 1234567890 ] || fail "not SOURCE_DATE_EPOCH: $(cat time/b.txt)"
touch -d 2000-01-01T00:00:00Z time/b.txt
SOURCE_DATE_EPOCH=1234567890 "$script" repository time/b.txt >/dev/null
[ "$(stat -c %Y time/b.txt)" = "$(date -u -d 2000-01-01T00:00:00Z +%s)" ] ||
    fail "an unchanged time rewrote the file"
SOURCE_DATE_EPOCH=1234567891 "$script" repository time/b.txt >/dev/null
[ "$(cat time/b.txt)" = 1234567891 ] || fail "a new time was not written"

# --- No time to be had, or one that is not a Unix time.
# expect_refused MESSAGE FILE COMMAND...
expect_refused() {
    local message=$1 file=$2 status=0
    shift 2
    "$@" >refused.log 2>&1 || status=$?
    [ $status -ne 0 ] || fail "a time was found for: $*"
    grep -qF "$message" refused.log || fail "no '$message' in: $(cat refused.log)"
    [ ! -e "$file" ] || fail "$file was written"
}
# (The work folder may lie in a checkout: git must not look above it.)
expect_refused "set SOURCE_DATE_EPOCH (a Unix time) outside a git checkout" time/c.txt \
    env -u SOURCE_DATE_EPOCH GIT_CEILING_DIRECTORIES="$work" "$script" not-a-repository time/c.txt
expect_refused "the signing time from SOURCE_DATE_EPOCH is not a Unix time: yesterday" time/d.txt \
    env SOURCE_DATE_EPOCH=yesterday "$script" repository time/d.txt
echo "signing time: all checks passed"
