#!/usr/bin/env bash
# The browser build's tests: builds build-web/ (scripts/build-web.sh; not with
# --no-build, when the caller just built it), runs the core's
# unit tests compiled to wasm under node, then the page's tests in Debian's Chromium
# (headless, Playwright from npm) against the content server of the native build.
# Needs the native build (velmarsh and velmarsh-content-server) in build/, or in
# $VELMARSH_BUILD_DIR. VELMARSH_WEBGL=swiftshader draws with Chromium's own renderer.
set -euo pipefail
cd "$(dirname "$0")/.."
export VELMARSH_BUILD_DIR="${VELMARSH_BUILD_DIR:-$PWD/build}"
for program in "$VELMARSH_BUILD_DIR/velmarsh" "$VELMARSH_BUILD_DIR/velmarsh-content-server"; do
  [ -x "$program" ] || { echo "test-web: $program is missing; build the native game first" >&2; exit 1; }
done
[ "${1:-}" = "--no-build" ] || bash scripts/build-web.sh
source scripts/web/env.sh
ctest --test-dir build-web --output-on-failure
(cd web && npm ci --no-audit --no-fund --silent)
node --test --test-concurrency=1 web/tests/
