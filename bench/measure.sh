# What the benchmarks measure from outside a process, sourced after scripts/display-driver.sh.

rss_mb() { awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
# cpu_ticks PID: the processor time the process has had (user and system), in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# per_move TICKS MOVES: milliseconds per move.
per_move() { awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v m="$2" 'BEGIN {printf "%.2f", t * 1000 / hz / m}'; }
settle() { sleep 1; }
# median VALUES...
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# pen_path N: N pointer moves 4 ms apart over the screen's upper left, the button held.
pen_path() {
  local n=$1 args=() i
  for ((i = 1; i <= n; i++)); do
    args+=(mousemove $((300 + (i * 7) % 1600)) $((300 + (i * 3) % 700)) sleep 0.004)
  done
  xdotool mousemove --sync 300 300 mousedown 1
  xdotool "${args[@]}"
  xdotool mouseup 1
}
