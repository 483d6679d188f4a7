#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nuvaro {

enum class ContractType { Personal, Official };

inline constexpr std::string_view kTransportPrefix = " مبلغ بدل النقل ";
inline constexpr std::string_view kMandatePrefix = " مبلغ الانتداب ";
inline constexpr std::string_view kHousingPrefix = " مبلغ بدل السكن ";
inline constexpr std::string_view kEndOfServicePrefix = " استحقاق نهاية الخدمة ";

/// @brief The years of service the contractors' years list offers.
inline constexpr int kFirstContractYear = 3;
inline constexpr int kLastContractYear = 50;

/// @brief A band of monthly salaries and the amount it gives: salaries below `limit`, and the
/// limit itself where `limitIncluded`.
struct ContractBand {
    double limit;
    bool limitIncluded;
    std::string_view amount;
    std::string_view words;  // the salaries it holds, as a statement names them
};

/// @brief The bands of transport and mandate that hold a salary.
const ContractBand& ContractTransportBand(double salary);
const ContractBand& ContractMandateBand(double salary);

inline constexpr double kHousingMonths = 3;
inline constexpr double kLeastHousing = 8000;
inline constexpr double kMostEndOfService = 50000;

/// @brief The end of service gives a year salary ÷ 2 on a personal contract, ÷ 4 on an
/// official one.
constexpr double EndOfServiceDivisor(ContractType contract) {
    return contract == ContractType::Personal ? 2 : 4;
}

/// @brief The transport allowance of a monthly salary: "300", "350" or "400".
std::string_view ContractTransport(double salary);

/// @brief The mandate per-diem of a monthly salary: "113", "150", "300" or "450".
std::string_view ContractMandate(double salary);

/// @brief Three monthly salaries, and never less than 8000.
double ContractHousing(double salary);

/// @brief Half the salary a year on a personal contract, a quarter on an official one, times
/// the years, at most 50000. None (a refusal) when the years text is not a whole number in
/// decimal digits, the list's prompt included.
std::optional<double> ContractEndOfService(double salary, ContractType contract,
                                           std::string_view yearsText);

/// @brief A result line: prefix, amount text and " ريال ".
std::string ContractLine(std::string_view prefix, std::string_view amountText);

}  // namespace nuvaro
