#include "scale/user_text.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "scale/cp1256.h"
#include "scale/system_calls.h"

namespace nuvaro {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::optional<std::string> AsciiOnly(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    }
    return std::string(text);
}

// The text a reader gets back: UTF-8 after its mark, else the system's code page.
std::string Decoded(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark)) return std::string(bytes.substr(kByteOrderMark.size()));
#ifdef _WIN32
    const int size = static_cast<int>(bytes.size());
    std::wstring wide(
        static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), static_cast<int>(wide.size()));
    const int wideSize = static_cast<int>(wide.size());
    std::string utf8(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize,
                                                             nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, utf8.data(),
                        static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
#else
    return std::string(bytes);
#endif
}

TEST(UserTextTest, KeepsTheCodePageWhereItHoldsTheWholeText) {
    EXPECT_EQ(UserTextFileBytes("معلم\r\n", Utf8ToCp1256), "\xE3\xDA\xE1\xE3\r\n");
    EXPECT_EQ(UserTextFileBytes("", AsciiOnly), "");
    EXPECT_EQ(UserTextFileBytes("awa\t1\r\n", AsciiOnly), "awa\t1\r\n");
}

TEST(UserTextTest, WritesMarkedUtf8WhereTheCodePageLacksOneCharacter) {
    // One character the code page lacks is enough: the whole text goes as UTF-8.
    const struct {
        std::string_view text;
        CodePageEncoder codePage;
    } cases[] = {
        {"الدرجة ١٢", Utf8ToCp1256},  // Arabic-Indic digits
        {"معلم", AsciiOnly},
        {"degree 1 \xE2\x80\x94 €", AsciiOnly},
    };
    for (const auto& [text, codePage] : cases) {
        const std::string bytes = UserTextFileBytes(text, codePage);
        EXPECT_EQ(bytes, std::string(kByteOrderMark) + std::string(text)) << text;
        EXPECT_EQ(bytes.find('?'), std::string::npos) << text;
    }
}

TEST(UserTextTest, TheSystemsBytesReadBackAsTheExactText) {
    for (const std::string_view text : {"معلمي المستوى الأول\r\n", "café — 5 €", "الدرجة ١٢٣",
                                        "(((((((  سلم  ))))))))\t\r\n", "plain"}) {
        EXPECT_EQ(Decoded(UserTextFileBytes(text)), text) << text;
    }
#ifdef _WIN32
    // Windows set to Arabic writes its own code page; an English or French one, whose code
    // page has no Arabic letter, writes the Arabic export as UTF-8.
    const std::string arabic = "معلمي المستوى الأول";
    if (GetACP() == 1256) {
        EXPECT_EQ(EncodeInSystemCodePage(arabic), Utf8ToCp1256(arabic));
    } else if (GetACP() == 1252) {
        EXPECT_EQ(EncodeInSystemCodePage(arabic), std::nullopt);
        EXPECT_EQ(EncodeInSystemCodePage("café 5 €"), "caf\xE9 5 \x80");
        EXPECT_EQ(UserTextFileBytes(arabic), std::string(kByteOrderMark) + arabic);
    }
#else
    EXPECT_EQ(EncodeInSystemCodePage("معلم"), "معلم");  // UTF-8 holds every character
#endif
    EXPECT_EQ(EncodeInSystemCodePage("\xD9"), std::nullopt);  // not UTF-8
}

}  // namespace
}  // namespace nuvaro
