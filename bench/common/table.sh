# The benchmark's closing table: each section adds its rows with table_row, and bench/run prints
# them together at its end. Environment: OUT (scratch folder), where the rows are kept.

# table_row STEP OURS ANCHOR_NAME ANCHOR RATIO_TARGET [PEAK_MB]: OURS and ANCHOR in seconds (or
# another unit both share); the ratio is OURS / ANCHOR.
table_row() {
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "$5" "${6:--}" >>"$OUT/table.tsv"
}

# table_print: the rows so far as one aligned table; a ratio over its target is marked.
table_print() {
  [ -f "$OUT/table.tsv" ] || return 0
  awk -F '\t' '
    BEGIN {
      printf "%-48s %10s  %-34s %10s %8s %8s %9s\n", "step", "ours", "anchor (same run)", "anchor", "ratio", "target", "peak MB"
    }
    {
      ratio = ($4 > 0) ? $2 / $4 : 0
      target = $5
      limit = target; sub(/^<= */, "", limit)
      mark = (target != "-" && limit + 0 > 0 && ratio > limit + 0) ? " *" : ""
      printf "%-48s %10.3f  %-34s %10.3f %8.2f %8s %9s%s\n", $1, $2, $3, $4, ratio, target, $6, mark
    }
    END { print "(* over its target; times in seconds unless the step says otherwise)" }
  ' "$OUT/table.tsv"
}
