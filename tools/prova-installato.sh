#!/usr/bin/env bash
# Real use of the installed package, as a candidate would go through it.
#
#   sudo bash tools/prova-installato.sh [--tieni]
#
# Run as root, after `bash tools/package.sh`. It installs dist/tessalio-orv_*.deb
# with apt, and for the check xvfb, xdotool and imagemagick; makes the user
# "tessalio-prova" when missing; and as that user, under Xvfb:
#   1. starts tessalio-orv, chooses the first competition, takes a test of 30
#      questions with the keys (A, B, C in turn, Enter on each outcome) and leaves;
#   2. starts again, opens the statistics window, then "Stampa nuovo test" and
#      goes through the generator's wizard (Alt+A, a click on the first format,
#      Alt+A to the end, Alt+F).
# It checks that ~/.local/share/Tessalio (mode 0700) holds orvc1.dat.rec with the
# 30 answers and the usage log, and that the document (a PDF, the generator's
# first choice, or a .docx) landed in ~/Documents. The
# screenshots of each step are kept in /tmp/tessalio-prova-<date>/ for a look.
# At the end it removes the package, the tools it installed and the user it
# made (keeping them all with --tieni).
set -euo pipefail

utente=tessalio-prova

# ---------------------------------------------------------------------------
# The user's part, under X.
if [ "${1:-}" = "--sotto-x" ]; then
  cartellaFoto="$2"
  export LANG=C.UTF-8
  passo=0
  foto() { passo=$((passo + 1)); import -window root "$cartellaFoto/$(printf %02d $passo)-$1.png"; }
  fallisce() { foto "errore"; echo "FAIL: $*" >&2; exit 1; }
  # The id of the last visible window whose title matches, waiting up to 20 s.
  attendi() {
    local id=""
    for _ in $(seq 1 100); do
      id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
      [ -n "$id" ] && { echo "$id"; return 0; }
      sleep 0.2
    done
    return 1
  }
  premi() { xdotool windowfocus --sync "$1" 2>/dev/null || true; sleep 0.2; xdotool key --delay 80 "${@:2}"; }
  # Clicks at a point of a window, in its own pixels (the windows' sizes are fixed).
  clicca() { xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }
  attendiFine() { for _ in $(seq 1 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.2; done; return 1; }

  dati="$HOME/.local/share/Tessalio"
  documenti="$HOME/Documents"

  # 1. A test of 30 questions.
  tessalio-orv >"$cartellaFoto/trainer-1.log" 2>&1 &
  pid=$!
  w=$(attendi '^Selezione del concorso$') || fallisce "no competition window"
  sleep 1; foto concorso
  premi "$w" Return
  s=$(attendi '^Tessalio - 107 posti') || fallisce "no set-up window"
  sleep 1; foto impostazioni
  clicca "$s" 199 213 # "Numero di quesiti": Tutti, then 30
  sleep 0.5; xdotool key Down Return; sleep 0.5
  foto trenta-quesiti
  clicca "$s" 452 292 # "> INIZIA NUOVO TEST <"
  sleep 2
  for n in $(seq 1 30); do
    q=$(attendi '^Tessalio - 107 posti') || fallisce "no quiz window at question $n"
    [ "$n" -eq 1 ] && foto quiz
    premi "$q" "$(printf '%s' abc | cut -c$(((n - 1) % 3 + 1)))"
    e=$(attendi '^Esito risposta$') || fallisce "no outcome window at question $n"
    [ "$n" -eq 1 ] && foto esito
    premi "$e" Return
    sleep 0.3
  done
  r=$(attendi '^Tessalio$') || fallisce "no end-of-test summary"
  foto riepilogo
  premi "$r" Return
  sleep 1
  s=$(attendi '^Tessalio - 107 posti') || fallisce "no set-up window after the test"
  clicca "$s" 633 364 # "Esci"
  attendiFine "$pid" || fallisce "the trainer did not close"

  [ -d "$dati" ] || fallisce "$dati was not made"
  [ "$(stat -c %a "$dati")" = 700 ] || fallisce "$dati has mode $(stat -c %a "$dati")"
  [ -s "$dati/orvc1.dat.rec" ] || fallisce "no statistics in $dati"
  read -r viste esatte sbagliate < <(od -An -v -t d4 -w20 "$dati/orvc1.dat.rec" |
    awk '{ v += $1; e += $3; s += $4 } END { print v + 0, e + 0, s + 0 }')
  echo "statistics: $viste shown, $esatte right, $sbagliate wrong"
  [ "$viste" -eq 30 ] && [ $((esatte + sbagliate)) -eq 30 ] || fallisce "the statistics do not hold the 30 answers"
  [ -s "$dati/orvc1.log" ] || fallisce "no usage log in $dati"

  # 2. The statistics window, then a printed test.
  tessalio-orv >"$cartellaFoto/trainer-2.log" 2>&1 &
  pid=$!
  w=$(attendi '^Selezione del concorso$') || fallisce "no competition window (second start)"
  premi "$w" Return
  s=$(attendi '^Tessalio - 107 posti') || fallisce "no set-up window (second start)"
  sleep 1
  clicca "$s" 633 328 # "Visualizza statistiche"
  t=$(attendi '^Statistiche di tutti gli argomenti$') || fallisce "no statistics window"
  sleep 2; foto statistiche
  premi "$t" Escape
  sleep 1
  clicca "$s" 452 328 # "Stampa nuovo test"
  g=$(attendi '^Lastrafo') || fallisce "the generator did not start"
  sleep 1; foto generatore
  premi "$g" alt+a # past the introduction
  sleep 1
  clicca "$g" 136 218 # the format "Su più righe"
  sleep 0.5; foto formato
  # The document the wizard writes: a PDF unless Word (.docx) was chosen.
  scritto() { { compgen -G "$documenti/*.pdf" || compgen -G "$documenti/*.docx" || true; } | head -1; }
  for i in $(seq 1 8); do
    [ -n "$(scritto)" ] && break
    g=$(attendi '^Lastrafo') || fallisce "the generator's window went away"
    premi "$g" alt+a
    sleep 2
    foto "passo-$i"
  done
  documento=$(scritto)
  [ -n "$documento" ] || fallisce "no document in $documenti"
  case "$documento" in
    *.pdf) [ "$(head -c 5 "$documento")" = %PDF- ] || fallisce "$documento is not a PDF" ;;
    *) [ "$(head -c 2 "$documento")" = PK ] || fallisce "$documento is not a .docx" ;;
  esac
  echo "document: $documento ($(stat -c %s "$documento") bytes)"
  sleep 2; foto documento-scritto
  # Without an application for the document (as on this bare machine) the generator says
  # it could not hand the document over; the document is on disk all the same.
  if a=$(xdotool search --onlyvisible --name '^Attenzione!$' 2>/dev/null | tail -1) && [ -n "$a" ]; then
    premi "$a" Return
    sleep 1
  fi
  foto fine-generatore
  g=$(attendi '^Lastrafo') && premi "$g" alt+f
  sleep 1
  s=$(attendi '^Tessalio - 107 posti') && clicca "$s" 633 364
  attendiFine "$pid" || kill "$pid"
  echo "real use: ok"
  exit 0
