#!/bin/sh
# Signs a Windows program with osslsigncode, reading the key's password from
# the environment variable whose name is given, so the password is never on a
# command line or in the build's cache.
#   sign-setup.sh <osslsigncode> <in.exe> <out.exe> <key.p12> <password variable> [<timestamp URL>]
# <out.exe> is the link's own output, which the build calls done once it
# exists: when signing fails it goes, so that no unsigned program stands under
# the signed one's name and the next build links and signs again.
set -eu
tool=$1 in=$2 out=$3 pkcs12=$4 variable=$5 url=${6:-}
fail() {
    rm -f "$out.part" "$out"
    exit 1
}
if ! printenv "$variable" >/dev/null; then
    echo "signing: the environment variable $variable with the password of $pkcs12 is not set" >&2
    fail
fi
set -- -pkcs12 "$pkcs12" -readpass - -h sha256 -n "Tarvo setup" -in "$in" -out "$out.part"
[ -z "$url" ] || set -- "$@" -ts "$url"
rm -f "$out.part"
if ! printenv "$variable" | tr -d '\n' | "$tool" sign "$@"; then
    fail
fi
mv -f "$out.part" "$out" || fail
