# Sourced by scripts that need an X display of their own.
# ke_start_xvfb [WxHxD]: starts Xvfb on a free display number, waits until it
# answers, exports DISPLAY and sets KE_XVFB_PID. ke_stop_xvfb ends it.
#
# Xvfb chooses the display number itself (-displayfd) and tells it once it
# accepts connections, so tests that start servers at the same moment never
# share one.
ke_start_xvfb() {
  local screen=${1:-1024x768x24} numberFile n="" i
  numberFile=$(mktemp)
  # -noreset: the server would otherwise reset whenever its last client leaves,
  # refusing the connections that arrive meanwhile (a test starting just then).
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset +extension GLX \
    3>"$numberFile" >/dev/null 2>&1 &
  KE_XVFB_PID=$!
  for i in $(seq 1 200); do
    n=$(tr -dc '0-9' <"$numberFile")
    [[ -n $n ]] && break
    kill -0 "$KE_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$numberFile"
  if [[ -n $n ]]; then
    for i in $(seq 1 100); do
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.1
    done
  fi
  kill "$KE_XVFB_PID" 2>/dev/null || true
  KE_XVFB_PID=""
  echo "could not start Xvfb" >&2
  return 1
}

ke_stop_xvfb() {
  [[ -n ${KE_XVFB_PID:-} ]] && kill "$KE_XVFB_PID" 2>/dev/null || true
  KE_XVFB_PID=""
}
