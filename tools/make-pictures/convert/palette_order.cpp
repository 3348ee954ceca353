/*
 * Renumbers palette entries together with the pixels that use them, so the picture looks the same
 * while its indices change. An order is a list whose position k names the old entry that becomes
 * k; it must hold each entry exactly once. For cycling, three orders compete and the one with the
 * smallest mean index step between neighbouring pixels wins; the other scenes swap a single entry
 * to the front.
 */
#include "convert/palette_order.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace {

constexpr int kWidth = Picture::kWidth, kHeight = Picture::kHeight;

double Luma(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// Distance between colours, with the channels weighed roughly as the eye does.
double ColourDistance(Rgb a, Rgb b) {
  // A difference of 10 counts about 14.1 in red, 20 in green and 17.3 in blue.
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return std::sqrt(2.0 * dr * dr + 4.0 * dg * dg + 3.0 * db * db);
}

// The eigenvector of the second smallest eigenvalue of the symmetric matrix
// `a` (destroyed), by cyclic Jacobi rotations; the matrices are at most
// 256 x 256, which this handles in a fraction of a second.
std::vector<double> FiedlerVector(std::vector<std::vector<double>> a) {
  // Needs at least two rows, because the second smallest eigenvalue is picked at the end.
  const size_t n = a.size();
  std::vector<std::vector<double>> v(n, std::vector<double>(n, 0));
  // Starts as the identity and collects each rotation, so its columns end up as the eigenvectors
  // while the diagonal of a becomes the eigenvalues.
  for (size_t i = 0; i < n; ++i) v[i][i] = 1;
  double scale = 0;
  for (size_t i = 0; i < n; ++i) scale += a[i][i] * a[i][i];
  for (int sweep = 0; sweep < 50; ++sweep) {
    double off = 0;
    for (size_t p = 0; p < n; ++p)
      for (size_t q = p + 1; q < n; ++q) off += a[p][q] * a[p][q];
    // The limit is relative to the diagonal, so it does not depend on the number of links. An
    // all-zero matrix stops here too, as 0 <= 0 holds.
    if (off <= 1e-24 * scale) break;
    for (size_t p = 0; p < n; ++p) {
      for (size_t q = p + 1; q < n; ++q) {
        if (a[p][q] == 0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        // The smaller of the two solutions, a turn of at most 45 degrees, which keeps the sweeps
        // converging; equal diagonal values give theta 0 and t 1.
        const double t = (theta >= 0 ? 1 : -1) / (std::abs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        auto rotate = [c, s](double& x, double& y) {
          // Both old values are copied first, because x is overwritten before y is computed.
          const double xp = x, yq = y;
          x = c * xp - s * yq;
          y = s * xp + c * yq;
        };
        // Columns and then rows are turned: together they bring a[p][q] to zero and keep the
        // matrix symmetric.
        for (size_t k = 0; k < n; ++k) rotate(a[k][p], a[k][q]);
        for (size_t k = 0; k < n; ++k) rotate(a[p][k], a[q][k]);
        for (size_t k = 0; k < n; ++k) rotate(v[k][p], v[k][q]);
      }
    }
  }
  std::vector<size_t> byValue(n);
  std::iota(byValue.begin(), byValue.end(), 0);
  std::sort(byValue.begin(), byValue.end(), [&](size_t x, size_t y) { return a[x][x] < a[y][y]; });
  std::vector<double> fiedler(n);
  // A Laplacian's smallest eigenvalue is 0, with a vector that is the same for every colour, so
  // the second is the first that can tell colours apart.
  for (size_t k = 0; k < n; ++k) fiedler[k] = v[k][byValue[1]];
  return fiedler;
}

// Renumbers the palette: entry order[k] becomes entry k.
void Reorder(IndexedImage& image, const std::vector<size_t>& order) {
  std::vector<uint8_t> moved(image.palette.size());
  std::vector<Rgb> palette(image.palette.size());
  for (size_t k = 0; k < order.size(); ++k) {
    // The inverse of order, which the pixels need: with order 2, 0, 1 the old entry 2 becomes 0,
    // and moved is 1, 2, 0.
    moved[order[k]] = uint8_t(k);
    palette[k] = image.palette[order[k]];
  }
  for (uint8_t& p : image.pixels) p = moved[p];
  image.palette = std::move(palette);
}

// Entry `first` first, then the others along a short path through colour space.
std::vector<size_t> ColourPath(const std::vector<Rgb>& palette, size_t first) {
  const size_t n = palette.size();
  std::vector<size_t> path = {first};
  std::vector<bool> visited(n, false);
  visited[first] = true;
  while (path.size() < n) {
    size_t next = n;
    for (size_t i = 0; i < n; ++i) {
      // Goes to the nearest colour not yet visited; n means that none is chosen yet, and a tie
      // keeps the lower entry.
      if (!visited[i] && (next == n || ColourDistance(palette[path.back()], palette[i]) <
                                           ColourDistance(palette[path.back()], palette[next]))) {
        next = i;
      }
    }
    visited[next] = true;
    path.push_back(next);
  }
  // 2-opt: reversing path[i..j] replaces the links into i and out of j; keep
  // doing it while that shortens the path. Bounded, though it settles fast.
  auto d = [&](size_t a, size_t b) { return ColourDistance(palette[path[a]], palette[path[b]]); };
  for (int pass = 0; pass < 100; ++pass) {
    bool shorter = false;
    // Position 0 is left out so that the path keeps its given start. When j is the last position
    // there is no link out of it, and that link counts as 0.
    for (size_t i = 1; i + 1 < n; ++i) {
      for (size_t j = i + 1; j < n; ++j) {
        const double before = d(i - 1, i) + (j + 1 < n ? d(j, j + 1) : 0);
        const double after = d(i - 1, j) + (j + 1 < n ? d(i, j + 1) : 0);
        // The margin keeps rounding errors from passing as gains and reversing the same stretch
        // again and again.
        if (after < before - 1e-9) {
          std::reverse(path.begin() + i, path.begin() + j + 1);
          shorter = true;
        }
      }
    }
    if (!shorter) break;
  }
  return path;
}

// The entries in the order of the picture's own neighbours.
std::vector<size_t> NeighbourOrder(const IndexedImage& image) {
  const size_t n = image.palette.size();
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Fewer than three entries give the eigenvector nothing useful to sort, and it could not be
  // taken from fewer than two.
  if (n < 3) return order;
  // The graph's Laplacian: minus the links off the diagonal, each colour's links on it.
  std::vector<std::vector<double>> laplacian(n, std::vector<double>(n, 0));
  auto link = [&](uint8_t a, uint8_t b) {
    // Neighbours of one colour say nothing about order. Each other pair takes 1 from two cells and
    // adds 1 to two diagonal ones, so every row sums to zero.
    if (a == b) return;
    laplacian[a][b] -= 1, laplacian[b][a] -= 1;
    laplacian[a][a] += 1, laplacian[b][b] += 1;
  };
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Looking only right and down counts each neighbouring pair once.
      if (x + 1 < kWidth) link(image.pixels[y * kWidth + x], image.pixels[y * kWidth + x + 1]);
      if (y + 1 < kHeight) link(image.pixels[y * kWidth + x], image.pixels[(y + 1) * kWidth + x]);
    }
  }
  const std::vector<double> place = FiedlerVector(std::move(laplacian));
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return place[a] < place[b]; });
  // An eigenvector's sign is arbitrary, so the order may come out either way round; the darker end
  // is put first.
  if (Luma(image.palette[order.front()]) > Luma(image.palette[order.back()])) std::reverse(order.begin(), order.end());
  return order;
}

}  // namespace

