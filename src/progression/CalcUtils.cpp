#include "progression/CalcUtils.h"

#include "platform/core/NumberLocale.h"

#include <cmath>
#include <cstdint>
#include <locale>

namespace game {

namespace {

std::string suffixOf(int k) {
    auto unit = CalcUtils::units.find(k);
    if (unit != CalcUtils::units.end())
        return unit->second;
    int m = k - static_cast<int>(CalcUtils::units.size());
    return {static_cast<char>(CalcUtils::charA + m / 26),
            static_cast<char>(CalcUtils::charA + m % 26)};
}

// `hundredths` / 100 in the pattern "0.##": at least one integer digit, at most two decimals,
// no trailing zeros and no bare separator.
std::string hundredthsText(int64_t hundredths) {
    std::string text = std::to_string(hundredths / 100);
    int64_t fraction = hundredths % 100;
    if (fraction == 0)
        return text;
    text += std::use_facet<std::numpunct<char>>(platform::NumberLocale::current()).decimal_point();
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0)
        text += static_cast<char>('0' + fraction % 10);
    return text;
}

} // namespace

const std::map<int, std::string> CalcUtils::units = {
    {0, ""}, {1, "K"}, {2, "M"}, {3, "B"}, {4, "T"}};

std::string CalcUtils::FormatNumber(double value) {
    if (!std::isfinite(value) || value < 1.0)
        return "0";
    auto k = static_cast<int>(std::log(value) / std::log(1000.0));
    double p = std::pow(1000.0, k);
    double q = std::floor(value / p * 100.0) / 100.0;
    // q is the double nearest a whole number of hundredths below 1000.
    return hundredthsText(std::llround(q * 100.0)) + suffixOf(k);
}

} // namespace game
