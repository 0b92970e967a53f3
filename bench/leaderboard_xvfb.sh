#!/usr/bin/env bash
# A Race game over in the real window under Xvfb leads to the leaderboard of the pack's sample
# social folder, and every button works by mouse: log in, send, accept, add friends, Play (to
# the shop), Back, and the back key. Checks what the game sent (the outbox), its log lines and
# its exit status; with a second argument, keeps a capture of each leaderboard screen there.
# The saved Race game it ends is prepared headless first: a profile with the help marked seen
# (a flag the profile's check value leaves out), then a game played to 13 s before its end.
# Usage: bench/leaderboard_xvfb.sh [build dir] [folder for the captures]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shots=${2:-}
source bench/xvfb_common.sh
work=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
sample="$build/Resources/sample-social"
[[ -f "$sample/user.json" ]] || { echo "no sample social folder in $build/Resources" >&2; exit 1; }

fail() { echo "leaderboard walk: $*" >&2; echo "--- log" >&2; tail -40 "$work/log" >&2; exit 1; }
expect_log() { grep -q -- "$1" "$work/log" || fail "no log line '$1'"; }
expect_sent() { grep -q -- "$1" "$work/social/outbox.jsonl" || fail "the outbox has no '$1'"; }
# A click at a point of the 320 x 480 design frame (the window shows it at twice its size).
click() { xdotool mousemove --window "$window" $(($1 * 2)) $((960 - $2 * 2)) click 1; sleep "${3:-0.6}"; }
# The X window as the server shows it, written as a PNG (xwd's 32-bit TrueColor form).
capture() {
    [[ -n "$shots" ]] || return 0
    mkdir -p "$shots"
    xwd -silent -id "$window" -out "$work/shot.xwd" || fail "cannot capture the window"
    python3 - "$work/shot.xwd" "$shots/$1.png" <<'PY' || fail "cannot convert the capture"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
size, width, height, byte_order, stride = header[0], header[4], header[5], header[7], header[12]
masks, colours = header[14:17], header[19]
pixels = data[size + 12 * colours:]
shifts = [(m & -m).bit_length() - 1 for m in masks]
rows = b""
for y in range(height):
    row = bytearray(b"\0")
    for x in range(width):
        at = y * stride + 4 * x
        value = struct.unpack("<I" if byte_order == 0 else ">I", pixels[at:at + 4])[0]
        row += bytes((value & m) >> s for m, s in zip(masks, shifts))
    rows += bytes(row)
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
open(sys.argv[2], "wb").write(png + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
}
wait_log() {
    for _ in $(seq 100); do grep -q -- "$1" "$work/log" && return 0; sleep 0.2; done
    fail "no log line '$1' within 20 s"
}

echo "preparing a Race game 13 s from its end (headless, about a minute)"
SDL_AUDIODRIVER=dummy "$build/lumora" --headless --data-dir "$work/template" --frames 30 \
    --size 320x480 >/dev/null 2>&1
python3 - "$work/template/UserDefault.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE defaults SET value = 1 WHERE key = 'isHelpShown'")
db.commit()
PY
SDL_AUDIODRIVER=dummy "$build/lumora" --headless --data-dir "$work/template" --start race,swap \
    --frames 35400 --size 320x480 --seed 3 >/dev/null 2>&1

# One walk: the saved game runs out, the summary closes, the leaderboard logs in and lists the
# sample friends; `leave` then takes its way out.
walk() {
    local leave=$1
    rm -rf "$work/data" "$work/social" "$work/log"
    cp -r "$work/template" "$work/data"
    mkdir -p "$work/social"
    cp "$sample"/*.json "$work/social/"
    cp "$sample"/pictures/*.jpg "$work/data/"  # the picture cache: the desktop downloads none
    "$build/lumora" --data-dir "$work/data" --social "$work/social" --start race \
        >"$work/log" 2>&1 &
    pid=$!
    window=$(xdotool search --sync --name '^Lumora$' | head -1)
    xdotool windowsize --sync "$window" 640 960 && xdotool windowmove --sync "$window" 0 0
    wait_log "social: user.json says logged out"
    sleep 22                      # 13 s of play, "Time's Up", the summary
    click 160 240 1.0             # a touch anywhere closes the summary
    grep -q "PictureLoader: no picture endpoint" "$work/log" && fail "listed before logging in"
    capture lb-1-logged-out
    click 160 264 0.3             # Log in
    wait_log "string from Java: {\"data\":"
    capture lb-2-waiting-or-listed
    wait_log "PictureLoader: no picture endpoint"
    sleep 1.0                     # the 0.5 s picture poll
    expect_log "Request: req-2001 100002 Bo Lindqvist"
    capture lb-3-listed
    $leave
    wait "$pid" || fail "the game exited with status $?"
    grep -q "Destructor LeaderBoard" "$work/log" || fail "the leaderboard was never left"
}

gifts_and_play() {
    expect_sent '"call":"postScore"'
    click 290 258                 # Bo Lindqvist's Send (third row)
    expect_sent '"call":"sendRequest".*"to":"100002"'
    expect_log "Save UID 100002 save_time"
    click 240 258                 # Bo's Accept: both of his requests go
    expect_sent '"id":"req-2001"'
    expect_sent '"id":"req-2003"'
    grep -q '"id":"req-2002"' "$work/social/outbox.jsonl" && fail "Emeka's request was deleted"
    capture lb-4-after-gifts
    click 28 453                  # Add friends: the wall post
    expect_sent '"call":"postToWall"'
    click 228 80 1.0              # Play: the shop (no saved Race game after a game over)
    capture shop-from-leaderboard
    click 290 450 1.0             # the shop's Back: the main menu
    xdotool key --window "$window" Escape   # the main menu's back key ends the game
}

back_button() {
    click 295 453 1.0             # Back: the main menu
    xdotool key --window "$window" Escape
}

back_key() {
    xdotool key --window "$window" Escape   # the leaderboard's back key: the main menu
    sleep 1.0
    xdotool key --window "$window" Escape   # the main menu's: the game ends
}

walk gifts_and_play
walk back_button
walk back_key
echo "leaderboard walk: a Race game over led to the listed leaderboard; every button worked"
