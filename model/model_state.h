#pragma once
// The one record of the program: the parameters of the target law and of the chain, every table
// derived from them, and the settings that several windows share. The program holds exactly one
// instance for its whole run; tests and the batch tool make their own.

#include <string>

#include "model/map_index.h"
#include "model/random_source.h"
#include "model/table.h"

namespace pricemaps {

// Number of price cells and of chain states.
inline constexpr int NN = 200;
// Largest band half-width: the size of the coefficient tables c and d.
inline constexpr int kMaxS = 50;

struct ModelState {
  // Scalars, in the record's order.
  double mu = 0;
  double sigma = 0;
  double KK = 0;
  double priceStep = 0;
  double pi = 0;
  double probMax = 0;
  double densityMax = 0;
  double empiricalMax = 0;
  double alpha = 0;
  double h = 0;
  double initialValue = 0;
  double currentValue = 0;
  double minX = 0;
  double maxX = 0;
  double minY = 0;
  double maxY = 0;
  int s = 0;
  double iterations = 0;  // a fraction means "up to its whole part"
  double saveCount = 0;   // likewise
  int colorIndex = 0;
  int oneColor = 0;
  int drawColor = 0;
  int alphaNodeCount = 0;
  int upNodeCount = 0;
  int upInputMode = 0;
  int alphaInputMode = 0;
  std::string fileName;
  std::string mapChoice;

  // Tables, in the record's order.
  Table<double, 1, NN> targetProb;
  Table<double, 0, NN> nodeX;
  Table<double, 0, NN> nodeY;
  Table<double, 1, NN> alphaN;
  Table<double, 0, kMaxS> c;
  Table<double, 0, kMaxS> d;
  Grid<double, NN, NN> transMatrix;
  Grid<double, NN, NN> upMatrix;
  Grid<double, NN, NN> downMatrix;
  Table<double, 1, NN> probUp;
  Table<double, 1, NN> probDown;
  Table<double, 1, NN> upMass;
  Table<double, 1, NN> downMass;
  Table<int, 1, NN> upMinTarget;
  Table<int, 1, NN> upMaxTarget;
  Table<double, 1, NN> empiricalDensity;
  Table<int, 1, NN> upFirstBranch;
  Table<int, 1, NN> upLastBranch;
  Table<int, 1, NN> downMinTarget;
  Table<int, 1, NN> downMaxTarget;
  Table<int, 1, NN> downFirstBranch;
  Table<int, 1, NN> downLastBranch;
  Grid<double, NN, 2 * NN> upBranchWidth;
  Grid<double, NN, 2 * NN> downBranchWidth;
  // Lookup indexes the map builds derive from the five tables of each map (not part of the record).
  MapIndex upIndex;
  MapIndex downIndex;

  // The one random sequence that drawing, continuing, saving and the empirical density share.
  RandomSource random;

  // Equal when every field is, the lookup indexes and the random sequence's position included.
  // Numbers compare as numbers: 0 equals -0, and a NaN equals nothing, not even itself, so a
  // state holding one is unequal to its own copy.
  bool operator==(const ModelState&) const = default;
};

// The start values that the program sets before it shows its first window: mu = 2.3, sigma = 1,
// KK = 20, s = 13, c(1..20) = 0.04, d(1..20) = 0.91, alpha = 0.2 and every alphaN = alpha, h = 0.005,
// minX = 0, maxX = 1, saveCount = 10000, fileName "mydata.txt", the colour settings.
void SetStartValues(ModelState& m);

}  // namespace pricemaps