fi

# ---------------------------------------------------------------------------
# Root's part: the package, the tools, the user.
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "run as root (sudo bash $0): it installs the package" >&2; exit 2; }
tieni=false
[ "${1:-}" = "--tieni" ] && tieni=true
pacchetto=$(ls dist/tessalio-orv_*_amd64.deb 2>/dev/null | tail -1 || true)
[ -n "$pacchetto" ] || { echo "no dist/tessalio-orv_*_amd64.deb: run bash tools/package.sh first" >&2; exit 2; }

# What is installed now, so that the end takes away exactly what this script added.
installati() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort; }
prima=$(mktemp)
installati >"$prima"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq --no-install-recommends xvfb xauth xdotool imagemagick >/dev/null
apt-get install -y -qq "./$pacchetto" >/dev/null
nuovo=false
if ! id "$utente" >/dev/null 2>&1; then
  useradd -m -s /bin/bash "$utente"
  nuovo=true
fi

pulisci() {
  if ! $tieni; then
    # The package first, with apt-get remove as a user would: the user's data stays.
    dpkg-query -W tessalio-orv >/dev/null 2>&1 && { apt-get remove -y -qq tessalio-orv >/dev/null || true; }
    mapfile -t aggiunti < <(installati | comm -13 "$prima" -)
    ((${#aggiunti[@]} == 0)) || apt-get remove -y -qq "${aggiunti[@]}" >/dev/null || true
    if $nuovo; then userdel -r "$utente" 2>/dev/null || true; fi
  fi
  rm -f "$prima"
}
trap pulisci EXIT

casa=$(getent passwd "$utente" | cut -d: -f6)
# The check starts from a user who never ran the trainer.
rm -rf "$casa/.local/share/Tessalio" "$casa/.config/Tessalio" "$casa/Documents"
foto="/tmp/tessalio-prova-$(date +%Y%m%d-%H%M%S)"
install -d -o "$utente" -m 0755 "$foto"
copia=$(mktemp /tmp/tessalio-prova-XXXXXX.sh)
cp "$0" "$copia"
chmod 0644 "$copia"
esito=0
runuser -u "$utente" -- env -i HOME="$casa" USER="$utente" PATH=/usr/bin:/bin \
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$copia" --sotto-x "$foto" || esito=$?
rm -f "$copia"
if ! $tieni && [ "$esito" -eq 0 ]; then
  apt-get remove -y -qq tessalio-orv >/dev/null
  [ -s "$casa/.local/share/Tessalio/orvc1.dat.rec" ] || { echo "FAIL: removing the package took the user's statistics" >&2; esito=1; }
  [ "$esito" -ne 0 ] || echo "apt-get remove: the user's data stayed"
fi
echo "screenshots: $foto"
exit "$esito"
