/*
 * Keeps for each thread a pointer to the token in force there, null standing for the process's
 * token, which scopes replace and later put back.
 */
#include "model/cancellation.h"

#include <type_traits>

namespace pricemaps {
namespace {

constinit thread_local const CancellationToken* currentToken = nullptr;
// Constant-initialised and trivially destructible: no order of initialisation or destruction.
constinit CancellationToken processToken(nullptr);

}  // namespace

static_assert(std::is_trivially_destructible_v<CancellationToken>);

CancellationToken::CancellationToken() : parent_(&ProcessCancellation()) {}

CancellationToken& ProcessCancellation() { return processToken; }

const CancellationToken& CurrentCancellation() {
  return currentToken != nullptr ? *currentToken : ProcessCancellation();
}

// The token is kept by address, so it must outlive the scope; nested scopes must end in reverse
// order.
CancellationScope::CancellationScope(const CancellationToken& token) : outer_(currentToken) {
  currentToken = &token;
}

CancellationScope::~CancellationScope() { currentToken = outer_; }

}  // namespace pricemaps
