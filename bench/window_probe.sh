#!/usr/bin/env bash
# Drives the real window under Xvfb: a click on the canvas and one in a letterbox bar (which
# must be dropped), Escape as the back key, then closing; checks the log lines and the
# window's canvas in a screenshot. Exits non-zero on the first fault.
# Usage: bench/window_probe.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
source bench/xvfb_common.sh
work=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT

fail() { echo "window probe: $*" >&2; echo "--- log" >&2; cat "$work/log" >&2; exit 1; }
expect_log() { grep -q -- "$1" "$work/log" || fail "no log line '$1'"; }

"$build/lumora" --probe still --data-dir "$work/data" --screenshot "$work/shot.png" \
    >"$work/log" 2>&1 &
pid=$!
window=$(xdotool search --sync --name '^Lumora$' | head -1)
sleep 1
expect_log "probe: still scene running"

# A 640 x 960 canvas in a 1000 x 960 window: bars of 180 pixels left and right.
xdotool windowsize --sync "$window" 1000 960 && sleep 0.5
xdotool mousemove --window "$window" 500 480 click 1 && sleep 0.3
expect_log "probe: touch began at 320,480"
expect_log "probe: touch ended at 320,480"
xdotool mousemove --window "$window" 90 480 click 1 && sleep 0.3
[[ $(grep -c "touch began" "$work/log") -eq 1 ]] || fail "a click in a bar became a touch"
xdotool mousemove --window "$window" 680 240 click 1 && sleep 0.3  # canvas (500, 240): y up
expect_log "probe: touch began at 500,720"
xdotool key --window "$window" Escape && sleep 0.3
expect_log "probe: back key"

kill -TERM "$pid"
wait "$pid" || fail "lumora exited with $?"
expect_log "probe: to background"

# The canvas: white square in the middle, blue around it.
python3 - "$work/shot.png" <<'PY' || fail "screenshot does not show the probe scene"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
pos, chunks, width, height = 8, b"", 0, 0
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        assert depth == 8 and colour in (2, 6)
        channels = 3 if colour == 2 else 4
    elif kind == b"IDAT":
        chunks += body
    pos += 12 + length
raw, rows, stride = zlib.decompress(chunks), [], width * channels
previous = bytearray(stride)
for y in range(height):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - channels] if i >= channels else 0
        b, c = previous[i], previous[i - channels] if i >= channels else 0
        p = a + b - c
        pred = a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c
        line[i] = (line[i] + [0, a, b, (a + b) // 2, pred][kind]) & 255
    rows.append(line)
    previous = line
def pixel(x, y):
    return tuple(rows[y][x * channels:x * channels + 3])
assert (width, height) == (640, 960), (width, height)
assert pixel(320, 400) == (255, 255, 255), pixel(320, 400)
r, g, b = pixel(20, 20)
assert b > 120 and r < 60, (r, g, b)
PY
echo "window probe: clicks, dropped bar click, back key, close and screenshot all as expected"
