# Reads CTest's JUnit report (ctest --output-junit) and prints the counts as "PASSED FAILED SKIPPED",
# then one line "NAME: REASON" for each skipped test. The reason is what GoogleTest prints after
# "Skipped" (GTEST_SKIP's message), or a script's own line "skipped: REASON".
function unescape(s) {
  gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "'", s)
  gsub(/&amp;/, "\\&", s)
  return s
}
function attr(line, name,    m) {
  if (match(line, name "=\"[^\"]*\"")) return substr(line, RSTART + length(name) + 2, RLENGTH - length(name) - 3)
  return ""
}
/<testcase / { name = unescape(attr($0, "name")); status = attr($0, "status"); reason = ""; next_is_reason = 0 }
/<skipped/ { skipping = 1 }
next_is_reason { reason = $0; next_is_reason = 0 }
/: Skipped$/ { next_is_reason = 1 }
/^skipped: / && reason == "" { reason = substr($0, 10) }
/<\/testcase>/ {
  # A test that could not be started at all ("not run" without a skip) is a failure.
  if (skipping) {
    skipped++
    reasons[++n] = name ": " (reason == "" ? "(no reason given)" : unescape(reason))
  } else if (status == "run") passed++
  else if (status != "disabled") failed++
  skipping = 0
}
END {
  print passed + 0, failed + 0, skipped + 0
  for (i = 1; i <= n; i++) print reasons[i]
}
