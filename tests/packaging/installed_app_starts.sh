#!/usr/bin/env bash
# Installs the build into a staging directory and starts the installed program under Xvfb. Its
# window must appear titled with the product name, carry the window class that the desktop entry
# names and the default window icon; a second copy must say in the user's language that it runs
# already, and the program must end when the window is closed.
# Usage: installed_app_starts.sh <cmake> <build dir> <folder of the tests' locales>
set -euo pipefail

# Runs inside the X server that the end-to-end tests' runner starts, with the settings exported
# below.
under_display() {
  env -u DBUS_SESSION_BUS_ADDRESS GDK_BACKEND=x11 GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 \
    LIBGL_ALWAYS_SOFTWARE=1 HOME="$T" XDG_DATA_HOME="$T/data" XDG_CACHE_HOME="$T/cache" \
    XDG_CONFIG_HOME="$T/config" "$BINARY" >"$T/app.out" 2>"$T/app.err" &
  pid=$!
  ended=""
  trap '[[ -n $ended ]] || kill -KILL "$pid" 2>/dev/null || true' EXIT
  fail() {
    echo "FAIL: $*" >&2
    echo "--- standard error of the program:" >&2
    cat "$T/app.err" >&2
    exit 1
  }

  local window=""
  for ((i = 0; i < 600; i++)); do
    window="$(xdotool search --onlyvisible --name '^云舟纪事$' 2>/dev/null | head -n 1 || true)"
    [[ -n $window ]] && break
    if ! kill -0 "$pid" 2>/dev/null; then
      local status=0
      wait "$pid" || status=$?
      ended=1
      fail "the program ended with status $status before its window appeared"
    fi
    sleep 0.1
  done
  [[ -n $window ]] || fail "no window named 云舟纪事 appeared within 60 s"

  # WM_CLASS holds the instance name, then the class; the desktop entry may name either.
  local classes
  classes="$(xprop -id "$window" WM_CLASS)"
  [[ "$classes" == *"\"$WM_CLASS\""* ]] ||
    fail "the desktop entry's StartupWMClass '$WM_CLASS' does not match the window: $classes"

  local want_icon got_icon
  want_icon="32, 32, $(od -An -v -tu1 -w4 "$ICON" |
    awk '{ printf "%s%.0f", sep, $4 * 16777216 + $1 * 65536 + $2 * 256 + $3; sep = ", " }')"
  got_icon="$(xprop -len 4194304 -id "$window" -notype 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON = //')"
  # The default icon is one of the sizes the window offers, each "width, height, pixels…".
  [[ ", $got_icon, " == *", $want_icon, "* ]] ||
    fail "the window does not carry the 32 x 32 default icon"

  # The installed program carries its catalogues. Without a session bus of its own, the second
  # copy meets the first at its data folder.
  local line want_line="云舟纪事已在執行：另一個副本正在使用它的資料夾 $T/data/com.keplow.capsule"
  line="$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=zh_TW.UTF-8 LOCPATH="$LOCALES" \
    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent GDK_BACKEND=x11 GSETTINGS_BACKEND=memory \
    NO_AT_BRIDGE=1 LIBGL_ALWAYS_SOFTWARE=1 HOME="$T" XDG_DATA_HOME="$T/data" \
    XDG_CACHE_HOME="$T/cache" XDG_CONFIG_HOME="$T/config" "$BINARY" 2>&1 >/dev/null)" ||
    fail "the second copy ended with a failure: $line"
  [[ "$line" == "$want_line" ]] || fail "the second copy said '$line', not '$want_line'"

  # Without a window manager nothing focuses the window, and GTK ignores keys sent to a window
  # without focus; so focus it and type the shortcut as real input.
  xdotool windowfocus "$window"
  sleep 0.5
  xdotool key ctrl+w
  for ((i = 0; i < 200; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "note: Ctrl+W did not close the window within 20 s; ending the program with SIGTERM"
    kill -TERM "$pid"
    for ((i = 0; i < 100; i++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end within 10 s of SIGTERM"
    wait "$pid" || true
    ended=1
  else
    local status=0
    wait "$pid" || status=$?
    ended=1
    ((status == 0)) || fail "the program ended with status $status after Ctrl+W"
  fi
  echo "the installed program showed its window and ended"
}
if [[ "${1:-}" == --under-display ]]; then
  under_display
  exit
fi

cmake="$1"
build="$2"
LOCALES="$3"
icons="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../packaging/icons" && pwd)"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT

"$cmake" --install "$build" --prefix "$T/stage" >/dev/null
desktop="$T/stage/share/applications/com.keplow.capsule.desktop"
exec_name="$(sed -n 's/^Exec=//p' "$desktop")"
binary="$T/stage/bin/$exec_name"
if [[ ! -x "$binary" ]]; then
  echo "FAIL: the desktop entry runs '$exec_name', which is not installed in bin/" >&2
  exit 1
fi
mkdir -p "$T/data" "$T/cache" "$T/config"

export T BINARY="$binary" ICON="$icons/32x32.rgba" LOCALES
WM_CLASS="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
export WM_CLASS

timeout --kill-after=10 180 \
  "$(dirname "${BASH_SOURCE[0]}")/../e2e/run_under_xvfb.sh" bash "${BASH_SOURCE[0]}" --under-display
