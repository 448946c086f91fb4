# A program folder $2 that has followed a generated log of $1 lines (30 cycles) to its end and
# searched it for cycles, as "Følg loggen" finds a folder after "4. Finn antall sykluser".
# Needs BUILD.
followed() {
  local tools="$BUILD/tools-bin" batch="$BUILD/Bremlo/bremlo-batch"
  rm -rf "$2" && "$tools/bremlo-make-db" "$2" >/dev/null
  "$tools/bremlo-gen-log" --lines "$1" --cycles 30 "$2/logg.csv" >/dev/null
  "$batch" --folder "$2" follow "$2/logg.csv" --interval 0 --until-idle 0 >/dev/null
  "$batch" --folder "$2" cycles --offset 1 --no >/dev/null
}
