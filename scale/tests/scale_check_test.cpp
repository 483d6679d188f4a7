#include "scale/scale_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "tests/support/scale_fixture.h"

namespace nuvaro {
namespace {

using testing::RecordLines;
using testing::TempFolder;
using testing::WriteBytes;

// The warnings of one kind, in the order the check gave them.
template <typename Kind>
std::vector<std::pair<std::size_t, Kind>> WarningsOf(const CheckReport& report) {
    std::vector<std::pair<std::size_t, Kind>> found;
    for (const Finding& warning : report.warnings) {
        if (const auto* what = std::get_if<Kind>(&warning.what))
            found.emplace_back(warning.line, *what);
    }
    return found;
}

class ScaleCheckTest : public ::testing::Test {
  protected:
    const std::filesystem::path& Folder() const { return m_folder.path(); }
    CheckReport Check(const std::string& bytes) {
        const auto file = ScaleFilePath(m_folder.path());
        WriteBytes(file, bytes);
        return CheckScaleFile(file);
    }

  private:
    TempFolder m_folder;
};

// Records of random keys, written in more than one way each, among them both zeros, the ends of
// the degrees' range and more levels than the first table holds: every repeat of a key is
// found, with the first line of its first record, as a plain map of the values finds it.
TEST_F(ScaleCheckTest, EveryRepeatedKeyIsFoundWithItsFirstRecord) {
    std::mt19937 random(26);
    const std::vector<std::pair<std::string, double>> codes{
        {"1", 1}, {"01", 1}, {"1.0", 1}, {"0", 0}, {"-0", 0}, {"0.0", 0}, {"2.5", 2.5}, {"7", 7}};
    std::string bytes;
    std::map<std::tuple<double, double, std::int16_t>, std::size_t> firstOfKey;
    std::vector<std::pair<std::size_t, std::size_t>> expected;  // line, earlier line
    for (std::size_t record = 0; record < 20000; ++record) {
        const auto& [jobText, job] = codes[random() % codes.size()];
        // Up to 200 levels, some of them many times over.
        const std::size_t levelCode = random() % 4 == 0 ? random() % 200 : random() % 3;
        const int anyDegree = random() % 8 == 0 ? (random() % 2 ? -32768 : 32767)
                                                : static_cast<int>(random() % 400) - 100;
        const auto degree = static_cast<std::int16_t>(anyDegree);
        const std::string degreeText = std::to_string(degree);
        const std::size_t line = 11 * record + 1;
        const auto [first, isNew] =
            firstOfKey.try_emplace({job, static_cast<double>(levelCode), degree}, line);
        if (!isNew) expected.emplace_back(line, first->second);
        bytes += RecordLines({jobText, std::to_string(levelCode), degreeText, "100", "T", "110",
                              "I", "10", "90", "M", "X"});
    }
    const auto found = WarningsOf<finding::DuplicateKey>(Check(bytes));
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].first, expected[i].first);
        EXPECT_EQ(found[i].second.earlierLine, expected[i].second) << "at line " << found[i].first;
    }
}

// Lone line ends among CR LF, more than a block of them, some where a block or a word ends:
// each kind is counted and its first line told, as a walk byte by byte tells them. A file of
// CR LF alone, some of them cut by the end of a block, has none.
TEST_F(ScaleCheckTest, LoneLineEndsAreCountedAcrossBlocks) {
    std::mt19937 random(11);
    const struct {
        std::size_t loneEvery;  // 0: none but `loneAt`
        std::size_t loneAt;     // where one lone LF is put; 0: nowhere
    } cases[] = {{0, 0}, {0, 1'500'000}, {3, 0}, {5000, 0}, {40000, 0}};
    for (const auto& c : cases) {
        std::string bytes;
        while (bytes.size() < 2'300'000) {
            const bool lone = c.loneEvery > 0 && random() % c.loneEvery == 0;
            bytes += std::string(random() % 7, '5');
            bytes += lone ? (random() % 2 ? "\n" : "\r") : "\r\n";
        }
        // A CR LF cut by the end of each block of 64 KiB and 256 KiB up to 2 MiB.
        for (std::size_t end = std::size_t{1} << 16; end < (std::size_t{2} << 20);
             end += std::size_t{1} << 16) {
            const std::size_t cr = bytes.find('\r', end - 40);
            if (cr < end) bytes.insert(cr, end - 1 - cr, '5');
        }
        if (c.loneAt > 0) bytes.replace(bytes.find("\r\n", c.loneAt), 2, "\n");
        // The lines make whole records; with lone ends about, a lone CR ends the file.
        std::size_t lines = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n' || (bytes[i] == '\r' && bytes[i + 1] != '\n')) ++lines;
        }
        for (; lines % kFieldCount != kFieldCount - 1; ++lines) bytes += "5\r\n";
        bytes += c.loneEvery > 0 ? "5\r" : "5\r\n";

        std::map<char, std::pair<std::size_t, std::size_t>> expected;  // count, first line
        std::size_t line = 1;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != '\r' && bytes[i] != '\n') continue;
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            } else if (expected[bytes[i]].first++ == 0) {
                expected[bytes[i]].second = line;
            }
            ++line;
        }
        std::map<char, std::pair<std::size_t, std::size_t>> counted;
        for (const auto& [first, what] : WarningsOf<finding::LoneLineEnds>(Check(bytes))) {
            counted[what.lineEnd] = {what.count, first};
        }
        EXPECT_EQ(counted, expected)
            << "a lone line end in every " << c.loneEvery << ", and at " << c.loneAt;
        if (c.loneEvery == 0) {
            EXPECT_EQ(expected.size(), c.loneAt > 0 ? 1U : 0U);
        }
    }
}

