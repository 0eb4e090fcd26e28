#include "analysis/mixing_time.h"

#include "analysis/chain_arguments.h"
#include "analysis/chain_connectivity.h"
#include "model/work_cancelled.h"

namespace pricemaps::analysis {
namespace {

// The answer for a chain whose law from some start need not settle, or nothing to say against it.
bool Settles(const Eigen::MatrixXd& P, MixingTime& answer) {
  const ChainConnectivity connectivity = ConnectivityOf(P);
  if (!connectivity.irreducible) {
    answer.status = MixingTime::Status::Reducible;
    return false;
  }
  if (!connectivity.aperiodic) {
    answer.status = MixingTime::Status::Periodic;
    answer.period = connectivity.period;
    return false;
  }
  return true;
}

MixingTime FromStart(ChainPowers& powers, const Eigen::VectorXd& pi, int start, double eps,
                     std::uint64_t limit) {
  MixingTime answer;
  answer.start = start;
  Eigen::RowVectorXd law = Eigen::RowVectorXd::Zero(powers.States());
  law(start) = 1;
  double distance = TotalVariationDistance(law, pi);
  if (distance <= eps) {
    answer.distance = distance;
    return answer;
  }
  const double atLimit = TotalVariationDistance(LawAfterSteps(powers, law, limit), pi);
  if (atLimit > eps) {
    answer.status = MixingTime::Status::BeyondLimit;
    answer.steps = limit;
    answer.distance = atLimit;
    return answer;
  }
  // The largest n below the limit whose distance is above eps, bit by bit from the top: each
  // power of two is taken when the law after n plus it is still too far.
  std::uint64_t n = 0;
  for (int k = 63; k >= 0; --k) {
    StopIfCancelled();
    const std::uint64_t stride = std::uint64_t{1} << k;
    if (stride >= limit || n + stride >= limit) continue;
    const Eigen::RowVectorXd next = law * powers.PowerOfTwo(k);
    const Eigen::RowVectorXd further = next / next.sum();
    if (TotalVariationDistance(further, pi) > eps) {
      law = further;
      n += stride;
    }
  }
  answer.steps = n + 1;
  answer.distance = TotalVariationDistance(LawAfterSteps(powers, law, 1), pi);
  return answer;
}

}  // namespace

MixingTime MixingTimeFrom(const Eigen::MatrixXd& P, const Eigen::VectorXd& pi, int start, double eps,
                          std::uint64_t limit) {
  RequireSquareChain(P);
  RequireLaw(P, pi);
  RequireState(P, start, "the start");
  MixingTime answer;
  answer.start = start;
  if (!Settles(P, answer)) return answer;
  ChainPowers powers(P);
  return FromStart(powers, pi, start, eps, limit);
}

MixingTime WorstMixingTime(const Eigen::MatrixXd& P, const Eigen::VectorXd& pi, double eps,
                           std::uint64_t limit) {
  RequireSquareChain(P);
  RequireLaw(P, pi);
  MixingTime worst;
  if (!Settles(P, worst)) return worst;
  ChainPowers powers(P);
  for (int start = 0; start < P.rows(); ++start) {
    StopIfCancelled();
    const MixingTime from = FromStart(powers, pi, start, eps, limit);
    if (start == 0 || from.steps > worst.steps) worst = from;
    // One start beyond the limit makes the whole answer so; later starts can only tie with it.
    if (from.status == MixingTime::Status::BeyondLimit) return from;
  }
  return worst;
}

}  // namespace pricemaps::analysis
