#include "calc/contract_allowances.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace nuvaro {

std::string_view ContractTransport(double salary) {
    if (salary < 2000) return "300";
    if (salary <= 3500) return "350";
    return "400";
}

std::string_view ContractMandate(double salary) {
    if (salary < 2655) return "113";
    if (salary < 4530) return "150";
    if (salary < 7000) return "300";
    return "450";
}

double ContractHousing(double salary) { return std::max(3 * salary, 8000.0); }

std::optional<double> ContractEndOfService(double salary, ContractType contract,
                                           std::string_view yearsText) {
    if (yearsText.empty() || !std::all_of(yearsText.begin(), yearsText.end(),
                                          [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    double years = 0;
    if (std::from_chars(yearsText.data(), yearsText.data() + yearsText.size(), years).ec !=
        std::errc()) {
        years = std::numeric_limits<double>::max();  // more digits than a double holds
    }
    const double perYear = contract == ContractType::Personal ? salary / 2 : salary / 4;
    return std::min(perYear * years, 50000.0);
}

std::string ContractLine(std::string_view prefix, std::string_view amountText) {
    std::string line(prefix);
    line += amountText;
    line += " ريال ";
    return line;
}

}  // namespace nuvaro
