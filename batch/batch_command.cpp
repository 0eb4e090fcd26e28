#include "batch/batch_command.h"

#include <ostream>

namespace pricemaps::batch {

int RunBatch(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
  err << "pricemaps-batch: not built yet\n";
  return kExitUsageError;
}

}  // namespace pricemaps::batch
