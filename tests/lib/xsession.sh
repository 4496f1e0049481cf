# Sourced by scripts that need an X display of their own.
# ke_start_xvfb [WxHxD]: starts Xvfb on a free display number, waits until it
# answers, exports DISPLAY and sets KE_XVFB_PID. ke_stop_xvfb ends it.
ke_start_xvfb() {
  local screen=${1:-1024x768x24} n
  for n in $(seq $(( 100 + RANDOM % 400 )) 999); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    # -noreset: the server would otherwise reset whenever its last client leaves,
    # refusing the connections that arrive meanwhile (a test starting just then).
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp -noreset +extension GLX >/dev/null 2>&1 &
    KE_XVFB_PID=$!
    local i
    for i in $(seq 1 100); do
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$KE_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$KE_XVFB_PID" 2>/dev/null || true
  done
  echo "could not start Xvfb" >&2
  return 1
}

ke_stop_xvfb() {
  [[ -n ${KE_XVFB_PID:-} ]] && kill "$KE_XVFB_PID" 2>/dev/null || true
  KE_XVFB_PID=""
}
