#!/usr/bin/env bash
# The tests: install what is missing, build with AddressSanitizer and UndefinedBehaviorSanitizer
# (warnings are errors), and run every test with ctest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build-asan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARV_SANITIZE=ON -DTARV_WERROR=ON \
      -DTARV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
# The LibreOffice that a CTest fixture starts for the Writer tests (own pipe and profile in the build
# folder) goes at the end whatever happens, also when the run is cut short.
stop_office() {
  local pidfile="$build/writer-office/office.pid"
  [ -f "$pidfile" ] || return 0
  local pid
  pid="$(cat "$pidfile")"
  if [ -n "$pid" ]; then
    kill -TERM -- "-$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 -- "-$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$pid" 2>/dev/null || true
  fi
  rm -rf "$pidfile" "$build/writer-office/profile"
}
trap stop_office EXIT
# The dictionary generator's own tests (standard library only, no network).
(cd "$root" && python3 -m unittest discover -s tools -p 'test_*.py' 2>&1 | tail -3)
cd "$build"
if ! ctest --output-on-failure -j"$(nproc)"; then
  # The Writer tests share one LibreOffice, which on a fully loaded machine now and then answers a
  # new connection late. When only such tests failed, they run once more, one at a time, and their
  # result stands; any other failure fails the run at once.
  mapfile -t failed < <(sed 's/^[0-9]*://' Testing/Temporary/LastTestsFailed.log)
  office_tests="$(ctest -N -L word | sed -n 's/^ *Test *#[0-9]*: //p')"
  for t in "${failed[@]}"; do
    grep -qxF -- "$t" <<<"$office_tests" || exit 1
  done
  echo "Writer tests that failed once, run again alone: ${failed[*]}"
  ctest --rerun-failed --output-on-failure -j1
fi
