#include "scale/scale_file.h"

#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <vector>

#include "scale/file_io.h"
#include "scale/line_ends.h"
#include "scale/system_calls.h"
#include "tests/support/scale_fixture.h"

namespace nuvaro {
namespace {

using testing::Record;
using testing::RecordLines;
using testing::TempFolder;
using testing::WriteBytes;

struct Scan {
    // What the scan handed over, kept: its lines live only during the call.
    struct Kept {
        double job;
        std::int16_t degree;
        std::size_t firstLine;
        std::array<std::string, kFieldCount> lines;
        ScaleRecord utf8;
    };
    std::vector<Kept> records;
    std::optional<ScanError> error;
};

Scan ScanBytes(const std::string& bytes) {
    TempFolder folder;
    WriteBytes(ScaleFilePath(folder.path()), bytes);
    Scan scan;
    scan.error = ScanScaleFile(ScaleFilePath(folder.path()), [&](const RawRecord& record) {
        Scan::Kept kept{record.job, record.degree, record.firstLine, {}, ToScaleRecord(record)};
        for (std::size_t i = 0; i < kFieldCount; ++i) kept.lines[i] = record.lines[i];
        scan.records.push_back(std::move(kept));
    });
    return scan;
}

TEST(KeyFieldValueTest, ReadsNumbersWithBlanksAndZeros) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"7", 7},
        {"07", 7},
        {" 7", 7},
        {"7 \t", 7},
        {"+7", 7},
        {"-7", -7},
        {"4250.5", 4250.5},
        {".5", 0.5},
        {"5.", 5},
        {".", std::nullopt},
        {"..5", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"7a", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e3", std::nullopt},
        {"- 7", std::nullopt},
        {"inf", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyFieldValue(c.text), c.value) << '"' << c.text << '"';
}

// Digits with a full stop anywhere among them, up to the longest a double holds exactly and past
// it: each reads as the nearest double to the decimal text.
TEST(KeyFieldValueTest, DecimalsReadAsTheNearestDouble) {
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const std::size_t digits = 1 + random() % 17;
        for (std::size_t d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
        text.insert(random() % (digits + 1), ".");
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected, std::chars_format::fixed);
        EXPECT_EQ(KeyFieldValue(text), expected) << text;
    }
}

TEST(DegreeValueTest, MustBeAWholeSixteenBitNumber) {
    EXPECT_EQ(DegreeValue("32767"), 32767);
    EXPECT_EQ(DegreeValue("-32768"), -32768);
    EXPECT_EQ(DegreeValue(" 05 "), 5);
    EXPECT_EQ(DegreeValue("32768"), std::nullopt);
    EXPECT_EQ(DegreeValue("2.5"), std::nullopt);
    EXPECT_EQ(DegreeValue("x"), std::nullopt);
}

TEST(ScanScaleFileTest, ReadsRecordsInFileOrderWhateverTheLineEnds) {
    const std::string crlf =
        Record("1", "1", "1", "100", "90") + Record("1", "1", "2", "110", "99");
    std::string loneCr = crlf;
    std::erase(loneCr, '\n');
    std::string noFinalEnd = crlf.substr(0, crlf.size() - 2);
    for (const auto& bytes : {crlf, loneCr, noFinalEnd}) {
        const Scan scan = ScanBytes(bytes);
        EXPECT_FALSE(scan.error);
        ASSERT_EQ(scan.records.size(), 2u);
        EXPECT_EQ(scan.records[0].degree, 1);
        EXPECT_EQ(scan.records[1].degree, 2);
        EXPECT_EQ(scan.records[1].lines[10], "X");
        EXPECT_EQ(scan.records[1].firstLine, 12u);
    }
}

TEST(ScanScaleFileTest, AnEmptyFileHoldsNoRecord) {
    const Scan scan = ScanBytes("");
    EXPECT_FALSE(scan.error);
    EXPECT_TRUE(scan.records.empty());
}

