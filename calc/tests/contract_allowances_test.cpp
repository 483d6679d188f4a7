/*
 * Checks the contract allowances at the salaries and years where their result changes: band edges
 * for transport and mandate, the floor for housing, the cap for the end of service. The last test
 * joins an allowance into its result line.
 */
#include "calc/contract_allowances.h"

#include <gtest/gtest.h>

namespace nuvaro {
namespace {

// The two limits differ: 2000 already belongs to the band above it, while 3500 still belongs to
// the band it closes.
TEST(ContractTransportTest, Bands) {
    const struct {
        double salary;
        const char* amount;
    } cases[] = {{500, "300"},  {1999, "300"},  {2000, "350"}, {3500, "350"},
                 {3501, "400"}, {99999, "400"}, {0, "300"}};
    for (const auto& c : cases) EXPECT_EQ(ContractTransport(c.salary), c.amount) << c.salary;
}

// Here each limit opens the next band: 2655, 4530 and 7000 take the higher amount.
TEST(ContractMandateTest, Bands) {
    const struct {
        double salary;
        const char* amount;
    } cases[] = {{700, "113"},  {2654, "113"}, {2655, "150"}, {4529, "150"},
                 {4530, "300"}, {6999, "300"}, {7000, "450"}, {10000, "450"}};
    for (const auto& c : cases) EXPECT_EQ(ContractMandate(c.salary), c.amount) << c.salary;
}

// The floor gives way where three salaries pass 8000, between 2666 and 2667.
TEST(ContractHousingTest, HasAFloorAndNoCeiling) {
    EXPECT_EQ(ContractHousing(0), 8000);
    EXPECT_EQ(ContractHousing(2000), 8000);
    EXPECT_EQ(ContractHousing(3000), 9000);
    EXPECT_EQ(ContractHousing(1000000), 3000000);
}

// 301 ÷ 2 × 3 = 451.5 shows that the result is not rounded; 4000 ÷ 2 × 26 = 52000 is cut to 50000.
TEST(ContractEndOfServiceTest, RatesAndCap) {
    using enum ContractType;
    const struct {
        double salary;
        ContractType contract;
        std::string years;
        double amount;
    } cases[] = {
        {400, Official, "3", 300},
        {301, Personal, "3", 451.5},
        {401, Official, "3", 300.75},
        {2000, Personal, "50", 50000},  // exactly the cap
        {2000, Personal, "49", 49000},
        {4000, Personal, "26", 50000},  // one year past it
        {0, Official, "10", 0},
        {1000, Personal, std::string(400, '9'), 50000},  // more years than a double holds
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContractEndOfService(c.salary, c.contract, c.years), c.amount)
            << c.salary << " " << c.years;
    }
}

// Stricter than LeadingNumber, which would read 3 from " 3" and 3.5 from "3.5". Arabic-Indic
// digits are refused too, so they need WithAsciiDigits first.
TEST(ContractEndOfServiceTest, RefusesWhatIsNoWholeNumber) {
    for (const char* years : {"عدد سنوات الخدمة", "", "abc", "3.5", " 3", "-3", "١٢"}) {
        EXPECT_FALSE(ContractEndOfService(1000, ContractType::Personal, years)) << years;
    }
}

// The prefix brings its own blanks at both ends.
TEST(ContractLineTest, JoinsPrefixAmountAndCurrency) {
    EXPECT_EQ(ContractLine(kTransportPrefix, ContractTransport(2500)), " مبلغ بدل النقل 350 ريال ");
}

}  // namespace
}  // namespace nuvaro
