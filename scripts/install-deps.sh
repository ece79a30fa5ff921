#!/bin/sh
# Installs the Debian packages of scripts/packages.txt that are missing.
# Idempotent: does nothing when everything is there, and refreshes the
# package lists only when something has to be installed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
wanted=$(grep -v '^#' "$here/packages.txt" | grep -v '^$' | sort -u)
# One query for all packages: those installed print their name.
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' $wanted 2>/dev/null \
            | awk '$1 == "ii" { print $2 }' | sed 's/:.*//' | sort -u)
missing=$(printf '%s\n' "$wanted" | grep -vxF -e "$installed" || true)
[ -z "$installed" ] && missing=$wanted
[ -z "$missing" ] && exit 0
missing=$(echo $missing)
echo "Installing: $missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