TEST(ScanScaleFileTest, KeepsTheExactTextOfEachLine) {
    const Scan scan =
        ScanBytes(RecordLines({" 01", "1 ", "007", "100", " \xE3 ", "", "", "", "90", "", "x"}));
    ASSERT_EQ(scan.records.size(), 1u);
    EXPECT_EQ(scan.records[0].job, 1);
    EXPECT_EQ(scan.records[0].degree, 7);
    const ScaleRecord& record = scan.records[0].utf8;
    EXPECT_EQ(record[Field::JobCode], " 01");
    EXPECT_EQ(record[Field::TransportAllowance], " م ");
    EXPECT_EQ(record[Field::GrossTotal], "");
}

TEST(ScanScaleFileTest, StopsAtAFaultNamingItsLine) {
    const std::string good = Record("1", "1", "1", "100", "90");
    const struct {
        std::string name;
        std::string bytes;
        ScanError error;
    } cases[] = {
        {"job",
         good + Record("x", "1", "1", "100", "90"),
         {.fault = ScanFault::NotANumber, .line = 12, .field = Field::JobCode}},
        {"level",
         good + Record("1", "", "1", "100", "90"),
         {.fault = ScanFault::NotANumber, .line = 13, .field = Field::LevelCode}},
        {"degree",
         good + Record("1", "1", "a", "100", "90"),
         {.fault = ScanFault::NotANumber, .line = 14, .field = Field::Degree}},
        {"base",
         good + Record("1", "1", "1", "1O0", "90"),
         {.fault = ScanFault::NotANumber, .line = 15, .field = Field::BaseSalary}},
        {"net",
         good + Record("1", "1", "1", "100", ""),
         {.fault = ScanFault::NotANumber, .line = 20, .field = Field::NetSalary}},
        {"big degree",
         good + Record("1", "1", "40000", "100", "90"),
         {.fault = ScanFault::DegreeOutOfRange, .line = 14, .field = Field::Degree}},
        {"short record",
         good + "1\r\n1\r\n3\r\n",
         {.fault = ScanFault::IncompleteRecord,
          .line = 12,
          .field = Field::BaseSalary,
          .linesRead = 3}},
        {"blank last line",
         good + "\r\n",
         {.fault = ScanFault::IncompleteRecord,
          .line = 12,
          .field = Field::LevelCode,
          .linesRead = 1}},
        {"binary",
         std::string("\0\x01\xFF", 3),
         {.fault = ScanFault::IncompleteRecord,
          .line = 1,
          .field = Field::LevelCode,
          .linesRead = 1}},
    };
    for (const auto& c : cases) {
        const Scan scan = ScanBytes(c.bytes);
        EXPECT_EQ(scan.error, c.error) << c.name;
    }
}

TEST(ScanScaleFileTest, TakesLongLinesAndLargeFiles) {
    const std::string longText(1 << 20, 'x');  // a line of 1 MB
    Scan scan = ScanBytes(RecordLines({"1", "1", "1", "100", longText, "", "", "", "90", "", ""}));
    EXPECT_FALSE(scan.error);
    ASSERT_EQ(scan.records.size(), 1u);
    EXPECT_EQ(scan.records[0].lines[4], longText);
    scan = ScanBytes(
        RecordLines({"1", "1", "1", std::string(1 << 20, '9'), "", "", "", "", "90", "", ""}));
    EXPECT_EQ(scan.error,
              (ScanError{.fault = ScanFault::NotANumber, .line = 4, .field = Field::BaseSalary}))
        << "beyond any double";
    // One byte more than the longest line, and 8 MB without a line end, are faults of their
    // line, never a line kept growing in memory.
    scan = ScanBytes(RecordLines({"1", "1", "1", "100", "", "", longText + "x", "", "90", "", ""}));
    EXPECT_EQ(scan.error,
              (ScanError{.fault = ScanFault::LineTooLong, .line = 7, .field = Field::Increment}));
    scan = ScanBytes(Record("1", "1", "1", "100", "90") + std::string(8 << 20, '\0'));
    EXPECT_EQ(scan.error,
              (ScanError{.fault = ScanFault::LineTooLong, .line = 12, .field = Field::JobCode}));
    EXPECT_EQ(scan.records.size(), 1u);

    // A file of 100 MB: every record is read, none is kept.
    const std::string record = Record("2", "3", "4", "1234.5", "1111.25", std::string(60, 'z'));
    std::string bytes;
    bytes.reserve(100 << 20);
    while (bytes.size() < (100u << 20)) bytes += record;
    TempFolder folder;
    WriteBytes(ScaleFilePath(folder.path()), bytes);
    std::size_t records = 0;
    EXPECT_FALSE(ScanScaleFile(ScaleFilePath(folder.path()), [&](const RawRecord&) { ++records; }));
    EXPECT_EQ(records, bytes.size() / record.size());
}

