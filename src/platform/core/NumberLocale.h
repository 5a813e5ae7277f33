#pragma once
// The locale whose decimal separator the interface formats numbers with: the user's numeric
// locale, which the executables take from the environment at start-up, or the classic one.
// Only formatting reads it; files and command lines are parsed in the classic locale whatever
// the user's is, since nothing changes the global C or C++ locale.

#include <locale>

namespace platform {

class NumberLocale {
public:
    /// The locale numbers are formatted in; the classic one until set().
    static const std::locale& current();
    static void set(const std::locale& locale);
    /// The classic locale with the numeric conventions of the locale the environment names for
    /// numbers (LC_ALL, else LC_NUMERIC, else LANG); the classic locale when it names none or
    /// one that is not installed.
    static std::locale fromEnvironment();

private:
    static std::locale& stored();
};

} // namespace platform
