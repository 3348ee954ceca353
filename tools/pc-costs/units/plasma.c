/* The plasma cloud as the show draws it: a region split at its midpoints,
   each new point the mean of its corners plus a random step. */
extern int PeekScreen();
extern void PokeScreen();
extern unsigned RandomBelow();

int PlasmaValue(sum, m, n) int sum; int m; int n; {
  long t;
  int q;
  t = (long)(int)(sum + m) - (long)RandomBelow(2 * m);
  q = (int)(t / n);
  if (q > 250) return 250;
  if (q < 5) return 5;
  return q;
}

void DrawPlasma(x1, y1, x2, y2) unsigned x1; unsigned y1; unsigned x2; unsigned y2; {
  unsigned a, b, c, d, xm, ym, m;
  if (x2 - x1 < 2 && y2 - y1 < 2) return;
  a = PeekScreen(y1 * 320 + x1);
  b = PeekScreen(y2 * 320 + x1);
  c = PeekScreen(y1 * 320 + x2);
  d = PeekScreen(y2 * 320 + x2);
  xm = (x1 + x2) >> 1;
  ym = (y1 + y2) >> 1;
  m = ((x2 - x1) + (y2 - y1)) * 5 / 3;
  if (PeekScreen(y1 * 320 + xm) == 0) PokeScreen(y1 * 320 + xm, PlasmaValue(a + c, m, 2));
  if (PeekScreen(ym * 320 + x1) == 0) PokeScreen(ym * 320 + x1, PlasmaValue(a + b, m, 2));
  if (PeekScreen(ym * 320 + x2) == 0) PokeScreen(ym * 320 + x2, PlasmaValue(c + d, m, 2));
  if (PeekScreen(y2 * 320 + xm) == 0) PokeScreen(y2 * 320 + xm, PlasmaValue(b + d, m, 2));
  PokeScreen(ym * 320 + xm, PlasmaValue(a + b + c + d, m, 4));
  DrawPlasma(x1, y1, xm, ym);
  DrawPlasma(xm, y1, x2, ym);
  DrawPlasma(x1, ym, xm, y2);
  DrawPlasma(xm, ym, x2, y2);
}
