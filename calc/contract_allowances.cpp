/*
 * Picks a contractor's transport and mandate amounts from salary bands, and works out housing with
 * a lower limit and the end of service with an upper one. Both band tables go through one search,
 * and the text functions read the same rows that the statement quotes.
 */
#include "calc/contract_allowances.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <iterator>
#include <limits>

namespace nuvaro {

namespace {

constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// Transport counts 3500 in its middle band; the mandate's bands end below their limit.
constexpr ContractBand kTransportBands[] = {
    {2000, false, "300", "أقل من 2000 ريال"},
    {3500, true, "350", "من 2000 إلى 3500 ريال"},
    {kNoLimit, false, "400", "أكثر من 3500 ريال"},
};
// The words repeat the limits by hand, so a changed limit needs new words in its own row and the
// next.
constexpr ContractBand kMandateBands[] = {
    {2655, false, "113", "أقل من 2655 ريال"},
    {4530, false, "150", "من 2655 إلى أقل من 4530 ريال"},
    {7000, false, "300", "من 4530 إلى أقل من 7000 ريال"},
    {kNoLimit, false, "450", "7000 ريال فأكثر"},
};

// Bands must stand in ascending order, as the first match wins. A salary of 3500 gets transport
// 350 because that limit is included; 2655 is not below the first mandate limit and gets 150.
template <std::size_t N>
const ContractBand& BandOf(const ContractBand (&bands)[N], double salary) {
    // The search leaves out the last band, so finding nothing yields that band and never the end
    // of the array.
    return *std::find_if(std::begin(bands), std::end(bands) - 1, [salary](const ContractBand& b) {
        return salary < b.limit || (b.limitIncluded && salary == b.limit);
    });
}

}  // namespace

const ContractBand& ContractTransportBand(double salary) { return BandOf(kTransportBands, salary); }

const ContractBand& ContractMandateBand(double salary) { return BandOf(kMandateBands, salary); }

std::string_view ContractTransport(double salary) { return ContractTransportBand(salary).amount; }

std::string_view ContractMandate(double salary) { return ContractMandateBand(salary).amount; }

double ContractHousing(double salary) { return std::max(kHousingMonths * salary, kLeastHousing); }

std::optional<double> ContractEndOfService(double salary, ContractType contract,
                                           std::string_view yearsText) {
    if (yearsText.empty() || !std::all_of(yearsText.begin(), yearsText.end(),
                                          [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    double years = 0;
    if (std::from_chars(yearsText.data(), yearsText.data() + yearsText.size(), years).ec !=
        std::errc()) {
        // Without this, years would stay 0. The largest double, unlike infinity, keeps a zero
        // salary at 0 instead of NaN, and a positive result is still limited below.
        years = std::numeric_limits<double>::max();  // more digits than a double holds
    }
    return std::min(salary / EndOfServiceDivisor(contract) * years, kMostEndOfService);
}

std::string ContractLine(std::string_view prefix, std::string_view amountText) {
    std::string line(prefix);
    line += amountText;
    line += " ريال ";
    return line;
}

}  // namespace nuvaro
