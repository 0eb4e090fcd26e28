#include "model/random_source.h"

#include <gtest/gtest.h>

#include <string>

namespace pricemaps {
namespace {

TEST(RandomSourceState, ASourceMadeFromItsTextContinuesItsSequence) {
  RandomSource source(42);
  for (int k = 0; k < 500; ++k) source.Next();  // a position inside the engine's block of 312 words
  const std::optional<RandomSource> copy = RandomSource::FromStateText(source.StateText());
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(*copy, source);
  RandomSource continued = *copy;
  for (int k = 0; k < 1000; ++k) ASSERT_EQ(continued.Next(), source.Next());
}

TEST(RandomSourceState, TextThatIsNoPositionIsRefused) {
  const std::string whole = RandomSource(7).StateText();
  const std::string cases[] = {
      "",
      "1 2 3",                           // too few words
      whole + " 5",                      // a word too many
      whole.substr(0, whole.size() - 1) + "x",
      "-" + whole,                       // a sign
      "99999999999999999999999 " + whole.substr(whole.find(' ') + 1),  // a word beyond 64 bits
      whole + "\n",
  };
  for (const std::string& text : cases) {
    EXPECT_FALSE(RandomSource::FromStateText(text).has_value()) << text.substr(0, 40);
  }
}

}  // namespace
}  // namespace pricemaps
