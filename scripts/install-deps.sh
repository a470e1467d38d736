#!/usr/bin/env bash
# Installs the Debian packages Kelvaster builds and tests with, and only those that are missing, and
# OpenUSD from PyPI into the checkout's own virtual environment (.venv).
# Runs `apt-get update` only when something has to be installed. Works as root and through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-svg-dev qt6-charts-dev
  qt6-pdf-dev qt6-webengine-dev qt6-speech-dev qt6-positioning-dev qcoro-qt6-dev qtkeychain-qt6-dev
  libsqlite3-dev zlib1g-dev libqrencode-dev libtesseract-dev tesseract-ocr-eng
  libgtest-dev libgmock-dev libbenchmark-dev libcld2-dev clang-16 libclang-rt-16-dev
  libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
  fonts-liberation2 qpdf poppler-utils zbar-tools desktop-file-utils
  python3 python3-venv
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The exported Swift is checked by a Swift compiler where one is found (`swiftc` on the PATH or in
# /opt/swift): then nothing else is needed. Without one (a plain Debian machine), the tests parse it
# with the tree-sitter Swift grammar instead (scripts/swift-check), which Node and npm from Debian
# install: the pinned versions of its lock file, installed again only when the lock file changed.
# Its packages carry prebuilt native parts, so no install script runs (one would fetch a
# command-line tool the check does not use).
have_swift() {
  command -v swiftc >/dev/null 2>&1 || [ -x /opt/swift/usr/bin/swiftc ]
}
install_swift_check() {
  have_swift && return 0
  local dir="$(cd "$(dirname "$0")" && pwd)/swift-check"
  local stamp="$dir/node_modules/.installed-lock"
  if [ -f "$stamp" ] && cmp -s "$stamp" "$dir/package-lock.json"; then
    return 0
  fi
  echo "No Swift compiler here: installing the Swift grammar for the export checks in $dir"
  (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund)
  cp "$dir/package-lock.json" "$stamp"
}
# OpenUSD (Pixar's usd-core, from PyPI) reads the USDZ part files of the 3D model board. It goes into a
# virtual environment of the checkout's own (.venv, where the build looks for it); the system's Python
# is left as it is. The pinned version is installed again only when the pin changes. Where PyPI cannot
# be reached nothing fails: the board then says that OpenUSD is not installed, and the tests that
# read USDZ files say they are skipped.
openusd="usd-core==26.11"
install_openusd() {
  local venv
  venv="$(cd "$(dirname "$0")/.." && pwd)/.venv"
  local stamp="$venv/.installed-openusd"
  if [ -x "$venv/bin/python3" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$openusd" ]; then
    return 0
  fi
  echo "Installing OpenUSD ($openusd) into $venv"
  if { [ -x "$venv/bin/python3" ] || python3 -m venv "$venv"; } &&
    "$venv/bin/python3" -m pip install --quiet --disable-pip-version-check --no-input --retries 1 --timeout 20 \
      "$openusd"; then
    echo "$openusd" >"$stamp"
  else
    echo "OpenUSD could not be installed (PyPI may be out of reach): USDZ part files stay unread, and their" \
      "tests are skipped." >&2
  fi
}

# Node and npm run the grammar check; a node installed otherwise than from Debian (one that brings
# its own npm) serves as well.
if ! have_swift; then
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  install_swift_check
  install_openusd
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  echo "These packages are missing and there is no root or sudo to install them: ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Several checkouts may build at once: wait for another apt run rather than fail on its lock.
lock=(-o DPkg::Lock::Timeout=600)
"${sudo_cmd[@]}" apt-get "${lock[@]}" update -q
"${sudo_cmd[@]}" apt-get "${lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
install_swift_check
install_openusd
