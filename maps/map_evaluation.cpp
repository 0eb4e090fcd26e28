#include "maps/map_evaluation.h"

#include <algorithm>
#include <cmath>

namespace pricemaps {

double RisingBranch(const ModelState& m, double a, double b, double c, double x) {
  return c + (m.h * (x - a)) / (b - a);
}

double HalfRisingBranch(const ModelState& m, double a, double b, double c, double x) {
  return c + (m.h * (x - a)) / ((b - a) * 2);
}

double FallingBranch(const ModelState& m, double a, double b, double c, double x) {
  return c + (m.h * (-(x - a))) / (b - a);
}

int UnitCell(double x) {
  if (!(x >= 0)) return 1;  // below 0 or NaN
  const double scaled = 200 * x;
  // Compared as a double first, so a huge x never reaches the conversion to int.
  if (scaled >= NN) return NN;
  return std::min(static_cast<int>(std::floor(scaled)) + 1, NN);
}

namespace {

// One map at x, from the five tables of that map.
double EvaluateMap(const ModelState& m, const Table<int, 1, NN>& minTarget,
                   const Table<int, 1, NN>& maxTarget, const Grid<double, NN, 2 * NN>& W,
                   const Table<int, 1, NN>& firstBranch, const Table<int, 1, NN>& lastBranch,
                   double x) {
  // The maps act on [0, 1]; anything else stays where it is.
  if (!(x >= 0 && x <= 1)) return x;
  const int j = UnitCell(x);
  const int A = minTarget(j);
  const int B = maxTarget(j);
  const int F = firstBranch(j);
  const int L = lastBranch(j);
  if (F < 1) return x;  // a cell without branches leaves its points in place

  const double h = m.h;
  double left = h * (j - 1);
  double right = left;
  double result = 0;  // unset
  for (int i = F; i <= std::min(L, 2 * NN); ++i) {
    right = right + h * W(j, i);
    if (x >= left && x < right) {
      if (i < j + A - 1) {
        // Slot i holds M(j, j + 2A - 2 - i) and falls from the top of that cell. When slot 2A-1
        // is the first positive one this is h*((j - 1) - (i - F)); counting from 2A - 1 instead
        // of F keeps the map continuous when the entry next to the diagonal is 0.
        result = FallingBranch(m, left, right, h * ((j - 1) - (i - (2 * A - 1))), x);
      } else if (i < 2 * j - 1) {
        result = RisingBranch(m, left, right, h * (i - j), x);
      } else if (i == 2 * j - 1) {
        result = HalfRisingBranch(m, left, right, h * (j - 1), x);
      } else if (i == 2 * j) {
        result = HalfRisingBranch(m, left, right, h * ((j - 1) + 0.5), x);
      } else if (i <= j + B) {
        result = RisingBranch(m, left, right, h * (i - j - 1), x);
      } else {
        result = FallingBranch(m, left, right, h * (1 + 2 * B + j - i), x);
      }
    }
    // A point no slot has taken yet, or one at which its branch gives exactly 0, maps to itself.
    if (result == 0) result = x;
    left = right;
  }
  return result;
}

}  // namespace

double UpMap(const ModelState& m, double x) {
  return EvaluateMap(m, m.upMinTarget, m.upMaxTarget, m.upBranchWidth, m.upFirstBranch,
                     m.upLastBranch, x);
}

double DownMap(const ModelState& m, double x) {
  return EvaluateMap(m, m.downMinTarget, m.downMaxTarget, m.downBranchWidth, m.downFirstBranch,
                     m.downLastBranch, x);
}

double RandomStep(ModelState& m, double x) {
  const int j = UnitCell(x);
  const double r = m.random.Next();
  if (r < m.probUp(j)) return UpMap(m, x);
  return DownMap(m, x);
}

double StartPoint(const ModelState& m, double v) { return (v + 0.0001) / m.KK; }

double CentPrice(const ModelState& m, double x) { return std::floor(m.KK * (x * 100)) / 100; }

double MaxOf(double a, double b) { return b > a ? b : a; }

double MinOf(double a, double b) { return b > a ? a : b; }

}  // namespace pricemaps
