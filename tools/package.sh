#!/usr/bin/env bash
# Builds the Debian package dist/tessalio-orv_<version>_amd64.deb (Debian 12),
# then checks it: lintian (no error), desktop-file-validate, appstreamcli.
#
# The version comes from project() in CMakeLists.txt, the only place it is
# written: the Debian changelog is made from it. The build runs on a copy of the
# source tree in build-deb/, so that dpkg-buildpackage's by-products stay there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
tools=(debhelper dpkg-dev fakeroot lintian desktop-file-utils appstream)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

versione=$(sed -n 's/^project([A-Za-z_]* VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$versione" ] || { echo "no version in CMakeLists.txt's project()" >&2; exit 1; }
pacchetto="tessalio-orv_${versione}_amd64.deb"

# A clean copy of the tree: the files git knows or would take, without build folders.
rm -rf build-deb
sorgente="build-deb/tessalio-orv-$versione"
mkdir -p "$sorgente"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$sorgente"
else
  tar --exclude='./build*' --exclude=./dist --exclude=./.git -cf - . | tar -xf - -C "$sorgente"
fi
cat > "$sorgente/debian/changelog" <<FINE
tessalio-orv ($versione) unstable; urgency=medium

  * Release $versione.

 -- $(sed -n 's/^Maintainer: //p' debian/control)  $(date -R)
FINE

# Build dependencies from debian/control, then the package.
DEBIAN_FRONTEND=noninteractive $sudo apt-get build-dep -y -qq "./$sorgente" >/dev/null
(cd "$sorgente" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -b -us -uc)

mkdir -p dist
cp "build-deb/$pacchetto" dist/
echo "== lintian"
lintian --fail-on error "dist/$pacchetto"

# The installed desktop files, checked as they are in the package.
verifica="build-deb/contenuto"
dpkg-deb -x "dist/$pacchetto" "$verifica"
echo "== desktop-file-validate"
desktop-file-validate "$verifica/usr/share/applications/tessalio-orv.desktop"
echo "== appstreamcli validate"
# The id is not reverse-DNS on purpose (the project owns no domain): that warning
# is accepted; any error fails.
rapporto=$(appstreamcli validate --no-net "$verifica/usr/share/metainfo/tessalio-orv.metainfo.xml" 2>&1 || true)
echo "$rapporto"
if grep -q '^E:' <<<"$rapporto"; then echo "appstreamcli: errors in the metainfo file" >&2; exit 1; fi
echo "Package: dist/$pacchetto"
