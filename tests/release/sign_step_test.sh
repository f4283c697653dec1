#!/usr/bin/env bash
# The signing step (cmake/sign-program.sh) on a real program of the build, with a throwaway key:
# what a signature carries, that it is the same every time, how the password travels, and what a
# bad key, a wrong password or a missing password leave behind (a clear message, and no file).
#
#   sign_step_test.sh SIGN_SCRIPT OSSLSIGNCODE PROGRAM WORK
set -euo pipefail
. "$(dirname "$0")/../win32/wine-lib.sh"
sign=$(realpath "$1") tool=$(realpath "$2") program=$(realpath "$3") work=$(realpath -m "$4")
url=http://www.kestrin.example/velmora/

rm -rf "$work"
mkdir -p "$work"
"$(dirname "$0")/make-keys.sh" "$work/keys"
keys=$work/keys
password=$(cat "$keys/password")
cd "$work"
echo 1700000000 >time.txt
cmp -s <(head -c 2 "$program") <(printf MZ) || fail "$program is not a Windows program"

# sign_with OUT KIND FILES...: the program signed into OUT with the test's password.
sign_with() {
    local out=$1
    shift
    VL_SIGN_PASSWORD=$password "$sign" "$tool" time.txt "$program" "$out" Velmora "$url" - "$@"
}

# --- A signature: verified against the CA, with the description, URL, digest and time asked.
sign_with p12.exe pkcs12 "$keys/signer.p12" >sign.log 2>&1 || fail "signing: $(cat sign.log)"
osslsigncode verify -CAfile "$keys/ca.pem" -in p12.exe >verify.log 2>&1 ||
    fail "the signed program does not verify: $(cat verify.log)"
for expected in "Text description: Velmora" "URL description: $url" \
                "Signing time: Nov 14 22:13:20 2023 GMT" "Subject: /CN=Velmora Test Publisher" \
                "Signature verification: ok"; do
    grep -qF "$expected" verify.log || fail "no '$expected' in: $(cat verify.log)"
done
grep -qE "digest algorithm *: *SHA256" verify.log || fail "not SHA-256: $(cat verify.log)"
grep -qi "signature is timestamped" verify.log && fail "a timestamp nobody asked for"
# Nothing but the signature was added: without it, the program is the one that was signed.
osslsigncode remove-signature -in p12.exe -out unsigned-again.exe >/dev/null 2>&1 ||
    fail "the signature cannot be removed"
cmp -s unsigned-again.exe "$program" || fail "removing the signature does not give the program back"

# --- The same program, key and time give the same bytes; a PEM key does as well.
sign_with p12-again.exe pkcs12 "$keys/signer.p12" >/dev/null 2>&1 || fail "signing again"
cmp -s p12.exe p12-again.exe || fail "two signings of one program differ"
sign_with pem.exe pem "$keys/signer.pem" "$keys/signer.key" >/dev/null 2>&1 ||
    fail "signing with the PEM key"
osslsigncode verify -CAfile "$keys/ca.pem" -in pem.exe >/dev/null 2>&1 ||
    fail "the program signed with the PEM key does not verify"
sign_with pem-again.exe pem "$keys/signer.pem" "$keys/signer.key" >/dev/null 2>&1
cmp -s pem.exe pem-again.exe || fail "two signings with the PEM key differ"

# --- The password reaches osslsigncode only through -readpass, never among the arguments: a
# stand-in for the tool records what it was given.
cat >recorder.sh <<RECORDER
#!/usr/bin/env bash
printf '%s\n' "\$@" >"$work/arguments"
env >"$work/environment"
while [ \$# -gt 0 ]; do
    case \$1 in
    -readpass) cat "\$2" >"$work/readpass" ;;
    -out) cp "$program" "\$2" ;;
    esac
    shift
done
RECORDER
chmod +x recorder.sh
VL_SIGN_PASSWORD=$password "$sign" "$work/recorder.sh" time.txt "$program" recorded.exe Velmora \
    "$url" http://timestamp.test/ pkcs12 "$keys/signer.p12" >/dev/null 2>&1 ||
    fail "signing through the recorder"
[ "$(cat readpass)" = "$password" ] || fail "the password did not reach -readpass"
grep -qF "$password" arguments && fail "the password is on the command line: $(cat arguments)"
grep -qF "$password" environment && fail "the tool got the password in its environment"
grep -qxF -- -ts arguments && grep -qxF http://timestamp.test/ arguments ||
    fail "the timestamp server was not passed: $(cat arguments)"
for expected in sign -h sha256 -n Velmora -i "$url" -time 1700000000 -pkcs12; do
    grep -qxF -- "$expected" arguments || fail "no argument $expected in: $(cat arguments)"
done

# --- Failures: exit code 1, a message that says what is wrong, no password, and no file left at
# OUT, even when OUT was the program itself (a signing in place after the link).
# expect_failure MESSAGE OUT SIGN-ARGUMENTS...
expect_failure() {
    local message=$1 out=$2
    shift 2
    local status=0
    "$@" >failure.log 2>&1 || status=$?
    [ $status = 1 ] || fail "exit code $status, not 1, for: $*; $(cat failure.log)"
    grep -qF "$message" failure.log || fail "no '$message' in: $(cat failure.log)"
    grep -qF "$password" failure.log && fail "the password was shown: $(cat failure.log)"
    [ ! -e "$out" ] || fail "$out was left after a failed signing"
    [ ! -e "$out.signing" ] || fail "$out.signing was left after a failed signing"
}
cp "$program" in-place.exe
expect_failure "did not accept the key, its certificate or its password" in-place.exe \
    env VL_SIGN_PASSWORD=wrong-"$password" "$sign" "$tool" time.txt in-place.exe in-place.exe \
        Velmora "$url" - pkcs12 "$keys/signer.p12"
expect_failure "did not accept the key, its certificate or its password" mismatch.exe \
    env VL_SIGN_PASSWORD=$password "$sign" "$tool" time.txt "$program" mismatch.exe Velmora \
        "$url" - pem "$keys/signer.pem" "$keys/other.key"
expect_failure "VL_SIGN_PASSWORD, which is not set" no-password.exe \
    env -u VL_SIGN_PASSWORD "$sign" "$tool" time.txt "$program" no-password.exe Velmora "$url" - \
        pkcs12 "$keys/signer.p12"
expect_failure "does not exist" no-key.exe \
    env VL_SIGN_PASSWORD=$password "$sign" "$tool" time.txt "$program" no-key.exe Velmora "$url" - \
        pkcs12 "$keys/missing.p12"
expect_failure "is not a program" no-tool.exe \
    env VL_SIGN_PASSWORD=$password "$sign" "$work/missing-osslsigncode" time.txt "$program" \
        no-tool.exe Velmora "$url" - pkcs12 "$keys/signer.p12"
echo garbage >bad-time.txt
expect_failure "is not a Unix time" bad-time.exe \
    env VL_SIGN_PASSWORD=$password "$sign" "$tool" bad-time.txt "$program" bad-time.exe Velmora \
        "$url" - pkcs12 "$keys/signer.p12"
echo "signing step: all checks passed"