// A record of the first level with its base, transport, total, retirement and net.
std::string Amounts(const std::string& degree, double base, const std::string& transport,
                    double total, double retirement, double net) {
    const auto text = [](double amount) {
        std::string written = std::to_string(amount);
        written.erase(written.find_last_not_of('0') + 1);
        if (written.back() == '.') written.pop_back();
        return written;
    };
    return RecordLines({"1", "1", degree, text(base), transport, text(total), "I", text(retirement),
                        text(net), "M", "X"});
}

// Records whose amounts keep both rules (total = base + transport, net = total - retirement),
// degrees 1 to `count`, and then one that is `apart` off in its total or net.
TEST_F(ScaleCheckTest, AmountsMoreThanARiyalApartAreWarnedOf) {
    const struct {
        const char* what;
        std::size_t keeping;  // records that keep the rules before the last
        double totalApart;
        double netApart;
        const char* transport;  // of the last record
        std::size_t totalWarnings;
        std::size_t netWarnings;
    } cases[] = {
        {"all agree", 9, 0, 0, "50", 0, 0},
        {"a riyal apart is rounding", 9, 1, 0, "50", 0, 0},
        {"a riyal less too", 9, -1, 0, "50", 0, 0},
        {"a riyal and a half apart", 9, 1.5, 0, "50", 1, 1},
        {"a riyal and a half less", 9, -1.5, 0, "50", 1, 1},
        {"the net a riyal apart", 9, 0, 1, "50", 0, 0},
        {"the net a riyal and a half apart", 9, 0, 1.5, "50", 0, 1},
        {"nine in ten keep the rule", 9, 100, 0, "50", 1, 1},
        {"eight in nine do not make the rule", 8, 100, 0, "50", 0, 1},
        {"a transport that is no number is no case of the rule", 9, 100, 0, "T", 0, 1},
    };
    for (const auto& c : cases) {
        std::string bytes;
        for (std::size_t degree = 1; degree <= c.keeping; ++degree) {
            const double base = 1000 + 100 * static_cast<double>(degree);
            bytes += Amounts(std::to_string(degree), base, "50", base + 50, 10, base + 40);
        }
        const double base = 9000;
        const double total = base + 50 + c.totalApart;
        bytes += Amounts(std::to_string(c.keeping + 1), base, c.transport, total, 10,
                         base + 40 + c.netApart);
        const CheckReport report = Check(bytes);
        const std::size_t last = 11 * c.keeping + 1;
        const auto totals = WarningsOf<finding::TotalMismatch>(report);
        ASSERT_EQ(totals.size(), c.totalWarnings) << c.what;
        if (!totals.empty()) {
            EXPECT_EQ(totals.front().first, last + 5) << c.what;
        }
        const auto nets = WarningsOf<finding::NetMismatch>(report);
        ASSERT_EQ(nets.size(), c.netWarnings) << c.what;
        if (!nets.empty()) {
            EXPECT_EQ(nets.front().first, last + 8) << c.what;
        }
    }
    // A level whose totals are the base alone keeps a rule of its own, and makes no other
    // level's records wrong.
    std::string bytes;
    for (int degree = 1; degree <= 10; ++degree) {
        bytes += Amounts(std::to_string(degree), 100.0 * degree, "50", 100.0 * degree + 50, 0,
                         100.0 * degree + 50);
        bytes += RecordLines(
            {"1", "2", std::to_string(degree), "100", "50", "100", "I", "0", "100", "M", "X"});
    }
    EXPECT_TRUE(WarningsOf<finding::TotalMismatch>(Check(bytes)).empty());
    EXPECT_EQ(FindingText(finding::TotalMismatch{}, Language::English),
              "the total is not the base salary plus the transport allowance, as it is in most "
              "records of its level");
}

