/*
 * Keeps C library numbers in "C" form, for the process or one thread's scope.
 */
#include "core/c_numeric.h"

#include <locale.h>

namespace bremlo {

void useCNumbers() {
    std::setlocale(LC_NUMERIC, "C");
}

CNumberScope::CNumberScope()
    : cLocale_(newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE))), previous_(nullptr) {
    if (cLocale_ != static_cast<locale_t>(nullptr)) previous_ = uselocale(cLocale_);
}

CNumberScope::~CNumberScope() {
    if (cLocale_ == static_cast<locale_t>(nullptr)) return;
    // The thread must leave cLocale_ before it is freed.
    uselocale(previous_);
    freelocale(cLocale_);
}

}  // namespace bremlo
