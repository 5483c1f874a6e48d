# Helpers of the start-up timing scripts (sourced): one exec-to-exit run in seconds, the median of a column of
# numbers, and a figure's verdict against its goal.

# Seconds of one exec-to-exit run of the command (its output and status are dropped).
once() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo "scale=6; ($end - $start) / 1000000000" | bc
}

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# MET when seconds $1 <= goal $2, else NOT MET.
verdict() { awk -v t="$1" -v g="$2" 'BEGIN { print (t <= g) ? "MET" : "NOT MET" }'; }
