#!/usr/bin/env bash
# A throwaway code-signing identity for the tests, made anew each run: nothing secret is
# committed. In DIR:
#   ca.pem            a root certificate authority, the -CAfile of osslsigncode verify
#   signer.pem        a code-signing certificate it issued
#   signer.key        its RSA key, encrypted with the password (RSA signatures are
#                     deterministic, so that two signings of one program give one result)
#   signer.p12        the key and both certificates as PKCS#12, with the same password
#   password          the password (mode 600), which the tests hand to the build through
#                     VL_SIGN_PASSWORD
#   other.key         an unrelated key, for a certificate that does not match its key
#
#   make-keys.sh DIR
set -euo pipefail
dir=$1
rm -rf "$dir"
mkdir -p "$dir"
chmod 700 "$dir"
cd "$dir"
umask 077

openssl rand -hex 16 | tr -d '\n' >password
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 30 \
    -subj "/CN=Velmora Throwaway Test CA" \
    -addext "basicConstraints=critical,CA:true" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout plain.key -out signer.csr \
    -subj "/CN=Velmora Test Publisher" 2>/dev/null
printf '%s\n' "basicConstraints=CA:false" "keyUsage=critical,digitalSignature" \
    "extendedKeyUsage=codeSigning" >signer.ext
openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 30 \
    -extfile signer.ext -out signer.pem 2>/dev/null
openssl pkey -in plain.key -aes256 -passout file:password -out signer.key
openssl pkcs12 -export -in signer.pem -inkey plain.key -certfile ca.pem \
    -passout file:password -out signer.p12
openssl genrsa -out other.key 2048 2>/dev/null
rm -f plain.key signer.csr ca.srl