TEST(ScanScaleFileTest, LinesAcrossTheEdgesOfTheBlocksReadWhole) {
    // Here the CR of a CR LF is the first block's last byte, and a record and a long line run
    // over the next edges.
    const std::string head = "1\r\n1\r\n1\r\n100\r\n";
    const std::string filler(kBlockSize - 1 - head.size(), 'f');
    std::string bytes = head + filler + "\r\nG\r\nI\r\nR\r\n90\r\nM\r\nX\r\n";
    for (int degree = 2; degree <= 30000; ++degree) {
        // Lone CR, lone LF and CR LF, record by record.
        std::string record = Record("1", "1", std::to_string(degree), "100", "90");
        if (degree % 3 == 1) std::erase(record, '\n');
        if (degree % 3 == 2) std::erase(record, '\r');
        bytes += record;
    }
    bytes += std::string(900000, 'z');  // a long last line without its end: a record's first
    const Scan scan = ScanBytes(bytes);
    EXPECT_EQ(scan.error, (ScanError{.fault = ScanFault::IncompleteRecord,
                                     .line = 30000 * 11 + 1,
                                     .field = Field::LevelCode,
                                     .linesRead = 1}));
    ASSERT_EQ(scan.records.size(), 30000u);
    EXPECT_EQ(scan.records[0].lines[4], filler);
    EXPECT_EQ(scan.records[0].lines[5], "G");
    for (std::size_t i = 0; i < scan.records.size(); ++i) {
        ASSERT_EQ(scan.records[i].degree, static_cast<std::int16_t>(i + 1));
        ASSERT_EQ(scan.records[i].lines[10], "X");
    }
}

TEST(ScanScaleFileTest, ReadsFromAFolderWithAnArabicName) {
    TempFolder temp;
    const auto folder = temp.path() / std::filesystem::path(u8"مجلد البرنامج");
    std::filesystem::create_directory(folder);
    WriteBytes(ScaleFilePath(folder), Record("1", "1", "1", "100", "90"));
    std::size_t records = 0;
    EXPECT_FALSE(ScanScaleFile(ScaleFilePath(folder), [&](const RawRecord&) { ++records; }));
    EXPECT_EQ(records, 1u);
}

TEST(ScanScaleFileTest, AMissingFileIsMissing) {
    TempFolder folder;
    const auto error = ScanScaleFile(ScaleFilePath(folder.path()), [](const RawRecord&) {});
    EXPECT_EQ(error, (ScanError{.fault = ScanFault::Missing}));
}

// Records whose key fields now and then hold texts that read as a number in an unusual way,
// or, where `faults` allows, do not read at all: one in `unusual` of them; and one line end in
// `lone` a lone CR or LF (none where `lone` is 0), the others CR LF. The lengths of the
// records vary, so that the edges of blocks fall anywhere in them.
std::string RandomRecords(std::mt19937& random, int records, unsigned unusual, bool faults,
                          unsigned lone, const std::string& tag) {
    struct Texts {
        std::vector<std::string> texts;  // the plain first two, then the others that read
        std::size_t reading;
    };
    const Texts codes{{"1", "2", "01", " 1", "1.0", "+1", "1 ", "10", "1.5", "x", ""}, 9};
    const Texts degrees{
        {"7", "32767", "-32768", "5.0", "05", "0", "32768", "5.5", "1e3", "99999", "x"}, 6};
    const Texts amounts{
        {"100", "100.5", ".5", "5.", " 7", "123456789012345678", "-3", ".", "1.2.3", "7x"}, 7};
    const auto pick = [&](const Texts& texts) {
        if (random() % unusual != 0) return texts.texts[random() % 2];
        return texts.texts[random() % (faults ? texts.texts.size() : texts.reading)];
    };
    std::string bytes;
    for (int record = 0; record < records; ++record) {
        const std::array<std::string, kFieldCount> fields{
            pick(codes), pick(codes), pick(degrees), pick(amounts), std::string(random() % 4, 'T'),
            tag,         "I",         "R",           pick(amounts), "M",
            "X"};
        for (const std::string& field : fields) {
            const char* ends[] = {"\r\n", "\r", "\n"};
            bytes += field + ends[lone != 0 && random() % lone == 0 ? 1 + random() % 2 : 0];
        }
    }
    return bytes;
}

