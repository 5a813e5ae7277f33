/*
 * Holds one process-wide locale for number formatting and can build a candidate from the
 * environment, which takes effect only when passed to set().
 */
#include "platform/core/NumberLocale.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

// The name that setlocale(LC_NUMERIC, "") would take, without changing the C locale.
std::string numericLocaleName() {
    // An empty variable counts as unset: with LC_ALL="" and LANG="de_DE.UTF-8", LANG decides.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}

} // namespace

const std::locale& NumberLocale::current() {
    return stored();
}

void NumberLocale::set(const std::locale& locale) {
    stored() = locale;
}

std::locale NumberLocale::fromEnvironment() {
    try {
        // Throws std::runtime_error for an unknown name, hence the fallback to classic.
        return std::locale(std::locale::classic(), std::locale(numericLocaleName()),
                           std::locale::numeric);
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

std::locale& NumberLocale::stored() {
    static std::locale locale = std::locale::classic();
    return locale;
}

} // namespace platform
