#pragma once
// Number formats whose decimal separator is a comma, made by the test so that it does not
// depend on the locales installed: one in memory, and one compiled with localedef into a folder
// that a process finds through LOCPATH.

#include <filesystem>
#include <locale>
#include <string>

class CommaLocale {
public:
    /// The classic locale with a comma as decimal separator (and a point between thousands).
    static std::locale inMemory();
    /// Compiles a locale named "comma" (numbers as de_DE writes them) into `folder`; returns
    /// an empty string when it succeeded, else what went wrong.
    static std::string install(const std::filesystem::path& folder);
    static constexpr const char* name = "comma";
};