// The level's scan must hand over the records and stop at the fault that the whole scan does,
// which is answered.
std::optional<ScanError> ExpectTheLevelAsTheWholeScan(const std::string& bytes,
                                                      const std::string& name) {
    TempFolder folder;
    const auto path = ScaleFilePath(folder.path());
    WriteBytes(path, bytes);
    using Kept = std::pair<std::size_t, std::array<std::string, kFieldCount>>;
    const auto keep = [](std::vector<Kept>& kept) {
        return [&kept](const RawRecord& record) {
            Kept one{record.firstLine, {}};
            for (std::size_t i = 0; i < kFieldCount; ++i) one.second[i] = record.lines[i];
            kept.push_back(std::move(one));
        };
    };
    std::vector<Kept> whole;
    std::vector<Kept> level;
    const auto wholeError = ScanScaleFile(path, [&](const RawRecord& record) {
        if (record.job == 1 && record.level == 1) keep(whole)(record);
    });
    const auto levelError = ScanLevel(path, 1, 1, keep(level));
    EXPECT_EQ(levelError, wholeError) << name;
    EXPECT_EQ(level, whole) << name;
    return wholeError;
}

TEST(ScanLevelTest, HandsOverWhatTheWholeScanWouldOfTheLevel) {
    // Every kind of line end, or CR LF alone, which is split another way.
    std::mt19937 random(2026);
    for (int file = 0; file < 150; ++file) {
        std::string bytes =
            RandomRecords(random, 60, 40, true, file % 3 == 0 ? 0 : 20, std::to_string(file));
        if (file % 5 == 0) bytes.resize(bytes.size() - random() % 30);  // cut short
        ExpectTheLevelAsTheWholeScan(bytes, "file " + std::to_string(file));
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(ScanLevelTest, HandsOverWhatTheWholeScanWouldAcrossTheBlocks) {
    // Files of several blocks, some of whose line ends are all CR LF and some not; the edges
    // of the blocks fall into every line of a record and between the bytes of a line end.
    // Only the last blocks of some hold a fault.
    std::mt19937 random(26);
    for (int file = 0; file < 6; ++file) {
        std::string bytes;
        while (bytes.size() + 200 < kBlockSize) {
            bytes += RandomRecords(random, 1, 40, false, file % 2 == 0 ? 0 : 1000, "T");
        }
        // The first block ends after the last line of a record, after its CR, or before it.
        const std::string edge = Record(file % 2 == 0 ? "1" : "2", "1", "1", "100", "90");
        const auto edgeEnd = kBlockSize + static_cast<std::size_t>(file % 3);
        bytes += edge.substr(0, edge.size() - 2) +
                 std::string(edgeEnd - bytes.size() - edge.size(), 'x') + "\r\n";
        while (bytes.size() < 4 * kBlockSize) {
            const bool faults = file % 3 == 2 && bytes.size() > 3 * kBlockSize;
            bytes += RandomRecords(random, 300, 40, faults, random() % 3 == 0 ? 0 : 1000, "T");
        }
        const bool cut = file % 2 == 1;
        if (cut) bytes.resize(bytes.size() - random() % 30);
        const auto error = ExpectTheLevelAsTheWholeScan(bytes, "file " + std::to_string(file));
        if (file % 3 != 2) {
            EXPECT_EQ(error ? error->fault : ScanFault::IncompleteRecord,
                      ScanFault::IncompleteRecord)
                << "file " << file;
            EXPECT_TRUE(cut || !error) << "file " << file;
        }
    }
}

TEST(LineEndSearchTest, EveryWayMarksTheSameBytes) {
    std::mt19937 random(7);
    const std::string alphabet = "\r\n\r\n0123456789. x\xC7";
    std::string bytes(std::size_t{64} * 40, ' ');
    for (char& c : bytes) c = alphabet[random() % alphabet.size()];
    // And every byte there is, each of them on every side of the digits.
    for (std::size_t i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
    const std::size_t words = bytes.size() / 64;
    std::vector<std::uint64_t> cr(words), lf(words), other(words);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto bit = std::uint64_t{1} << (i % 64);
        if (bytes[i] == '\r') cr[i / 64] |= bit;
        if (bytes[i] == '\n') lf[i / 64] |= bit;
        if (bytes[i] < '0' || bytes[i] > '9') other[i / 64] |= bit;
    }
    ASSERT_FALSE(LineEndSearches().empty());
    for (const LineEndSearch& search : LineEndSearches()) {
        std::vector<std::uint64_t> crs(words), lfs(words), others(words);
        search.mark(bytes.data(), words, crs.data(), lfs.data(), others.data());
        EXPECT_EQ(crs, cr) << search.name;
        EXPECT_EQ(lfs, lf) << search.name;
        EXPECT_EQ(others, other) << search.name;
    }
}

TEST(RecordReaderTest, EveryWayFindsTheLinesOfShortAndLongRecords) {
    // Records of 11 to some hundreds of bytes, so that most lie within the 64 bytes from their
    // begin and the others do not, over the edges of the blocks, with every kind of line end
    // in some files and CR LF alone in others; a skip takes every other record.
    std::mt19937 random(64);
    for (int file = 0; file < 4; ++file) {
        std::vector<std::array<std::string, kFieldCount>> records;
        std::string bytes;
        while (bytes.size() < kBlockSize + kBlockSize / 2) {
            std::array<std::string, kFieldCount> fields;
            const std::size_t longest = random() % 4 == 0 ? 40 : 5;
            for (std::string& field : fields) {
                field.resize(random() % (longest + 1));
                for (char& c : field) c = "0123456789.x \xC7"[random() % 14];
                // A lone LF right after a lone CR would make one CR LF of the two.
                const char* ends[] = {"\r\n", "\r", "\n"};
                const bool afterCr = !bytes.empty() && bytes.back() == '\r';
                bytes +=
                    field + ends[file % 2 == 0 ? 0 : random() % (field.empty() && afterCr ? 2 : 3)];
            }
            records.push_back(fields);
        }
        TempFolder folder;
        const auto path = folder.path() / "records";
        WriteBytes(path, bytes);
        for (const LineEndSearch& search : LineEndSearches()) {
            const FilePtr handle(std::fopen(path.string().c_str(), "rb"));
            ASSERT_TRUE(handle);
            RecordReader reader(handle.get(), bytes.size(), search);
            std::vector<std::array<std::string, kFieldCount>> read;
            const auto keep = [&](const auto& lines) {
                std::array<std::string, kFieldCount> kept;
                for (std::size_t i = 0; i < kFieldCount; ++i) kept[i] = std::string(lines(i));
                read.push_back(kept);
            };
            for (;;) {
                reader.SkipWhile([&](const auto& whole) {
                    if (read.size() % 2 == 1) return false;
                    keep([&](std::size_t i) { return whole.Line(static_cast<Field>(i)); });
                    // The marks of others are those of the bytes of the lines that hold the
                    // key fields.
                    for (std::size_t i = 0; i <= IndexOf(Field::NetSalary); ++i) {
                        const auto field = static_cast<Field>(i);
                        const std::string_view line = whole.Line(field);
                        if (line.size() > 63) continue;
                        std::uint64_t others = 0;
                        for (std::size_t b = 0; b < line.size(); ++b) {
                            if (line[b] < '0' || line[b] > '9') others |= std::uint64_t{1} << b;
                        }
                        EXPECT_EQ(whole.Others(whole.Begin(field), whole.End(field)), others)
                            << search.name << " record " << read.size() << " line " << i;
                    }
                    return true;
                });
                RecordReader::Lines lines;
                std::size_t linesRead = 0;
                const auto status = reader.Next(lines, linesRead);
                if (status != RecordReader::Status::Record) {
                    EXPECT_EQ(status, RecordReader::Status::End) << search.name;
                    break;
                }
                keep([&](std::size_t i) { return lines[i]; });
            }
            EXPECT_EQ(read, records) << search.name << " file " << file;
        }
    }
}

TEST(LineEndSearchTest, OneMarkForTheFirstAndOneForTheLastByteOfEachLineEnd) {
    for (const LineEndSearch& search : LineEndSearches()) {
        // A CR LF across two words, a lone CR, a lone LF and an LF CR, which is two line ends.
        std::string bytes(128, 'x');
        bytes[63] = '\r';
        bytes[64] = '\n';
        bytes[70] = '\r';
        bytes[80] = '\n';
        bytes[90] = '\n';
        bytes[91] = '\r';
        bytes[127] = '\r';
        std::vector<std::uint64_t> starts(2), lasts(2), other(2);
        EXPECT_FALSE(
            search.markLineEnds(bytes.data(), 2, starts.data(), lasts.data(), other.data()));
        const auto bit = [](unsigned place) { return std::uint64_t{1} << (place % 64); };
        EXPECT_EQ(starts, (std::vector<std::uint64_t>{
                              bit(63), bit(70) | bit(80) | bit(90) | bit(91) | bit(127)}))
            << search.name;
        EXPECT_EQ(lasts, (std::vector<std::uint64_t>{
                             0, bit(64) | bit(70) | bit(80) | bit(90) | bit(91) | bit(127)}))
            << search.name;
        // The other bytes are all those but the line ends.
        EXPECT_EQ(other, (std::vector<std::uint64_t>{~bit(63), ~(bit(64) | bit(70) | bit(80) |
                                                                 bit(90) | bit(91) | bit(127))}))
            << search.name;

        // Only CR LF line ends, one of them across two words; a CR as the last byte is lone.
        bytes.assign(128, '7');
        for (const unsigned place : {0u, 63u, 100u}) {
            bytes[place] = '\r';
            bytes[place + 1] = '\n';
        }
        EXPECT_TRUE(search.markLineEnds(bytes.data(), 2, starts.data(), lasts.data(), other.data()))
            << search.name;
        EXPECT_EQ(other, (std::vector<std::uint64_t>{0, 0})) << search.name;
        bytes[127] = '\r';
        EXPECT_FALSE(
            search.markLineEnds(bytes.data(), 2, starts.data(), lasts.data(), other.data()))
            << search.name;
    }
}

TEST(DescribeScanErrorTest, NamesTheLineInArabic) {
    EXPECT_EQ(DescribeScanError(ScanError{
                  .fault = ScanFault::NotANumber, .line = 15, .field = Field::BaseSalary}),
              "في ملف البيانات \u2066awa\u2069، السطر 15: الراتب ليس رقما");
    EXPECT_EQ(DescribeScanError({.fault = ScanFault::IncompleteRecord,
                                 .line = 12,
                                 .field = Field::BaseSalary,
                                 .linesRead = 3}),
              "في ملف البيانات \u2066awa\u2069، السطر 12: السجل الأخير ناقص، فيه 3 أسطر من 11");
    EXPECT_EQ(DescribeScanError(
                  ScanError{.fault = ScanFault::LineTooLong, .line = 7, .field = Field::Increment}),
              "في ملف البيانات \u2066awa\u2069، السطر 7: السطر أطول من 1048576 حرفا");
    EXPECT_EQ(DescribeScanError(ScanError{.fault = ScanFault::Missing}),
              "ملف البيانات \u2066awa\u2069: لا ملف بهذا الاسم");
    EXPECT_EQ(DescribeScanError(
                  ScanError{.fault = ScanFault::NotANumber, .line = 3, .field = Field::Degree}),
              "في ملف البيانات \u2066awa\u2069، السطر 3: الدرجة ليست رقما");
}

}  // namespace
}  // namespace nuvaro
