// The questions of the passage law, the stationary law and the order and homogeneity tests: each
// refusal of a table of bad questions with its kind and words, and the answers that depend on the
// questions' own rules (a level beyond the chance of arriving, the model's stationary law).
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/questions/passage_law_questions.h"
#include "support/built_model.h"

namespace pricemaps::analysis {
namespace {

using Kind = Refusal::Kind;

// The model's chain with cell 1 a trap (absorbing) and row 150 never left.
CellChain TrappedModelChain() {
  // Rows are numbered from 0, so cell 1 is row 0 and cell 150 is row 149. Each row is cleared
  // first to drop the model's own moves. The trap then gets a 1 on its diagonal and still sums to
  // 1, while row 149 stays all 0 and gives no next cell at all.
  CellChain chain = ModelCellChain(*testing::BuiltStartModel());
  chain.P.row(0).setZero();
  chain.P(0, 0) = 1;
  chain.P.row(149).setZero();
  return chain;
}

// Brings answers of different types down to one type, so that a single table can hold them; a
// question that was answered gives nullopt, which the loop over the table reports as a failure.
template <class T>
std::optional<Refusal> RefusalOf(const Answer<T>& answer) {
  if (answer) return std::nullopt;
  return answer.refusal();
}

// A series of `length` prices all in cell 58 of [0, 20].
SeriesCells ConstantCells(std::size_t length) {
  SeriesCells series(20);
  // With 200 cells on [0, 20] a cell is 0.1 wide, and 5.75 / 0.1 = 57.5 falls in the 58th. A
  // series of n prices has n - 1 transitions: 100 prices give the 99, and 13 the 12, that the
  // refusals quote.
  for (std::size_t k = 0; k < length; ++k) series.Price(5.75);
  return series;
}

TEST(PassageLawQuestions, EachRefusalHasItsKindAndWords) {
  const CellChain trapped = TrappedModelChain();
  CellChain twoTraps = trapped;
  // Row 149 is still all 0 in this copy, yet the expected words count only the two traps as
  // recurrent classes.
  twoTraps.P.row(199).setZero();
  twoTraps.P(199, 199) = 1;
  const PassageTargetArgument cell60{{5.95, "5.95"}, PassageRegion::Cell};
  SeriesCells outside(20);
  // 21 and -1 lie outside [0, 20]; the refusal names the first of them and counts both.
  for (double price : {3.0, 21.0, 4.0, -1.0}) outside.Price(price);
  const PassageTargetArgument above{{16, "16"}, PassageRegion::AtOrAbove};
  struct Case {
    const char* name;
    std::optional<Refusal> refusal;
    Kind kind;
    std::string text;
  } cases[] = {
      {"LawOutside", RefusalOf(PassageLawQuestion(trapped, 100, {{21, "21"}, PassageRegion::AtOrBelow})), Kind::Argument,
       "the price 21 must lie from 0 to KK (20)"},
      {"LawFromTheTrap", RefusalOf(PassageLawQuestion(trapped, 0, cell60)), Kind::NoAnswer,
       "from cell 1 the chain never reaches cell 60 (the cell of 5.95): its passage time is infinite"},
      {"LawPastARowNeverLeft", RefusalOf(PassageLawQuestion(trapped, 100, above)), Kind::NoAnswer,
       "from cell 101 the chain can step into cell 150 before it reaches cell 161 or above (the cell of 16 and "
       "those above it), rows never left (all 0): the chain says nothing of where it goes from there"},
      {"ByPastARowNeverLeft", RefusalOf(PassageByQuestion(trapped, 100, above, 10)), Kind::NoAnswer,
       "from cell 101 the chain can step into cell 150"},
      {"QuantileAtOne", RefusalOf(PassageQuantilesQuestion(trapped, 100, cell60, {{0.5, "0.5"}, {1, "1"}})),
       Kind::Argument, "each level of --quantiles must lie strictly between 0 and 1, not '1'"},
      {"StationaryOfTwoClasses", RefusalOf(StationaryQuestion(twoTraps)), Kind::NoAnswer,
       "the chain has 2 recurrent classes (cell 1; cell 200): each has a stationary law of its own"},
      {"AssessOnePart", RefusalOf(AssessQuestion(ConstantCells(100), {1, 0, 0})), Kind::Argument,
       "--parts 1: the series must be cut into 2 parts or more, and no more than its 99 transitions"},
      {"AssessShort", RefusalOf(AssessQuestion(ConstantCells(13), {4, 0, 0})), Kind::Series,
       "the series holds 12 transitions: the order test needs at least 21, the homogeneity test with 4 parts at "
       "least 20"},
      {"AssessConstant", RefusalOf(AssessQuestion(ConstantCells(1000), {4, 0, 0})), Kind::NoAnswer,
       "no cell of the series holds enough transitions for either test"},
      {"AssessOutside", RefusalOf(AssessQuestion(outside, {4, 0, 0})), Kind::Series,
       "the price 21 lies outside [0, KK] (KK = 20); 2 of the 4 prices do"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(c.refusal);
    EXPECT_EQ(c.refusal->kind, c.kind);
    // Only the beginning is compared, so a case may give just the first words of a long refusal.
    EXPECT_EQ(c.refusal->text.substr(0, c.text.size()), c.text);
  }
}

TEST(PassageLawQuestions, LevelsBeyondTheChanceOfArrivingAreNotReached) {
  CellChain trapped = TrappedModelChain();
  // Puts back every row, row 149 included, so that the trap set next is the chain's only change
  // from the model.
  trapped.P = ModelCellChain(*testing::BuiltStartModel()).P;
  trapped.P.row(0).setZero();
  trapped.P(0, 0) = 1;
  const PassageTargetArgument cell150{{14.95, "14.95"}, PassageRegion::Cell};
  const auto answer = PassageQuantilesQuestion(trapped, 100, cell150, {{0.01, "0.01"}, {0.999999, "0.999999"}});
  ASSERT_TRUE(answer) << answer.refusal().text;
  EXPECT_TRUE(answer->maybeNever);
  // A chance above 1e-6 of never arriving keeps the chance of arriving below 0.999999, so the
  // second level has no step count while 0.01 has one.
  EXPECT_GT(answer->never, 1e-6);
  EXPECT_TRUE(answer->steps[0]);
  EXPECT_FALSE(answer->steps[1]);
  const auto by = PassageByQuestion(trapped, 100, cell150, kMostAnalysedSteps);
  ASSERT_TRUE(by);
  // After that many steps nearly every path has either arrived or been trapped, so the two chances
  // together make up the whole.
  EXPECT_NEAR(by->cumulative + by->never, 1, 1e-12);
}

}  // namespace
}  // namespace pricemaps::analysis
