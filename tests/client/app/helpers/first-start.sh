#!/usr/bin/env bash
# The game client's very first start in a Wine prefix made for this test: it must show its window and run
# its main loop (ended here with a quit message, so exit code 0), never end on its own. ctest runs it
# inside tools/test, which has set the display, the Wine environment and the build's own prefix; the new
# prefix is a copy of the freshly booted prefix every build prefix is made from, and the client is the
# first program that runs in it.
#   first-start.sh WINE_RUN CLIENT_DEMO_EXE
set -uo pipefail
run="$1"
demo="$2"

work="$(mktemp -d /tmp/orv-first-start.XXXXXX)"
outer_prefix="$WINEPREFIX"
fresh_prefix="$work/prefix"
client=""
finish() {
  [ -n "$client" ] && kill "$client" 2>/dev/null
  WINEPREFIX="$fresh_prefix" wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "FAILED: $*" >&2
  for log in "$work"/install/[Ll]og/CriticalLog_*.txt; do
    [ -f "$log" ] && { echo "--- $(basename "$log")"; iconv -f cp949 -t utf-8 "$log"; } >&2
  done
  exit 1
}

base="$(dirname "$outer_prefix")/wineprefix"
[ -f "$base/.ready" ] || fail "no freshly booted prefix at $base (tools/setup makes it)"
cp -a "$base" "$fresh_prefix" || fail "could not copy $base"
rm -f "$fresh_prefix/.ready"

# The installation and the hand-over word come from the demo tool, run in the build's own prefix.
mkdir -p "$work/install"
"$run" "$demo" install "$(wine64 winepath -w "$work/install" 2>/dev/null)" >/dev/null || fail "no installation"
word="$("$run" "$demo" word | tr -d '\r')"

export WINEPREFIX="$fresh_prefix"
"$run" "$work/install/Orvanta.exe" "$word" >/dev/null 2>&1 &
client=$!

# Until the window takes the quit message (the demo tool's "quit" posts it to the "QVN" window, or
# answers a box with OK, after which the client must not end with 0) or the client ends on its own.
quit_sent=0
for _ in $(seq 1200); do
  if ! kill -0 "$client" 2>/dev/null; then
    break
  fi
  if "$run" "$demo" quit >/dev/null 2>&1; then
    quit_sent=1
    break
  fi
  sleep 0.1
done
[ "$quit_sent" = 1 ] || kill -0 "$client" 2>/dev/null || {
  wait "$client"
  status=$?
  client=""
  fail "the first start ended on its own (exit code $status) before its window took a quit message"
}
[ "$quit_sent" = 1 ] || fail "the client showed no window within the time limit"
wait "$client"
status=$?
client=""
[ "$status" = 0 ] || fail "the first start ended with exit code $status (0 after the quit message)"
grep -q "Start-up failed" "$work"/install/[Ll]og/CriticalLog_*.txt && fail "the critical log reports a failed step"
echo "The first start in a new prefix showed its window and ended with the quit message's code."
exit 0
