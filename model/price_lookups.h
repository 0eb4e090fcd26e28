#pragma once
// The point of a price, and the up probability of a price and its two bounds, looked up in the price cell of that price.
// The up-probability plot draws its three curves through these.

#include "model/model_state.h"

namespace pricemaps {

// The point of a price v where a path starts: (v + 0.0001)/KK.
double StartPoint(const ModelState& m, double v);
double StartPoint(double KK, double v);

// The cell of price x: Int(x·200/KK) + 1, kept within 1..200. A price of KK or above lies in the
// last cell, as the plot's right margin does; a price below 0 (the plot's left margin), or one that
// is not a number, lies in the first.
int PriceCell(const ModelState& m, double x);
// The same on the cells of [0, KK], for a chain that is not the model's own.
int PriceCell(double KK, double x);

// probUp, upMass (the smallest admissible up probability) and 1 − downMass (the largest) of the
// cell of price x.
double ProbUpAtPrice(const ModelState& m, double x);
double MinProbUpAtPrice(const ModelState& m, double x);
double MaxProbUpAtPrice(const ModelState& m, double x);

}  // namespace pricemaps
