#include "scale/cp1256.h"

#include <gtest/gtest.h>

namespace nuvaro {
namespace {

TEST(Cp1256Test, EveryByteComesBackUnchanged) {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
    const std::string utf8 = Cp1256ToUtf8(bytes);
    EXPECT_EQ(Utf8ToCp1256(utf8), bytes);
}

TEST(Cp1256Test, ConvertsArabicLetters) {
    EXPECT_EQ(Cp1256ToUtf8("\xE3\xDA\xE1\xE3"), "معلم");
    EXPECT_EQ(Utf8ToCp1256("معلم"), "\xE3\xDA\xE1\xE3");
}

TEST(Cp1256Test, RefusesWhatTheCodePageCannotHold) {
    EXPECT_EQ(Utf8ToCp1256("١٢٣"), std::nullopt);  // Arabic-Indic digits
    EXPECT_EQ(Utf8ToCp1256("€5"),
              "\x80"
              "5");
    EXPECT_EQ(Utf8ToCp1256("\xFF"), std::nullopt);  // not UTF-8
    // Text that is no UTF-8 in any of its ways: a sequence cut short, a byte that goes on
    // nothing, a letter written too long, a surrogate, and beyond the last character.
    for (const char* broken : {"\xD9", "a\xD9", "\x85", "\xC1\x81", "\xE0\x81\x81", "\xED\xA0\x80",
                               "\xF4\x90\x80\x80"}) {
        EXPECT_EQ(Utf8ToCp1256(broken), std::nullopt) << broken;
    }
    EXPECT_EQ(Utf8ToCp1256("\xF0\x9F\x98\x80"), std::nullopt);  // a face, UTF-8 but not here
}

}  // namespace
}  // namespace nuvaro
