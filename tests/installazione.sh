#!/usr/bin/env bash
# Installs a build into a staging folder and checks the layout of an installed copy.
#   installazione.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
versione="$2"
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
DESTDIR="$staging" cmake --install "$build" >/dev/null
prefisso=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
radice="$staging$prefisso"

guasti=0
fallisce() { echo "FAIL: $*" >&2; guasti=$((guasti + 1)); }

for f in bin/tessalio-banca lib/tessalio-orv/Tessalio_ORV lib/tessalio-orv/LastrafoORV; do
  [ -x "$radice/$f" ] || fallisce "$f is not an installed executable"
done
for f in share/tessalio-orv/orvc1.dat share/tessalio-orv/orvdir.dat share/tessalio-orv/orvarc.dat \
  share/applications/tessalio-orv.desktop share/metainfo/tessalio-orv.metainfo.xml \
  share/icons/hicolor/scalable/apps/tessalio-orv.svg share/man/man1/tessalio-banca.1 share/man/man1/tessalio-orv.1; do
  [ -s "$radice/$f" ] || fallisce "$f missing or empty"
done

# The trainer on the PATH is a relative link to the program folder, so that it
# finds the generator beside itself wherever the tree is unpacked.
link=$(readlink "$radice/bin/tessalio-orv" || true)
[ "$link" = "../lib/tessalio-orv/Tessalio_ORV" ] || fallisce "bin/tessalio-orv links to '$link'"
[ "$(readlink -f "$radice/bin/tessalio-orv")" = "$(readlink -f "$radice/lib/tessalio-orv/Tessalio_ORV")" ] ||
  fallisce "bin/tessalio-orv does not reach the trainer"

# The programs look for the banks where the install put them. The trainer and
# the bank tool share the one file-system service, so the tool answers for both.
percorsi=$("$radice/bin/tessalio-banca" --paths) || fallisce "tessalio-banca --paths failed"
installati=$(sed -n 's/^banche installate: //p' <<<"$percorsi")
[ "$installati" = "$prefisso/share/tessalio-orv" ] ||
  fallisce "tessalio-banca --paths names '$installati' for the installed banks, not $prefisso/share/tessalio-orv"
grep -q "^impostazioni: .*/Tessalio/Tessalio.ini$" <<<"$percorsi" || fallisce "--paths names no settings file"

# One version everywhere.
uscita=$("$radice/bin/tessalio-banca" --version)
[ "$uscita" = "tessalio-banca $versione" ] || fallisce "--version printed '$uscita'"
grep -q "<release version=\"$versione\"" "$radice/share/metainfo/tessalio-orv.metainfo.xml" ||
  fallisce "the metainfo file does not name release $versione"
grep -q "Tessalio ORV $versione" "$radice/share/man/man1/tessalio-banca.1" || fallisce "the manual page lacks $versione"

# The bank tool reads the installed banks.
"$radice/bin/tessalio-banca" check "$radice/share/tessalio-orv/orvc1.dat" >/dev/null ||
  fallisce "tessalio-banca check on the installed orvc1.dat"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$radice/share/applications/tessalio-orv.desktop" || fallisce "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  # The id is not reverse-DNS on purpose: that warning is accepted, errors are not.
  rapporto=$(appstreamcli validate --no-net "$radice/share/metainfo/tessalio-orv.metainfo.xml" 2>&1 || true)
  if grep -q '^E:' <<<"$rapporto"; then fallisce "appstreamcli: $rapporto"; fi
fi

((guasti == 0)) && echo "installed layout: ok"
exit $((guasti > 0))
