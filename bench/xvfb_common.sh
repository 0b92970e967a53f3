# Shared by the Xvfb scripts: installs Xvfb, xdotool and xwd when missing (as root), starts a
# private X server on a free display and stops it on exit. Source it; it sets DISPLAY.
need_tool() {
    command -v "$1" >/dev/null && return 0
    if [[ $(id -u) -eq 0 ]]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$2" >/dev/null
    else
        echo "needs $2: sudo apt-get install $2" >&2
        exit 1
    fi
}
need_tool Xvfb xvfb
need_tool xdotool xdotool
need_tool xwd x11-apps

display=99
while [[ -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
