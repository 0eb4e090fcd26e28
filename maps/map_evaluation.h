#pragma once
// Evaluation of the up and down maps, the random step, and the conversions between prices and
// points of the unit interval.

#include "model/model_state.h"
#include "model/price_lookups.h"  // StartPoint, the point of a price

namespace pricemaps {

double RisingBranch(const ModelState& m, double a, double b, double c, double x);
double HalfRisingBranch(const ModelState& m, double a, double b, double c, double x);
double FallingBranch(const ModelState& m, double a, double b, double c, double x);

// Int(200·x) + 1, kept within 1..200 for every x (a point below 0 or a NaN counts as cell 1).
int UnitCell(double x);

// The maps at x. A point outside [0, 1] (or NaN) is returned unchanged. They look the slot that
// holds x up in the maps' index (model/map_index.h), built with the tables.
double UpMap(const ModelState& m, double x);
double DownMap(const ModelState& m, double x);

// One step of the random map: UpMap with probability probUp of x's cell, DownMap otherwise.
// Always consumes exactly one draw of m.random.
double RandomStep(ModelState& m, double x);
// The same step with one draw of `random` instead: a chain of its own over the same maps, which
// several threads may step at once (the model is only read).
double RandomStep(const ModelState& m, RandomSource& random, double x);

// The same three by the plain walk over every slot of the cell, without the maps' lookup index:
// the reference the indexed evaluation above must match bit for bit.
double WalkUpMap(const ModelState& m, double x);
double WalkDownMap(const ModelState& m, double x);
double WalkRandomStep(ModelState& m, double x);

// The price of a point x, floored to whole cents: Int(KK·(x·100))/100.
double CentPrice(const ModelState& m, double x);

// The larger and the smaller of two numbers, as the map graphs clip their value range.
double MaxOf(double a, double b);
double MinOf(double a, double b);

}  // namespace pricemaps
