// Orders of a picture's palette for the scene it goes to.
#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "convert/quantize.h"

// The mean of |a - b| over all pairs of horizontally or vertically
// neighbouring pixels a, b of a 320x200 picture: how far apart neighbours lie
// in the palette, and so how unevenly a turning palette recolours them.
double MeanIndexStep(const std::vector<uint8_t>& pixels);

// Orders the palette for a palette that turns, by whichever of these orders
// gives the lowest mean index step, or leaves it if neither is better:
// - a short path through colour space from the darkest colour (nearest
//   neighbour first, then shortened by reversing stretches of it);
// - the picture's own neighbours: the graph of colours, linked as often as
//   two of them are neighbouring pixels, laid out on a line by its Fiedler
//   vector (the Laplacian's eigenvector of the second smallest eigenvalue),
//   darker end first. It follows the picture where a path through colour
//   space must zigzag, as in noisy or textured pictures.
// Entry `zero`, if given, goes to entry 0 and the others keep their order.
void OrderForCycling(IndexedImage& image, std::optional<size_t> zero);

// Entry `entry` swapped with entry 0.
void MoveToEntry0(IndexedImage& image, size_t entry);

// The entry with the least luma (0.299 R + 0.587 G + 0.114 B).
size_t DarkestEntry(const std::vector<Rgb>& palette);

// The entry that most pixels use among those with luma below a third of
// full; the darkest entry if there is none.
size_t MostCommonDarkEntry(const IndexedImage& image);