double MeanIndexStep(const std::vector<uint8_t>& pixels) {
  uint64_t sum = 0, pairs = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int here = pixels[y * kWidth + x];
      if (x + 1 < kWidth) sum += std::abs(here - pixels[y * kWidth + x + 1]), ++pairs;
      if (y + 1 < kHeight) sum += std::abs(here - pixels[(y + 1) * kWidth + x]), ++pairs;
    }
  }
  // At 320 by 200 there are 319 * 200 + 320 * 199 = 127480 pairs.
  return double(sum) / double(pairs);
}

void OrderForCycling(IndexedImage& image, std::optional<size_t> zero) {
  std::vector<size_t> best;
  double bestStep = 0;
  std::vector<size_t> unchanged(image.palette.size());
  std::iota(unchanged.begin(), unchanged.end(), 0);
  for (std::vector<size_t> order :
       {ColourPath(image.palette, zero.value_or(DarkestEntry(image.palette))), NeighbourOrder(image), unchanged}) {
    if (zero) {  // to the front, the others keeping their order
      // Removed before it is inserted, so that the order still names each entry once.
      order.erase(std::find(order.begin(), order.end(), *zero));
      order.insert(order.begin(), *zero);
    }
    // Each order is tried on a copy, since the next one also refers to the original numbering.
    IndexedImage candidate = image;
    Reorder(candidate, order);
    const double step = MeanIndexStep(candidate.pixels);
    // A tie keeps the earlier candidate. As the unchanged order competes too, the step cannot grow
    // when no entry is forced to the front.
    if (best.empty() || step < bestStep) best = order, bestStep = step;
  }
  Reorder(image, best);
}

void MoveToEntry0(IndexedImage& image, size_t entry) {
  std::vector<size_t> order(image.palette.size());
  std::iota(order.begin(), order.end(), 0);
  // Only two entries trade places: with entry 5, the old 0 becomes 5 and the rest stay.
  std::swap(order[0], order[entry]);
  Reorder(image, order);
}

size_t DarkestEntry(const std::vector<Rgb>& palette) {
  // Equally dark entries give the first of them.
  return std::min_element(palette.begin(), palette.end(), [](Rgb a, Rgb b) { return Luma(a) < Luma(b); }) -
         palette.begin();
}

size_t MostCommonDarkEntry(const IndexedImage& image) {
  std::vector<size_t> uses(image.palette.size(), 0);
  for (uint8_t p : image.pixels) ++uses[p];
  size_t best = image.palette.size();
  for (size_t i = 0; i < image.palette.size(); ++i) {
    // Dark means a luma below 85. Among such entries the most used wins, the lower number on a
    // tie; without one, the darkest entry serves.
    if (Luma(image.palette[i]) < 255.0 / 3 && (best == image.palette.size() || uses[i] > uses[best])) best = i;
  }
  return best < image.palette.size() ? best : DarkestEntry(image.palette);
}
