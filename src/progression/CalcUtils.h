#pragma once
// The one number formatter of the interface: shortens large values to at most two decimals
// and a unit suffix (K, M, B, T, then aa, ab, ... without end).

#include <map>
#include <string>

namespace game {

class CalcUtils {
public:
    /// Base of the two-letter suffixes: the letter a.
    static constexpr int charA = 97;
    /// Named suffixes by power of 1000.
    static const std::map<int, std::string> units;

    /// `value` scaled down by the largest power of 1000 not above it, cut (not rounded) to
    /// hundredths, with trailing zeros dropped and the unit appended: 1150 gives "1.14K",
    /// 1500 "1.5K", 10^15 "1aa". Below 1 (and for values that are not finite) it gives "0".
    /// The decimal separator is that of platform::NumberLocale.
    static std::string FormatNumber(double value);
};

} // namespace game
