/*
 * Splits the states of a square matrix into strongly connected components by depth-first search
 * over the positive entries, then judges each component. StructureOf checks the shape, sets aside
 * the states of all-zero rows and numbers the other components as classes. A second pass finds
 * whether each class can be left and its period; it has to wait until classOf is complete, since
 * it compares the class numbers at both ends of a move. The absorbing flags come from the rows
 * alone.
 */
#include "analysis/chain_classes.h"

#include <algorithm>
#include <numeric>

#include "analysis/chain_arguments.h"

namespace pricemaps::analysis {
namespace {

// Tarjan's strongly connected components of the graph i -> j where P(i, j) > 0.
class Components {
 public:
  // The whole search runs in the constructor, after which `found` is complete. P is held by
  // reference and must outlive the object. An index of -1 marks a state not yet visited.
  explicit Components(const Eigen::MatrixXd& P) : P_(P), n_(static_cast<int>(P.rows())) {
    index_.assign(static_cast<std::size_t>(n_), -1);
    low_.assign(static_cast<std::size_t>(n_), 0);
    onStack_.assign(static_cast<std::size_t>(n_), false);
    for (int i = 0; i < n_; ++i) {
      if (index_[static_cast<std::size_t>(i)] < 0) Visit(i);
    }
  }
  std::vector<std::vector<int>> found;

 private:
  // Recurses once for each newly met state, so a long path nests up to n calls deep. With moves
  // 0->1, 1->0, 1->2 and 2->2, state 2 closes first as {2}, then {0, 1} closes at state 0.
  void Visit(int i) {
    const std::size_t u = static_cast<std::size_t>(i);
    index_[u] = low_[u] = counter_++;
    stack_.push_back(i);
    onStack_[u] = true;
    for (int j = 0; j < n_; ++j) {
      if (!(P_(i, j) > 0)) continue;
      const std::size_t v = static_cast<std::size_t>(j);
      if (index_[v] < 0) {
        Visit(j);
        low_[u] = std::min(low_[u], low_[v]);
      } else if (onStack_[v]) {
        // Only states still on the stack may lower low: one already popped belongs to a finished
        // component, and counting it would merge two components joined one way only.
        low_[u] = std::min(low_[u], index_[v]);
      }
    }
    // A lower low means an earlier state of the same component is still open, so i stays on the
    // stack for that state to collect.
    if (low_[u] != index_[u]) return;
    std::vector<int> component;
    int j = -1;
    do {
      j = stack_.back();
      stack_.pop_back();
      onStack_[static_cast<std::size_t>(j)] = false;
      component.push_back(j);
    } while (j != i);
    std::sort(component.begin(), component.end());
    found.push_back(std::move(component));
  }

  const Eigen::MatrixXd& P_;
  int n_;
  int counter_ = 0;
  std::vector<int> index_, low_, stack_;
  std::vector<bool> onStack_;
};

bool ZeroRow(const Eigen::MatrixXd& P, int i) { return (P.row(i).array() == 0).all(); }
bool ZeroColumn(const Eigen::MatrixXd& P, int j) { return (P.col(j).array() == 0).all(); }

// The period: breadth-first levels from the class's first state along the moves inside the class;
// every move i -> j inside it closes cycles whose lengths the gcd of level(i) + 1 - level(j) divides.
int PeriodOf(const Eigen::MatrixXd& P, const std::vector<int>& states) {
  // Indexed by state number in the whole chain, not by position in the class.
  std::vector<int> level(static_cast<std::size_t>(P.rows()), -1);
  std::vector<int> queue{states.front()};
  level[static_cast<std::size_t>(states.front())] = 0;
  int period = 0;
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const int i = queue[next];
    for (int j : states) {
      if (!(P(i, j) > 0)) continue;
      if (level[static_cast<std::size_t>(j)] < 0) {
        level[static_cast<std::size_t>(j)] = level[static_cast<std::size_t>(i)] + 1;
        queue.push_back(j);
      }
      // gcd(0, x) is x, so the moves that set a level add nothing. In the cycle 0->1->2->0 only
      // 2->0 counts, giving 2 + 1 - 0 = 3; a further move 1->0 gives 2 and brings the period to 1.
      period = std::gcd(period, level[static_cast<std::size_t>(i)] + 1 - level[static_cast<std::size_t>(j)]);
    }
  }
  return period;
}

}  // namespace

ChainStructure StructureOf(const Eigen::MatrixXd& P) {
  RequireSquareChain(P);
  const int n = static_cast<int>(P.rows());
  ChainStructure result;
  result.classOf.assign(static_cast<std::size_t>(n), -1);
  result.role.assign(static_cast<std::size_t>(n), StateRole::InClass);
  result.absorbing.assign(static_cast<std::size_t>(n), false);

  std::vector<std::vector<int>> components = Components(P).found;
  // Components arrive in the order the search closes them, and this sort fixes the class numbers.
  std::sort(components.begin(), components.end());  // by their lowest state
  for (std::vector<int>& states : components) {
    if (states.size() == 1 && ZeroRow(P, states.front())) {
      const int i = states.front();
      // The state's own entry is 0 here, so a nonzero column has to come from another state.
      result.role[static_cast<std::size_t>(i)] = ZeroColumn(P, i) ? StateRole::Unvisited : StateRole::NeverLeft;
      continue;
    }
    const int id = static_cast<int>(result.classes.size());
    for (int i : states) result.classOf[static_cast<std::size_t>(i)] = id;
    result.classes.push_back(ChainClass{std::move(states), false, 0});
  }
  for (std::size_t id = 0; id < result.classes.size(); ++id) {
    ChainClass& c = result.classes[id];
    c.recurrent = true;
    for (int i : c.states) {
      for (int j = 0; j < n; ++j) {
        // A state outside every class has classOf -1, which equals no id, so stepping into one
        // also makes the class transient.
        if (P(i, j) > 0 && result.classOf[static_cast<std::size_t>(j)] != static_cast<int>(id)) c.recurrent = false;
      }
    }
    c.period = PeriodOf(P, c.states);
  }
  for (int i = 0; i < n; ++i) {
    // An all-zero row fails at once, so a state never left is not absorbing.
    bool onlyItself = P(i, i) > 0;
    for (int j = 0; j < n && onlyItself; ++j) {
      if (j != i && P(i, j) > 0) onlyItself = false;
    }
    result.absorbing[static_cast<std::size_t>(i)] = onlyItself;
  }
  return result;
}

}  // namespace pricemaps::analysis
