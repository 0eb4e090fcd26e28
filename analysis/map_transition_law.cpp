#include "analysis/map_transition_law.h"

#include <algorithm>

#include "maps/map_evaluation.h"
#include "model/work_cancelled.h"

namespace pricemaps::analysis {
namespace {

// The tables of one map and the map itself.
struct MapPieces {
  const Grid<double, NN, 2 * NN>& width;
  const Table<int, 1, NN>& firstBranch;
  const Table<int, 1, NN>& lastBranch;
  double (*evaluate)(const ModelState&, double);
};

// Adds weight × (the share of cell j that the map lays onto cell k) to law(j, k) for every k.
void AddShares(const ModelState& m, const MapPieces& map, int j, double weight, Grid<double, NN, NN>& law) {
  const double h = m.h;
  const double cellEnd = h * j;
  double left = h * (j - 1);
  double covered = left;  // the cell up to here has been laid out
  const int F = map.firstBranch(j);
  const int L = std::min(map.lastBranch(j), 2 * NN);
  for (int i = std::max(F, 1); F >= 1 && i <= L; ++i) {
    const double right = left + h * map.width(j, i);
    const double a = std::max(left, covered);
    const double b = std::min(right, cellEnd);
    if (b > a) {
      const int k = UnitCell(map.evaluate(m, a + (b - a) / 2));
      law(j, k) = law(j, k) + weight * ((b - a) / h);
      covered = b;
    }
    left = right;
  }
  if (covered < cellEnd) law(j, j) = law(j, j) + weight * ((cellEnd - covered) / h);
}

}  // namespace

Grid<double, NN, NN> RandomMapCellLaw(const ModelState& m) {
  const MapPieces up{m.upBranchWidth, m.upFirstBranch, m.upLastBranch, &UpMap};
  const MapPieces down{m.downBranchWidth, m.downFirstBranch, m.downLastBranch, &DownMap};
  Grid<double, NN, NN> law;
  for (int j = 1; j <= NN; ++j) {
    StopIfCancelled();
    // The random step takes the up map when its draw r in [0, 1) is below probUp(j).
    const double upChance = std::clamp(m.probUp(j), 0.0, 1.0);
    AddShares(m, up, j, upChance, law);
    AddShares(m, down, j, 1 - upChance, law);
  }
  return law;
}

}  // namespace pricemaps::analysis
