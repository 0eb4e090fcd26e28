#pragma once
// Whether the tests run under AddressSanitizer, which runs the model's steps many times slower:
// the long cases then take fewer steps, enough still for what they check. GCC says so with
// __SANITIZE_ADDRESS__, clang with __has_feature(address_sanitizer).

namespace pricemaps::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

}  // namespace pricemaps::testing
