#include "model/transition_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "maps/rebuild_model.h"
#include "model/target_distribution.h"

namespace pricemaps {
namespace {

std::unique_ptr<ModelState> BuiltChain(void (*adjust)(ModelState&) = nullptr) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  if (adjust) adjust(*m);
  EXPECT_TRUE(BuildTargetDistribution(*m));
  BuildTransitionMatrix(*m);
  return m;
}

// How the up entries were chosen: an entry equal to t = c(i)(1 - A), A being the mass of its row
// left of the diagonal, took the first rule; every other entry took the fallback.
struct UpEntryCount {
  int written = 0;
  int fallback = 0;
};

UpEntryCount CountUpEntries(const ModelState& m) {
  UpEntryCount count;
  for (int k = 1; k <= NN - 1; ++k) {
    double A = 0;
    for (int j = 1; j <= k - 1; ++j) A += m.transMatrix(k, j);
    for (int i = 1; i <= m.s && k + i <= NN; ++i) {
      ++count.written;
      if (m.transMatrix(k, k + i) != m.c(i) * (1 - A)) ++count.fallback;
    }
  }
  return count;
}

void ExpectProbabilityRows(const ModelState& m, double tolerance) {
  for (int k = 1; k <= NN; ++k) {
    double row = 0;
    for (int j = 1; j <= NN; ++j) {
      EXPECT_GE(m.transMatrix(k, j), 0) << k << "," << j;
      row += m.transMatrix(k, j);
    }
    EXPECT_NEAR(row, 1.0, tolerance) << "row " << k;
  }
}

TEST(TransitionMatrix, DefaultChainMatchesKnownFigures) {
  auto m = BuiltChain();
  const UpEntryCount count = CountUpEntries(*m);
  EXPECT_EQ(count.written, 2509);
  EXPECT_EQ(count.fallback, 0);
  for (int j = 2; j <= 14; ++j) EXPECT_EQ(m->transMatrix(1, j), 0.04) << j;
  EXPECT_NEAR(m->transMatrix(1, 1), 0.48, 1e-15);
  EXPECT_NEAR(m->transMatrix(100, 100), 0.30805, 0.000005);
  EXPECT_NEAR(m->transMatrix(200, 200), 0.64423, 0.000005);
  ExpectProbabilityRows(*m, 1e-15);

  // pi P = pi, relative to each pi(j); summed in extended precision so that the check measures
  // the matrix and not its own rounding.
  for (int j = 1; j <= NN; ++j) {
    long double flow = 0;
    for (int k = 1; k <= NN; ++k)
      flow += static_cast<long double>(m->targetProb(k)) * m->transMatrix(k, j);
    EXPECT_LE(std::abs(static_cast<double>(flow) - m->targetProb(j)), 1e-15 * m->targetProb(j))
        << "column " << j;
  }

  // Nothing outside the band; the top rows have only as many up entries as there are cells.
  for (int k = 1; k <= NN; ++k)
    for (int j = 1; j <= NN; ++j)
      if (std::abs(k - j) > 13) {
        EXPECT_EQ(m->transMatrix(k, j), 0) << k << "," << j;
      }
  for (int k = 188; k <= 199; ++k) {
    int up = 0;
    for (int j = k + 1; j <= NN; ++j)
      if (m->transMatrix(k, j) > 0) ++up;
    EXPECT_EQ(up, NN - k) << "row " << k;
  }
}

TEST(TransitionMatrix, SteepLawUsesTheFallback) {
  auto m = BuiltChain([](ModelState& s) {
    s.mu = 1;
    s.sigma = 0.2;
    for (int i = 1; i <= 20; ++i) s.d(i) = 0.5;
  });
  const UpEntryCount count = CountUpEntries(*m);
  EXPECT_EQ(count.written, 2509);
  EXPECT_EQ(count.fallback, 540);
  ExpectProbabilityRows(*m, 1e-15);
}

TEST(TransitionMatrix, DetailedBalanceHoldsOnEveryPairOfTheBand) {
  auto m = BuiltChain([](ModelState& s) {
    s.mu = 1;
    s.sigma = 0.2;
    for (int i = 1; i <= 20; ++i) s.d(i) = 0.5;
  });
  for (int k = 1; k <= NN; ++k) {
    for (int i = 1; i <= 13 && k + i <= NN; ++i) {
      const double forth = m->targetProb(k) * m->transMatrix(k, k + i);
      const double back = m->targetProb(k + i) * m->transMatrix(k + i, k);
      EXPECT_LE(std::abs(forth - back), 1e-14 * forth) << k << "," << k + i;
    }
  }
}

TEST(TransitionMatrix, HalfWidthOneGivesATridiagonalMatrix) {
  auto m = BuiltChain([](ModelState& s) { s.s = 1; });
  for (int k = 1; k <= NN; ++k) {
    for (int j = 1; j <= NN; ++j) {
      if (std::abs(k - j) <= 1) {
        EXPECT_GT(m->transMatrix(k, j), 0) << k << "," << j;
      } else {
        EXPECT_EQ(m->transMatrix(k, j), 0) << k << "," << j;
      }
    }
  }
  ExpectProbabilityRows(*m, 1e-15);
}

bool IsIdentityRow(const Grid<double, NN, NN>& P, int k) {
  for (int j = 1; j <= NN; ++j)
    if (P(k, j) != (k == j ? 1.0 : 0.0)) return false;
  return true;
}

bool IsIdentity(const Grid<double, NN, NN>& P) {
  for (int k = 1; k <= NN; ++k)
    if (!IsIdentityRow(P, k)) return false;
  return true;
}

// The matrix depends on the current inputs alone: a wider earlier run leaves nothing behind, and
// half-widths outside 0..50 stay inside the coefficient tables.
TEST(TransitionMatrix, ResultDependsOnTheCurrentHalfWidthOnly) {
  auto fillCoefficients = [](ModelState& s) {
    for (int i = 1; i <= kMaxS; ++i) {
      s.c(i) = 0.015;
      s.d(i) = 0.9;
    }
  };
  struct Case {
    int s;
    int actsAs;
  };
  const Case cases[] = {{1, 1}, {7, 7}, {0, 0}, {-4, 0}, {60, 50}};
  for (const Case& c : cases) {
    auto m = BuiltChain([](ModelState& s) { s.s = 50; });
    fillCoefficients(*m);
    BuildTransitionMatrix(*m);  // a wide chain first
    m->s = c.s;
    BuildTransitionMatrix(*m);

    auto fresh = std::make_unique<ModelState>();
    SetStartValues(*fresh);
    fillCoefficients(*fresh);
    fresh->s = c.actsAs;
    ASSERT_TRUE(BuildTargetDistribution(*fresh));
    BuildTransitionMatrix(*fresh);
    EXPECT_TRUE(m->transMatrix == fresh->transMatrix) << "s = " << c.s;
    if (c.actsAs == 0) {
      EXPECT_TRUE(IsIdentity(m->transMatrix)) << "s = " << c.s;
    }
  }
}

// A table that holds no committed law (never built, or a cell emptied by hand) must not put
// 0/0 into the chain: a pair whose quotient is undefined gets no move.
TEST(TransitionMatrix, UndefinedQuotientsGiveNoMoves) {
  auto never = std::make_unique<ModelState>();
  SetStartValues(*never);
  BuildTransitionMatrix(*never);
  EXPECT_TRUE(IsIdentity(never->transMatrix));

  auto holed = BuiltChain();
  holed->targetProb(100) = 0;
  BuildTransitionMatrix(*holed);
  for (int j = 1; j <= NN; ++j) {
    ASSERT_TRUE(std::isfinite(holed->transMatrix(100, j)));
    EXPECT_EQ(holed->transMatrix(100, j), j == 100 ? 1.0 : 0.0) << j;
    EXPECT_EQ(holed->transMatrix(j, 100), j == 100 ? 1.0 : 0.0) << j;
  }
  for (int k = 1; k <= NN; ++k)
    for (int j = 1; j <= NN; ++j) ASSERT_TRUE(std::isfinite(holed->transMatrix(k, j)));
  ExpectProbabilityRows(*holed, 1e-15);
}


// A c box takes any value that keeps the sum below 1, so a large negative c(i) gets through; and a
// hand-edited run file can hold any d. The free masses then grow from row to row until they
// overflow: those rows must end up as rows that stay put, never as rows of inf or NaN.
TEST(TransitionMatrix, OverflowingRowsBecomeRowsThatStayPut) {
  struct Case {
    const char* what;
    void (*adjust)(ModelState&);
  } cases[] = {
      {"c(1) = -100", [](ModelState& s) { s.c(1) = -100; }},
      {"c(1) = -1e300", [](ModelState& s) { s.c(1) = -1e300; }},
      {"d = 1e308 on a steep law", [](ModelState& s) {
         s.mu = 1;
         s.sigma = 0.2;
         for (int i = 1; i <= 20; ++i) s.d(i) = 1e308;
       }},
  };
  for (const Case& c : cases) {
    auto m = BuiltChain(c.adjust);
    int stayPut = 0;
    for (int k = 1; k <= NN; ++k) {
      for (int j = 1; j <= NN; ++j) ASSERT_TRUE(std::isfinite(m->transMatrix(k, j))) << c.what << " " << k << "," << j;
      if (IsIdentityRow(m->transMatrix, k)) ++stayPut;
    }
    EXPECT_GT(stayPut, 0) << c.what;
    EXPECT_FALSE(IsIdentityRow(m->transMatrix, 1)) << c.what;  // the first rows still move

    // What the rest of the rebuild makes of it is finite too.
    RebuildModel(*m);
    for (int i = 1; i <= NN; ++i) {
      ASSERT_TRUE(std::isfinite(m->probUp(i)) && std::isfinite(m->probDown(i))) << c.what << " " << i;
      for (int j = 1; j <= NN; ++j) {
        ASSERT_TRUE(std::isfinite(m->upMatrix(i, j))) << c.what << " " << i << "," << j;
        ASSERT_TRUE(std::isfinite(m->downMatrix(i, j))) << c.what << " " << i << "," << j;
      }
    }
  }

  // Coefficients outside the band whose rows stay finite are passed on as they are.
  auto moderate = BuiltChain([](ModelState& s) { s.c(1) = -3; });
  for (int k = 1; k <= NN; ++k) EXPECT_FALSE(IsIdentityRow(moderate->transMatrix, k)) << k;
}

}  // namespace
}  // namespace pricemaps
