#pragma once
// Makes a locale the one numbers are formatted in while it lives.

#include "platform/core/NumberLocale.h"

class NumberLocaleScope {
public:
    explicit NumberLocaleScope(const std::locale& locale)
        : previous_(platform::NumberLocale::current()) {
        platform::NumberLocale::set(locale);
    }
    ~NumberLocaleScope() { platform::NumberLocale::set(previous_); }
    NumberLocaleScope(const NumberLocaleScope&) = delete;
    NumberLocaleScope& operator=(const NumberLocaleScope&) = delete;

private:
    std::locale previous_;
};
