#!/usr/bin/env bash
# Fails when an include line crosses a layer: the window (ui/), the command line (cli/) and the program
# (app/) reach documents, plain text and the hosts only through review/; nothing below ui/ includes a
# widget; the hosts/ root holds only its family folders. Prints each offending line.
# Usage: scripts/check-layers.sh [SOURCE_ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
status=0

# file-pattern folders, then the include prefixes they may not name.
check() {
    local folders="$1" pattern="$2" why="$3" hits
    # shellcheck disable=SC2086
    hits="$(grep -rnE --include='*.cpp' --include='*.h' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" $folders || true)"
    if [ -n "$hits" ]; then
        echo "$why:"
        echo "$hits"
        status=1
    fi
}

check "ui cli app" 'documents/|plaintext/|packages/|hosts/' \
    "ui/, cli/ and app/ include documents, plain text, packages and hosts only through review/"
check "cli" 'ui/|widgets/|app/|Q[A-Za-z]*Widget|QtWidgets|QApplication|QDialog|QMessageBox' \
    "cli/ has no widgets"
check "core plaintext packages documents hosts review settings" \
    'ui/|widgets/|app/|cli/|QtWidgets|QWidget|QApplication|QDialog|QMessageBox|QAction|QMenu' \
    "nothing below ui/ includes a widget or a layer above it"
check "core" 'plaintext/|packages/|documents/|hosts/|review/|settings/' "core/ includes nothing above it"
check "plaintext packages documents hosts settings" 'review/' "review/ is above documents, hosts and settings"
check "hosts/word" 'hosts/writer/|hosts/story/|hosts/idml/' "hosts/word/ does not depend on other families"

stray="$(find hosts -maxdepth 1 -type f ! -name CMakeLists.txt)"
if [ -n "$stray" ]; then
    echo "the hosts/ root holds only family folders and its CMakeLists.txt:"
    echo "$stray"
    status=1
fi

if [ "$status" -eq 0 ]; then
    echo "layers: no include crosses a line"
fi
exit "$status"
