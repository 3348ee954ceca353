/* Software reals, as a run-time library without a coprocessor keeps them:
   a sign, a binary exponent and a 32-bit mantissa with its top bit set
   (value = mantissa * 2^(exponent - 31)); zero has a zero mantissa. Just
   the operations that the show's wobble needs: int to real, product,
   quotient, sum, sine, arctangent and rounding. */
extern unsigned long MantissaProduct();
extern unsigned long MantissaQuotient();
extern void Normalize(); /* the mantissa shifted up to its top bit, the exponent down with it */

struct Real {
  unsigned long m;
  int e;
  int s;
};

struct Real Pi = {0xC90FDAA2L, 1, 0};
struct Real HalfPi = {0xC90FDAA2L, 0, 0};
struct Real SixthPi = {0x860A91C1L, -1, 0};
struct Real Root3 = {0xDDB3D743L, 0, 0};
struct Real One = {0x80000000L, 0, 0};
struct Real TanTwelfth = {0x89280E3CL, -2, 0};
/* Series coefficients: sine's 1/3!, 1/5!, ..., arctangent's 1/3, 1/5, ... */
struct Real SineTerms[5] = {{0xAAAAAAABL, -3, 1}, {0x88888889L, -7, 0}, {0xD00D00D0L, -13, 1},
                            {0xB8EF1D2AL, -19, 0}, {0xD7322B40L, -26, 1}};
struct Real ArcTanTerms[5] = {{0xAAAAAAABL, -2, 1}, {0xCCCCCCCDL, -3, 0}, {0x92492492L, -3, 1},
                              {0xE38E38E4L, -4, 0}, {0xBA2E8BA3L, -4, 1}};

void RealFromInt(r, i) struct Real* r; int i; {
  r->s = i < 0;
  r->m = i < 0 ? -(long)i : i;
  r->e = 31;
  Normalize(r);
}

void RealMul(r, a, b) struct Real* r; struct Real* a; struct Real* b; {
  if (a->m == 0 || b->m == 0) {
    r->m = 0;
    Normalize(r);
    return;
  }
  r->m = MantissaProduct(a->m, b->m);
  r->e = a->e + b->e + 1;
  r->s = a->s ^ b->s;
  Normalize(r);
}

void RealDiv(r, a, b) struct Real* r; struct Real* a; struct Real* b; {
  if (a->m == 0) {
    r->m = 0;
    Normalize(r);
    return;
  }
  r->m = MantissaQuotient(a->m, b->m);
  r->e = a->e - b->e;
  r->s = a->s ^ b->s;
  Normalize(r);
}

void RealAdd(r, a, b) struct Real* r; struct Real* a; struct Real* b; {
  struct Real x, y;
  int shift;
  if (a->e >= b->e) {
    x = *a;
    y = *b;
  } else {
    x = *b;
    y = *a;
  }
  if (y.m == 0) {
    *r = x;
    return;
  }
  shift = x.e - y.e;
  if (shift > 31) {
    *r = x;
    return;
  }
  y.m >>= shift;
  x.m >>= 1;
  y.m >>= 1;
  ++x.e;
  if (x.s == y.s) {
    x.m += y.m;
  } else if (x.m >= y.m) {
    x.m -= y.m;
  } else {
    x.m = y.m - x.m;
    x.s = y.s;
  }
  *r = x;
  Normalize(r);
}

void RealSub(r, a, b) struct Real* r; struct Real* a; struct Real* b; {
  struct Real n;
  n = *b;
  n.s = !n.s;
  RealAdd(r, a, &n);
}

/* The nearest integer, halves away from zero. */
int RealRound(a) struct Real* a; {
  unsigned long v;
  int shift;
  if (a->m == 0 || a->e < -1) return 0;
  shift = 30 - a->e;
  v = (a->m >> shift) + 1 >> 1;
  return a->s ? -(int)v : (int)v;
}

/* An odd series: x + x^3 * (t0 + x^2 * (t1 + ...)). */
void OddSeries(r, x, terms) struct Real* r; struct Real* x; struct Real* terms; {
  struct Real x2, sum;
  int i;
  RealMul(&x2, x, x);
  sum = terms[4];
  for (i = 3; i >= 0; --i) {
    RealMul(&sum, &sum, &x2);
    RealAdd(&sum, &sum, &terms[i]);
  }
  RealMul(&sum, &sum, &x2);
  RealMul(&sum, &sum, x);
  RealAdd(r, &sum, x);
}

/* Sine: the angle less the nearest multiple of pi (the sign flipped for an
   odd one), then the series on [-pi/2, pi/2]. */
void RealSin(r, x) struct Real* r; struct Real* x; {
  struct Real q, a;
  int n;
  RealDiv(&q, x, &Pi);
  n = RealRound(&q);
  RealFromInt(&q, n);
  RealMul(&q, &q, &Pi);
  RealSub(&a, x, &q);
  OddSeries(r, &a, SineTerms);
  if (n & 1) r->s = !r->s;
}

/* Arctangent: of 1/x past 1 (from pi/2), then past tan(pi/12) through
   pi/6 + atan((x * sqrt 3 - 1) / (sqrt 3 + x)), then the series. */
void RealArcTan(r, x) struct Real* r; struct Real* x; {
  struct Real a, b, t;
  int negative, inverted, shifted;
  a = *x;
  negative = a.s;
  a.s = 0;
  inverted = a.e >= 0 && a.m != 0;
  if (inverted) RealDiv(&a, &One, &a);
  shifted = a.e > TanTwelfth.e || (a.e == TanTwelfth.e && a.m > TanTwelfth.m);
  if (shifted) {
    RealMul(&t, &a, &Root3);
    RealSub(&t, &t, &One);
    RealAdd(&b, &Root3, &a);
    RealDiv(&a, &t, &b);
  }
  OddSeries(&t, &a, ArcTanTerms);
  if (shifted) RealAdd(&t, &t, &SixthPi);
  if (inverted) RealSub(&t, &HalfPi, &t);
  t.s = negative;
  *r = t;
}

int PhaseCounter = 170;
int StretchLines, ColourSelect;

/* The stretch scene's two values of a frame: the sine and the arctangent of
   g * pi / 32, scaled and rounded. */
void StretchValues() {
  struct Real g, t, k;
  RealFromInt(&g, PhaseCounter);
  RealMul(&g, &g, &Pi);
  RealFromInt(&k, 32);
  RealDiv(&g, &g, &k);
  RealSin(&t, &g);
  RealFromInt(&k, 8);
  RealMul(&t, &t, &k);
  StretchLines = RealRound(&t) + 9;
  RealArcTan(&t, &g);
  RealFromInt(&k, 3);
  RealMul(&t, &t, &k);
  RealFromInt(&k, 9);
  RealAdd(&t, &t, &k);
  ColourSelect = RealRound(&t) + 9;
}
