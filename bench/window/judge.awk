# Judges the figures of the rounds by their limits. Input: limits.tsv, then
# lines "key value" (one a round). Output, tab-separated: a heading, one row
# a limit (the median of the rounds, their range, the limit, ok or MISSED)
# and then the absolute figures beside them, unjudged.
function sort(v, n,   i, j, x) {
  for (i = 2; i <= n; ++i) { x = v[i]; for (j = i - 1; j >= 1 && v[j] > x; --j) v[j + 1] = v[j]; v[j + 1] = x }
}
function median(key,   n, v) {
  n = split(values[key], v, " ")
  sort(v, n)
  return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
function range(key,   n, v) {
  n = split(values[key], v, " ")
  sort(v, n)
  return n > 1 ? sprintf("%.4g–%.4g", v[1], v[n]) : ""
}
FNR == NR {
  if ($0 ~ /^#/ || NF < 5) next
  order[++limits] = $1; what[$1] = $2; unit[$1] = $3; test[$1] = $4; limit[$1] = $5
  next
}
{
  split($0, f, " ")
  if (f[2] == "" || f[2] == "nan") next
  values[f[1]] = values[f[1]] " " f[2]
}
END {
  printf "# %s, %d cores, %s against the reference %s, %d rounds\n", date, cores, head, reference, rounds
  printf "figure\tmedian\trounds\tlimit\tresult\n"
  for (i = 1; i <= limits; ++i) {
    key = order[i]
    if (!(key in values)) { printf "%s\t(not measured)\t\t%s %s %s\tMISSED\n", what[key], test[key], limit[key], unit[key]; continue }
    m = median(key)
    ok = test[key] == "<" ? m < limit[key] : m <= limit[key]
    printf "%s\t%.3g %s\t%s\t%s %s %s\t%s\n", what[key], m, unit[key], range(key), test[key], limit[key], unit[key], ok ? "ok" : "MISSED"
  }
  split("window_share reference_share emulator_share resized_share fullscreen_share slow_share", shares, " ")
  split("this build at 960 × 720|the reference build at 960 × 720|the DOS emulator at 960 × 720|this build resized to 1440 × 1080|this build fullscreen|this build on --pc 386sx-16", names, "|")
  for (i = 1; i <= 6; ++i) {
    if (shares[i] in values) printf "%s: CPU share of one core\t%.3g %%\t%s\t\t\n", names[i], median(shares[i]), range(shares[i])
  }
  if ("reference_beat_p99" in values) printf "the reference build: presented frame vs the 70 Hz beat, 99th percentile\t%.3g ms\t%s\t\t\n", median("reference_beat_p99"), range("reference_beat_p99")
  if ("presented" in values) printf "frames presented in the whole show (of 5644 retraces)\t%d\t%s\t\t\n", median("presented"), range("presented")
  if ("refresh" in values) printf "display refresh rate that SDL reported\t%s Hz\t\t\t\n", median("refresh")
}
