# How far each presented frame is from the 70 Hz beat that the second one
# set, in ms, one a line (the first is shown as soon as it is made, before
# the beat starts). Input: the present log, a time in ns a line.
function abs(x) { return x < 0 ? -x : x }
{ t[NR] = $1 / 1e6 }
END {
  frame = 359200 / 25175  # ms: 800 x 449 dots of 25.175 MHz
  for (i = 3; i <= NR; ++i) {
    k = int((t[i] - t[2]) / frame + 0.5)
    print abs(t[i] - t[2] - k * frame)
  }
}
