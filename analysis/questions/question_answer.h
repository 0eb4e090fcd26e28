#pragma once
// What a question of the analysis gives back: its answer, or a refusal that holds the words of
// why not (analysis/question_refusals.h) and, when a price of the series is to blame, where that
// price stands in the series. The batch tool turns that place into the line of its file, the
// Python module into the row of its array, so that both tell the same refusal in their own terms.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace pricemaps::analysis {

struct Refusal {
  enum class Kind {
    Series,    // the price series cannot be used: the batch tool names its file, a usage error
    Argument,  // a value the caller gave (a price, bounds, eps) has no sense for this chain
    NoAnswer,  // the chain leaves a well-asked question without an answer
  };
  Kind kind = Kind::Argument;
  std::string text;
  std::optional<std::size_t> price;  // Series: the place (from 0) of the price to blame, if one is
};

template <class T>
class Answer {
 public:
  Answer(T value) : held_(std::move(value)) {}  // NOLINT: an answer reads as its value
  Answer(Refusal refusal) : held_(std::move(refusal)) {}  // NOLINT: and so does a refusal

  explicit operator bool() const { return std::holds_alternative<T>(held_); }
  const T& operator*() const { return std::get<T>(held_); }
  const T* operator->() const { return &std::get<T>(held_); }
  const Refusal& refusal() const { return std::get<Refusal>(held_); }

 private:
  std::variant<T, Refusal> held_;
};

inline Refusal SeriesRefusal(std::string text, std::optional<std::size_t> price = std::nullopt) {
  return {Refusal::Kind::Series, std::move(text), price};
}
inline Refusal ArgumentRefusal(std::string text) { return {Refusal::Kind::Argument, std::move(text), std::nullopt}; }
inline Refusal NoAnswerRefusal(std::string text) { return {Refusal::Kind::NoAnswer, std::move(text), std::nullopt}; }

}  // namespace pricemaps::analysis
