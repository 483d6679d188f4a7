// Arbitrary texts through the number and text helpers and the contract rules.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/contract_allowances.h"
#include "calc/numbers.h"
#include "calc/service_benefits.h"
#include "scale/cp1256.h"
#include "scale/scale_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const double leading = nuvaro::LeadingNumber(text);
    const std::string amount = nuvaro::AmountText(leading);
    // An amount written without an exponent reads back as itself to 15 significant digits.
    const bool plain = amount.find_first_of("Eain") == std::string::npos;  // no E+15, inf, nan
    if (plain && amount != nuvaro::AmountText(nuvaro::LeadingNumber(amount))) {
        std::abort();
    }
    // The digits of an Arabic keyboard become one byte each; nothing else changes, so a text
    // without them stays as it was and a second pass finds none.
    const std::string ascii = nuvaro::WithAsciiDigits(text);
    if (ascii.size() > text.size() || nuvaro::WithAsciiDigits(ascii) != ascii) std::abort();
    if (const auto key = nuvaro::KeyFieldValue(text); key && !std::isfinite(*key)) std::abort();
    nuvaro::DegreeValue(text);
    if (const auto single = nuvaro::SingleValueOf(text)) nuvaro::SevenDigitSearchValue(*single);

    // The Windows-1256 round trip gives back every byte.
    if (nuvaro::Utf8ToCp1256(nuvaro::Cp1256ToUtf8(text)) != text) std::abort();
    nuvaro::Utf8ToCp1256(text);

    nuvaro::ContractLine(nuvaro::kTransportPrefix, nuvaro::ContractTransport(leading));
    nuvaro::ContractMandate(leading);
    nuvaro::AmountText(nuvaro::ContractHousing(leading));
    const auto endOfService =
        nuvaro::ContractEndOfService(leading, nuvaro::ContractType::Personal, text);
    if (endOfService && *endOfService > 50000) std::abort();

    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        nuvaro::AmountText(raw);
        const int years = static_cast<int>(data[0] % 60);
        // What the calculators show is a number, never "inf" or "nan".
        for (const double result :
             {nuvaro::LiquidationAmount(raw, years), nuvaro::RetirementPension(raw, years),
              nuvaro::ContractHousing(raw)}) {
            const auto shown = nuvaro::FiniteAmountText(result);
            if (shown && shown->find_first_not_of("0123456789.-+E") != std::string::npos) {
                std::abort();
            }
            if (!shown && std::isfinite(result)) std::abort();
        }
        nuvaro::PensionSentence(nuvaro::AmountText(raw), text, text, text);
    }
    return 0;
}