// The degrees of a level, in file order: the gaps found, each at the degree line of the record
// after it, with the first and last degree missing.
TEST_F(ScaleCheckTest, DegreesMissingInsideALevelAreWarnedOf) {
    using Gap = std::pair<int, int>;
    const struct {
        std::vector<int> degrees;
        std::vector<Gap> gaps;
        std::vector<std::size_t> lines;
    } cases[] = {
        {{1, 2, 3}, {}, {}},        {{3, 1, 2}, {}, {}},
        {{1, 1, 2}, {}, {}},        {{1, 2, 4}, {{3, 3}}, {25}},
        {{4, 1, 2}, {{3, 3}}, {3}}, {{1, 5}, {{2, 4}}, {14}},
        {{-1, 1}, {{0, 0}}, {14}},  {{15, 17}, {{16, 16}}, {14}},
        {{14, 15, 16, 17}, {}, {}}, {{1, 3, 6}, {{2, 2}, {4, 5}}, {14, 25}},
        {{32767, 32766}, {}, {}},   {{-32768, 32767}, {{-32767, 32766}}, {14}},
    };
    for (const auto& c : cases) {
        std::string bytes;
        for (const int degree : c.degrees) {
            bytes += RecordLines(
                {"1", "1", std::to_string(degree), "100", "T", "G", "I", "R", "90", "M", "X"});
        }
        // Another level's degrees fill no gap.
        bytes += RecordLines({"1", "2", "2", "100", "T", "G", "I", "R", "90", "M", "X"});
        const auto found = WarningsOf<finding::DegreeGap>(Check(bytes));
        ASSERT_EQ(found.size(), c.gaps.size()) << c.degrees.front();
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(Gap(found[i].second.first, found[i].second.last), c.gaps[i]);
            EXPECT_EQ(found[i].first, c.lines[i]);
        }
    }
    EXPECT_EQ(FindingText(finding::DegreeGap{5, 5}, Language::English),
              "degree 5 is missing between 4 and 6");
    EXPECT_EQ(FindingText(finding::DegreeGap{5, 7}, Language::Arabic),
              "الدرجات من 5 إلى 7 ليست في المستوى بين 4 و8");
}

// A writer that changed one degree hears what the whole check says of that degree's records:
// a total against its level's rule, a net, a formula, a repeat, a gap before it, a level no
// pick reaches; nothing of the other records.
TEST_F(ScaleCheckTest, TheCheckOfADegreeIsTheWholeChecksOfItsRecords) {
    struct Key {
        int job;
        int level;
        int degree;
    };
    std::vector<Key> keys;
    std::string bytes;
    const auto add = [&](Key key, const std::string& transport, int totalApart, int netApart) {
        const int base = 1000 + 10 * key.degree;
        keys.push_back(key);
        bytes += RecordLines({std::to_string(key.job), std::to_string(key.level),
                              std::to_string(key.degree), std::to_string(base), transport,
                              std::to_string(base + 50 + totalApart), "I", "10",
                              std::to_string(base + 40 + totalApart + netApart), "M", "X"});
    };
    for (int degree = 1; degree <= 12; ++degree) {
        if (degree == 6) continue;  // the gap
        add({1, 1, degree}, degree == 5 ? "=1" : "50", degree == 2 ? 30 : 0, degree == 4 ? 5 : 0);
        if (degree == 3) add({1, 1, degree}, "50", 0, 0);
    }
    add({1, 7, 1}, "50", 0, 0);  // a level the teacher does not have
    add({2, 1, 1}, "50", 0, 3);
    const auto file = ScaleFilePath(Folder());
    WriteBytes(file, bytes);
    const CheckReport whole = CheckScaleFile(file);
    const auto words = [](const std::vector<Finding>& findings) {
        std::vector<std::pair<std::size_t, std::string>> said;
        said.reserve(findings.size());
        for (const Finding& f : findings) {
            said.emplace_back(f.line, FindingText(f.what, Language::English));
        }
        std::sort(said.begin(), said.end());
        return said;
    };
    std::size_t told = 0;
    for (const Key& key : keys) {
        std::vector<Finding> expected;
        for (const Finding& warning : whole.warnings) {
            const Key& of = keys[(warning.line - 1) / kFieldCount];
            if (of.job == key.job && of.level == key.level && of.degree == key.degree) {
                expected.push_back(warning);
            }
        }
        const auto found = CheckDegree(file, static_cast<std::int16_t>(key.job),
                                       static_cast<std::int16_t>(key.level),
                                       static_cast<std::int16_t>(key.degree));
        EXPECT_EQ(words(found), words(expected))
            << key.job << " " << key.level << " " << key.degree;
        told += found.size();
    }
    // A total, a net, a formula, a repeat, a gap, a level and a net of another job; the repeated
    // degree's warnings are told for each of its two keys.
    EXPECT_EQ(whole.warnings.size(), 7U) << ::testing::PrintToString(words(whole.warnings));
    EXPECT_EQ(told, 8U);
}

}  // namespace
}  // namespace nuvaro
