# The benchmark's closing table: each section adds its rows with table_row, and bench/run prints
# them together at its end. Environment: OUT (scratch folder), where the rows are kept.

# table_row STEP OURS ANCHOR_NAME ANCHOR RATIO_TARGET [PEAK_MB [WHOLE [WHOLE_ANCHOR]]]: OURS and
# ANCHOR in seconds (or another unit both share); the ratio is OURS / ANCHOR. WHOLE and
# WHOLE_ANCHOR are the same step and its anchor measured as whole processes, start-up included
# (the same figures where the step is a whole process already).
table_row() {
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "$5" "${6:--}" "${7:--}" "${8:--}" \
    >>"$OUT/table.tsv"
}

# whole_pair RUNS OURS... -- ANCHOR...: both commands as whole processes, taken in turn RUNS times;
# prints the median seconds of each, "<ours> <anchor>". Their output goes to $OUT/whole.out.
whole_pair() {
  local runs=$1 ours=() anchor=() a b t0 o=() n=()
  shift
  while [ "$1" != -- ]; do ours+=("$1"); shift; done
  shift
  anchor=("$@")
  for _ in $(seq "$runs"); do
    t0=${EPOCHREALTIME/,/.}
    "${ours[@]}" >"$OUT/whole.out" 2>&1 || { echo "failed: ${ours[*]}" >&2; cat "$OUT/whole.out" >&2; return 1; }
    a=$(LC_ALL=C awk -v a="$t0" -v b="${EPOCHREALTIME/,/.}" 'BEGIN { printf "%.4f", b - a }')
    t0=${EPOCHREALTIME/,/.}
    "${anchor[@]}" >>"$OUT/whole.out" 2>&1 || { echo "failed: ${anchor[*]}" >&2; cat "$OUT/whole.out" >&2; return 1; }
    b=$(LC_ALL=C awk -v a="$t0" -v b="${EPOCHREALTIME/,/.}" 'BEGIN { printf "%.4f", b - a }')
    o+=("$a") n+=("$b")
  done
  echo "$(printf '%s\n' "${o[@]}" | sort -n | LC_ALL=C awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')" \
    "$(printf '%s\n' "${n[@]}" | sort -n | LC_ALL=C awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
}

# table_print: the rows so far as one aligned table; a ratio over its target is marked.
table_print() {
  [ -f "$OUT/table.tsv" ] || return 0
  LC_ALL=C awk -F '\t' '
    BEGIN {
      printf "%-48s %10s  %-34s %10s %8s %8s %9s %9s %9s\n", "step", "ours", "anchor (same run)", "anchor", "ratio", "target", "peak MB", "whole", "whole x"
    }
    {
      ratio = ($4 > 0) ? $2 / $4 : 0
      target = $5
      limit = target; sub(/^<= */, "", limit)
      mark = (target != "-" && limit + 0 > 0 && ratio > limit + 0) ? " *" : ""
      whole = ($7 == "" || $7 == "-") ? "-" : sprintf("%.3f", $7)
      wratio = (whole == "-" || $8 == "" || $8 == "-" || $8 + 0 <= 0) ? "-" : sprintf("%.2f", $7 / $8)
      printf "%-48s %10.3f  %-34s %10.3f %8.2f %8s %9s %9s %9s%s\n", $1, $2, $3, $4, ratio, target, $6, whole, wratio, mark
    }
    END {
      print "(* over its target; times in seconds unless the step says otherwise; whole: the step as a whole"
      print " process, start-up included, median of runs taken in turn with its anchor as a whole process;"
      print " whole x: their ratio)"
    }
  ' "$OUT/table.tsv"
}
