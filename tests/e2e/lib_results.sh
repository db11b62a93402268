# Reading result.txt after a game; sourced after lib.sh or lib_terminal.sh.

# expect_record NAME SCORE BEFORE AFTER: result.txt holds exactly one
# record, of NAME with SCORE, stamped with the date and time BEFORE or AFTER
# (each "day//month//year//,hour//minute//", taken around the save), in
# three CR LF lines.
expect_record() {
  local name=$1 score=$2 stamp expected
  [[ -f "$work/result.txt" ]] || fail "no result.txt"
  od -c "$work/result.txt" >"$work/result.od"
  for stamp in "$3" "$4"; do
    expected=$(printf '%s\r\n%s\r\n%s//%s//\r\n' "${stamp%,*}" "${stamp#*,}" "$name" "$score" | od -c)
    [[ "$(cat "$work/result.od")" == "$expected" ]] && return 0
  done
  cat "$work/result.od" >&2
  fail "result.txt is not the record of $3 (or $4) for $name, $score"
}
