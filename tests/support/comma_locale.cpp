/*
 * Switches the C library to the comma locale, and when setlocale returns null says how to install
 * it.
 */
#include "support/comma_locale.h"

#include <clocale>
#include <cstdio>

namespace bremlo::test {

bool useCommaLocale() {
    if (std::setlocale(LC_ALL, kCommaLocale)) return true;
    std::fputs(
        "The locale nb_NO.UTF-8 is missing: install the package locales and generate it "
        "(scripts/install-deps does both).\n",
        stderr);
    return false;
}

}  // namespace bremlo::test
