#pragma once
// The validated edition: one compile-time switch, off in every program of this suite. Code that depends on it
// takes the flag as a parameter, so tests cover both branches.

namespace tz8 {

inline constexpr bool IsValidatedBuild = false;

}  // namespace tz8
