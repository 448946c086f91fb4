// The Norwegian locale every test meets, in the C library and in the processes the tests start.
#pragma once

namespace bremlo::test {

// The locale of a Norwegian desktop; the test set-up generates it.
inline constexpr const char* kCommaLocale = "nb_NO.UTF-8";

// Sets the C library's whole locale to kCommaLocale, as a Qt program on that desktop has it before it
// sets its numbers back. Returns false, with the reason on standard error, when the machine lacks it:
// the tests then fail instead of passing on a locale they never met.
bool useCommaLocale();

}  // namespace bremlo::test
