#!/usr/bin/env bash
# Drives the real window under Xvfb: a click on the canvas and one in a letterbox bar (which
# must be dropped), Escape as the back key, a capture of the X window itself (so presenting
# and letterboxing show), then a close request as a window manager sends it
# (WM_DELETE_WINDOW); checks the log lines and the captured pixels. Exits non-zero on the
# first fault.
# Usage: bench/window_probe.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
source bench/xvfb_common.sh
work=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT

fail() { echo "window probe: $*" >&2; echo "--- log" >&2; cat "$work/log" >&2; exit 1; }
expect_log() { grep -q -- "$1" "$work/log" || fail "no log line '$1'"; }

"$build/lumora" --probe still --data-dir "$work/data" >"$work/log" 2>&1 &
pid=$!
window=$(xdotool search --sync --name '^Lumora$' | head -1)
sleep 1
expect_log "probe: still scene running"

# A 640 x 960 canvas in a 1000 x 960 window: bars of 180 pixels left and right.
xdotool windowsize --sync "$window" 1000 960 && xdotool windowmove --sync "$window" 0 0 && sleep 0.5
xdotool mousemove --window "$window" 500 480 click 1 && sleep 0.3
expect_log "probe: touch began at 320,480"
expect_log "probe: touch ended at 320,480"
xdotool mousemove --window "$window" 90 480 click 1 && sleep 0.3
[[ $(grep -c "touch began" "$work/log") -eq 1 ]] || fail "a click in a bar became a touch"
xdotool mousemove --window "$window" 680 240 click 1 && sleep 0.3  # canvas (500, 240): y up
expect_log "probe: touch began at 500,720"
xdotool key --window "$window" Escape && sleep 0.3
expect_log "probe: back key"

# What the X server shows in the window: the canvas letterboxed into 1000 x 960.
xwd -silent -id "$window" -out "$work/shot.xwd" || fail "cannot capture the window"

# The close request a window manager sends: a WM_DELETE_WINDOW client message.
python3 - "$window" <<'PY' || fail "cannot send the close request"
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
display = x11.XOpenDisplay(None)
assert display, "no display"
window = int(sys.argv[1])
message = ClientMessage(type=33, display=display, window=window, format=32)  # ClientMessage
message.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
message.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.c_void_p]
assert x11.XSendEvent(display, window, 0, 0, ctypes.byref(message))
x11.XFlush(display)
x11.XCloseDisplay(display)
PY
timeout 10 tail --pid="$pid" -f /dev/null || fail "lumora did not close on the close request"
wait "$pid" || fail "lumora exited with $?"
expect_log "probe: to background"

# The window: white square in the middle of the canvas, blue around it, black bars of 180
# pixels left and right.
python3 - "$work/shot.xwd" <<'PY' || fail "the window does not show the probe scene"
import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
size, depth, width, height = header[0], header[3], header[4], header[5]
byte_order, bits, stride = header[7], header[11], header[12]
masks, colours = header[14:17], header[19]
assert bits == 32 and depth == 24, (bits, depth)
pixels = data[size + 12 * colours:]
def channel(value, mask):
    shift = (mask & -mask).bit_length() - 1
    return (value & mask) >> shift
def pixel(x, y):
    at = y * stride + 4 * x
    value = struct.unpack("<I" if byte_order == 0 else ">I", pixels[at:at + 4])[0]
    return tuple(channel(value, mask) for mask in masks)
assert (width, height) == (1000, 960), (width, height)
assert pixel(500, 400) == (255, 255, 255), pixel(500, 400)
r, g, b = pixel(200, 20)
assert b > 120 and r < 60, (r, g, b)
for x in (5, 90, 175, 825, 910, 995):
    assert pixel(x, 480) == (0, 0, 0), ("bar", x, pixel(x, 480))
PY
echo "window probe: clicks, dropped bar click, back key, window capture and close all as expected"
