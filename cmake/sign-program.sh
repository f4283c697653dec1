#!/usr/bin/env bash
# Signs one Win32 program with osslsigncode (Authenticode, SHA-256), with the product's name and
# home page as the signature's description and URL and the signing time read from TIME_FILE, so
# that the same sources and the same key give the same bytes.
#
#   sign-program.sh OSSLSIGNCODE TIME_FILE IN OUT DESCRIPTION URL TIMESTAMP_URL pkcs12 FILE
#   sign-program.sh OSSLSIGNCODE TIME_FILE IN OUT DESCRIPTION URL TIMESTAMP_URL pem CERT KEY
#
# TIMESTAMP_URL is an RFC 3161 server, or "-" for none. The key's password comes from the
# environment variable VL_SIGN_PASSWORD (required for a PKCS#12 file, optional for a PEM key)
# and reaches osslsigncode through a pipe: never a file, a command line or the build's output.
#
# OUT is written whole or not at all: on any failure it is removed, so that a build asked to
# sign never leaves an unsigned program where the signed one belongs. IN may be OUT.
set -euo pipefail

if [ $# -lt 9 ]; then
    echo "usage: sign-program.sh OSSLSIGNCODE TIME_FILE IN OUT DESCRIPTION URL TIMESTAMP_URL pkcs12 FILE | pem CERT KEY" >&2
    exit 2
fi
tool=$1 time_file=$2 in=$3 out=$4 description=$5 url=$6 timestamp_url=$7 kind=$8
shift 8
name=$(basename "$out")
partial=$out.signing

fail() {
    rm -f "$partial" "$out"
    echo "error: signing $name failed: $*" >&2
    exit 1
}

key_args=()
case $kind in
pkcs12)
    [ $# -eq 1 ] || fail "pkcs12 takes one file"
    [ -f "$1" ] || fail "the PKCS#12 file $1 does not exist"
    [ -n "${VL_SIGN_PASSWORD+set}" ] ||
        fail "the password of $1 is read from the environment variable VL_SIGN_PASSWORD, which is not set (export it, empty for a file without a password)"
    key_args=(-pkcs12 "$1")
    ;;
pem)
    [ $# -eq 2 ] || fail "pem takes a certificate file and a key file"
    [ -f "$1" ] || fail "the certificate file $1 does not exist"
    [ -f "$2" ] || fail "the key file $2 does not exist"
    key_args=(-certs "$1" -key "$2")
    ;;
*)
    fail "unknown kind of key: $kind"
    ;;
esac
[ -x "$tool" ] || fail "$tool is not a program (osslsigncode, Debian's package osslsigncode)"
time=$(cat "$time_file" 2>/dev/null) || fail "no signing time in $time_file"
[[ $time =~ ^[0-9]+$ ]] || fail "the signing time in $time_file is not a Unix time: $time"

args=(sign -h sha256 -n "$description" -i "$url" -time "$time" "${key_args[@]}")
if [ "$timestamp_url" != - ]; then
    args+=(-ts "$timestamp_url")
fi

rm -f "$partial"
status=0
if [ -n "${VL_SIGN_PASSWORD+set}" ]; then
    # printf is a shell builtin: the password appears in no process's arguments, and the tool
    # does not get it in its environment either.
    output=$(env -u VL_SIGN_PASSWORD "$tool" "${args[@]}" \
        -readpass <(printf '%s' "$VL_SIGN_PASSWORD") -in "$in" -out "$partial" 2>&1) ||
        status=$?
else
    output=$("$tool" "${args[@]}" -in "$in" -out "$partial" 2>&1) || status=$?
fi
if [ $status -ne 0 ] || [ ! -s "$partial" ]; then
    echo "$output" >&2
    fail "osslsigncode did not accept the key, its certificate or its password (exit code $status)"
fi
mv -f "$partial" "$out"
echo "Signed $name"
