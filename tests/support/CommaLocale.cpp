/*
 * Builds comma-decimal number formats two ways: as a facet laid over the classic locale in this
 * process, and as a locale directory that localedef writes to disk.
 */
#include "support/CommaLocale.h"

#include <cstdlib>
#include <fstream>

namespace {

class CommaDecimals : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3, not the digit: groups of three, so 1234567 prints as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

std::locale CommaLocale::inMemory() {
    return std::locale(std::locale::classic(), new CommaDecimals);
}

std::string CommaLocale::install(const std::filesystem::path& folder) {
    std::filesystem::path source = folder / "comma.src";
    // The temporary stream closes at the end of this statement, so localedef reads a complete
    // file.
    std::ofstream(source) << "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                             "LC_NUMERIC\ncopy \"de_DE\"\nEND LC_NUMERIC\n";
    // -c: the categories left out are no fault.
    std::string command = "localedef -c -i '" + source.string() + "' -f ANSI_X3.4-1968 '" +
                          (folder / name).string() + "' >/dev/null 2>&1";
    // The exit status is dropped; the LC_NUMERIC file decides success.
    std::system(command.c_str());
    if (!std::filesystem::exists(folder / name / "LC_NUMERIC"))
        return "localedef could not build a comma locale (are libc-bin and locales installed?)";
    return {};
}
