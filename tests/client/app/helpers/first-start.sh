#!/usr/bin/env bash
# The game client's very first start in a Wine prefix made for this test: it must show its window, finish
# its start-up (the window draws a screen of its own) and run its main loop (ended here with a quit
# message, so exit code 0), never end on its own. ctest runs it inside tools/test, which has set the
# display, the Wine environment and the build's own prefix.
#   first-start.sh WINE_RUN CLIENT_DEMO_EXE booted   the new prefix is a copy of the freshly booted prefix
#                                                    every build prefix is made from
#   first-start.sh WINE_RUN CLIENT_DEMO_EXE empty    the new prefix is an empty folder: the client's start
#                                                    makes the whole prefix first, as a user's very first
#                                                    start of a Wine program does
# Either way the client is the first program that runs in the new prefix.
set -uo pipefail
run="$1"
demo="$2"
kind="${3:-booted}"

work="$(mktemp -d /tmp/orv-first-start.XXXXXX)"
outer_prefix="$WINEPREFIX"
fresh_prefix="$work/prefix"
client=""
finish() {
  [ -n "$client" ] && kill "$client" 2>/dev/null
  # Ended and waited for: a server still saving the registry would write into the removed folder.
  WINEPREFIX="$fresh_prefix" wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX="$fresh_prefix" wineserver -w >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap finish EXIT
critical_logs() { ls "$work"/install/[Ll]og/CriticalLog_*.txt 2>/dev/null; }
fail() {
  echo "FAILED ($kind prefix): $*" >&2
  local log
  for log in $(critical_logs); do
    { echo "--- $(basename "$log")"; iconv -f cp949 -t utf-8 "$log"; } >&2
  done
  [ -s "$work/client.out" ] && { echo "--- the client's output"; tail -n 40 "$work/client.out"; } >&2
  exit 1
}

case "$kind" in
  booted)
    base="$(dirname "$outer_prefix")/wineprefix"
    [ -f "$base/.ready" ] || fail "no freshly booted prefix at $base (tools/setup makes it)"
    cp -a "$base" "$fresh_prefix" || fail "could not copy $base"
    rm -f "$fresh_prefix/.ready" ;;
  empty)
    mkdir "$fresh_prefix" || fail "could not make $fresh_prefix" ;;
  *)
    fail "unknown prefix kind '$kind' (booted or empty)" ;;
esac

# The installation and the hand-over word come from the demo tool, run in the build's own prefix.
mkdir -p "$work/install"
"$run" "$demo" install "$(wine64 winepath -w "$work/install" 2>/dev/null)" >/dev/null || fail "no installation"
word="$("$run" "$demo" word | tr -d '\r')"

export WINEPREFIX="$fresh_prefix"
(cd "$work/install" && exec "$run" "$work/install/Orvanta.exe" "$word") >"$work/client.out" 2>&1 &
client=$!

# No other program may run in the prefix while the client's start is still making it: the client opens
# its critical log only once Wine has handed it the finished prefix.
for _ in $(seq 3000); do
  [ -n "$(critical_logs)" ] && break
  kill -0 "$client" 2>/dev/null || break
  sleep 0.1
done
ended_early() {
  kill -0 "$client" 2>/dev/null && return 1
  wait "$client"
  status=$?
  client=""
  fail "the first start ended on its own (exit code $status) $1"
}
[ -n "$(critical_logs)" ] || { ended_early "before it opened its critical log"; fail "no critical log within 300 s"; }

# The demo tool waits for the window to draw its first screen and then posts the quit message, or
# answers a box the client shows (a box at start-up is a failed first start too).
awaited="$("$run" "$demo" await 2>&1 | tr -d '\r')"
awaited_status=$?
echo "$awaited"
if [ "$awaited_status" != 0 ]; then
  ended_early "before its window drew a screen"
  fail "the window drew no screen of its own: $awaited"
fi
for _ in $(seq 600); do
  kill -0 "$client" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$client" 2>/dev/null && fail "the client did not end within 60 s of the quit message"
wait "$client"
status=$?
client=""
[ "$status" = 0 ] || fail "the first start ended with exit code $status (0 after the quit message)"
log="$(critical_logs | tail -n 1)"
grep -q "Start-up failed" $(critical_logs) && fail "the critical log reports a failed step"
[ "$(tail -n 1 "$log" | tr -d '\r')" = "Exit code 0" ] || fail "the critical log does not end with \"Exit code 0\""
echo "The first start in a new $kind prefix drew its window and ended with the quit message's code."
exit 0
