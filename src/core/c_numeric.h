// The C library's numbers stay in the "C" form whatever the user's regional settings are.
//
// A Qt program sets the C library's locale from the environment when its application object is
// made. On a desktop with a decimal comma, the C library's printf and strtod, and every library
// that writes or reads numbers through them (the summary workbook's writer among them), would then
// use the comma in files and query texts. What the user sees follows the regional settings through
// QLocale, never through the C library.
#pragma once

#include <clocale>

namespace bremlo {

// Sets the process's numeric locale back to "C". Call right after the Qt application object is made.
void useCNumbers();

// The calling thread's numbers in the "C" form for the scope's length, whatever the process's locale
// is: around a library that formats or reads numbers through the C library.
class CNumberScope {
  public:
    CNumberScope();
    ~CNumberScope();
    CNumberScope(const CNumberScope&) = delete;
    CNumberScope& operator=(const CNumberScope&) = delete;

  private:
    locale_t cLocale_;
    locale_t previous_;
};

}  // namespace bremlo
