#!/usr/bin/env bash
# Installs the Debian packages Kelvaster builds and tests with, and only those that are missing.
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
# Node and npm run the grammar check; a node installed otherwise than from Debian (one that brings
# its own npm) serves as well.
if ! have_swift; then
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  install_swift_check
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
