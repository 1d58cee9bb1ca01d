#!/usr/bin/env bash
# Installs whatever this project needs and the machine lacks (Debian 12).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libzip-dev
  libgtest-dev googletest
  python3 python3-docx
  fonts-liberation fonts-dejavu-core
  xdg-utils
  desktop-file-utils appstream librsvg2-bin # installed copy: desktop file and metainfo checks, PNG icons
  poppler-utils # pdftotext, pdfinfo, pdffonts: the tests read the PDFs back
  python3-openpyxl # bench_import measures the workbook reader against it
  unzip # the tests read the parts of a .docx back
  qt6-charts-dev libqt6opengl6-dev  # the progress window's charts (Qt Charts needs the OpenGL module to configure)
  qt6-translations-l10n # Qt's own Italian texts for the file dialogs and message boxes
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
