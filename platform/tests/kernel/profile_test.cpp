/*
 * Tests the private profile calls against files in a scratch directory. Reads match file, section
 * and key names without case, take the first of two same-named sections, and trim spaces and
 * quotes from values. Writes rewrite the whole file, keep every other line, follow the file's own
 * line ends and refuse input that would break its layout. Each case starts from kIni, written with
 * Put so that setup never depends on the code under test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "plat/kernel.h"
#include "scratch.h"

namespace {

// LF and CRLF lines mixed, a comment, a second section named like the first.
const char* const kIni =
    "; settings\r\n"
    "[DEBUG]\n"
    "output = 2 \r\n"
    "manual=  \"quoted value\"  \n"
    "\n"
    "[Windows]\r\n"
    "Main=10 20 640 480\r\n"
    "Empty=\r\n"
    "[Ints]\n"
    "a=12x\n"
    "b=-3\n"
    "c=abc\n"
    "d=\n"
    "e= 42 \n"
    "[Debug]\n"
    "sound=1\n";

using Profile = ScratchDir;

TEST_F(Profile, StringReadsMatchSectionsAndKeysWithoutCase)
{
    Put("redavira.ini", kIni);
    // size is the buffer size passed in; value is the exact text expected back, the default
    // included.
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        DWORD size;
        const char* value;
    } cases[] = {
        {"DEBUG", "output", "d", 64, "2"},
        {"Debug", "OUTPUT", "d", 64, "2"},
        {"debug", "manual", "d", 64, "quoted value"},
        {"Debug", "sound", "dflt", 64, "dflt"},  // the first [Debug] wins
        {"windows", "main", "d", 64, "10 20 640 480"},
        {"Windows", "Empty", "d", 64, ""},
        {"Windows", "Score", "12 8 96 80", 64, "12 8 96 80"},
        {"Nowhere", "Main", "dflt", 64, "dflt"},
        {"Windows", "Main", "d", 5, "10 2"},
        {"Windows", "Main", "d", 1, ""},
        {"Windows", "Score", nullptr, 64, ""},
        {"Windows", "Score", "long default", 5, "long"},
    };
    // The '#' fill lets out[c.size] catch any byte written past the size. For example, size 5 on
    // "10 20 640 480" keeps 4 characters plus the NUL, giving "10 2" and a return of 4.
    for (const auto& c : cases) {
        char out[80];
        std::memset(out, '#', sizeof out);
        // The file was created lower case but is named in capitals here, so the file lookup also
        // ignores case.
        DWORD n = GetPrivateProfileString(c.section, c.key, c.def, out, c.size, "REDAVIRA.INI");
        EXPECT_STREQ(out, c.value) << c.section << "/" << c.key << " size " << c.size;
        // The return is the length of what was copied, not of the whole value, and a null default
        // counts as empty.
        EXPECT_EQ(n, std::strlen(c.value)) << c.section << "/" << c.key;
        EXPECT_EQ(out[c.size], '#') << "wrote past the size";
    }
}

TEST_F(Profile, IntegerReadsParseDigitsAfterAnOptionalMinus)
{
    Put("redavira.ini", kIni);
    struct Case {
        const char* key;
        int def;
        int value;
    } cases[] = {
        {"a", 7, 12}, {"b", 7, -3}, {"c", 7, 0}, {"d", 7, 0}, {"e", 7, 42}, {"missing", 7, 7},
    };
    // Parsing stops at the first non-digit, so "12x" gives 12. "abc" and an empty value give 0,
    // not the default; only a missing key gives 7.
    for (const auto& c : cases)
        EXPECT_EQ(int(GetPrivateProfileInt("INTS", c.key, c.def, "redavira.ini")), c.value) << c.key;
    EXPECT_EQ(GetPrivateProfileInt("Options", "music", 10, "absent.ini"), 10u);
}

TEST_F(Profile, MissingFileGivesTheDefault)
{
    char out[16];
    EXPECT_EQ(GetPrivateProfileString("Teams", "0", "none", out, sizeof out, "teams.inf"), 4u);
    EXPECT_STREQ(out, "none");
    // A path through a missing directory still gives the default rather than failing.
    EXPECT_EQ(GetPrivateProfileString("Teams", "0", "none", out, sizeof out, "nodir\\teams.inf"), 4u);
}

TEST_F(Profile, WritesKeepEveryOtherLineAndWriteCrLf)
{
    // These pieces rebuild kIni with every line ending in CRLF, because a rewrite takes its line
    // end from the file's first line.
    const std::string head = "; settings\r\n[DEBUG]\r\n";
    const std::string debug = "output = 2 \r\nmanual=  \"quoted value\"  \r\n\r\n";
    const std::string windows = "[Windows]\r\nMain=10 20 640 480\r\nEmpty=\r\n";
    const std::string ints = "[Ints]\r\na=12x\r\nb=-3\r\nc=abc\r\nd=\r\ne= 42 \r\n";
    const std::string tail = "[Debug]\r\nsound=1\r\n";
    struct Case {
        const char* what;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"replace keeps the key's spelling", "Debug", "OUTPUT", "5",
         head + "output=5\r\nmanual=  \"quoted value\"  \r\n\r\n" + windows + ints + tail},
        {"append goes after the section's last line", "windows", "Score", "12 8 96 80",
         head + debug + "[Windows]\r\nMain=10 20 640 480\r\nEmpty=\r\nScore=12 8 96 80\r\n" + ints + tail},
        {"append skips the blank lines ending a section", "DEBUG", "force", "0",
         head + "output = 2 \r\nmanual=  \"quoted value\"  \r\nforce=0\r\n\r\n" + windows + ints + tail},
        {"new section at the end", "Paths", "CD", "D",
         head + debug + windows + ints + tail + "\r\n[Paths]\r\nCD=D\r\n"},
        {"NULL value deletes the key", "debug", "Manual", nullptr,
         head + "output = 2 \r\n\r\n" + windows + ints + tail},
        {"NULL key deletes the section", "WINDOWS", nullptr, nullptr, head + debug + ints + tail},
        {"deleting what is missing changes nothing", "Nowhere", "x", nullptr, kIni},
    };
    // Every case restores kIni first, so cases never build on each other. Deleting something
    // missing leaves the bytes untouched, LF lines included.
    for (const auto& c : cases) {
        Put("redavira.ini", kIni);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, "Redavira.ini")) << c.what;
        EXPECT_EQ(Get("redavira.ini"), c.after) << c.what;
    }
}

// A file of LF lines stays one: a rewrite takes the line end of the file's
// first line.
TEST_F(Profile, WritesKeepTheFilesOwnLineEnds)
{
    // The first line ends in LF, so both the replaced line and the new section use LF, with a
    // blank line before the section.
    Put("redavira.ini", "[Options]\nmusic=10\ntheme=1\n[Paths]\nCD=D\n");
    EXPECT_TRUE(WritePrivateProfileString("Options", "theme", "0", "redavira.ini"));
    EXPECT_TRUE(WritePrivateProfileString("Demo", "DemoMode", "0", "redavira.ini"));
    EXPECT_EQ(Get("redavira.ini"), "[Options]\nmusic=10\ntheme=0\n[Paths]\nCD=D\n\n[Demo]\nDemoMode=0\n");
}

TEST_F(Profile, WriteIsSeenByTheNextReadAndCreatesTheFile)
{
    // Writing to a missing file creates it holding only the section and the key.
    EXPECT_TRUE(WritePrivateProfileString("DEBUG", "output", "1", "fresh.ini"));
    EXPECT_EQ(Get("fresh.ini"), "[DEBUG]\r\noutput=1\r\n");
    EXPECT_EQ(GetPrivateProfileInt("Debug", "Output", 0, "FRESH.INI"), 1u);
    // A differently cased write replaces the value in place and keeps the first spelling of both
    // section and key.
    EXPECT_TRUE(WritePrivateProfileString("debug", "OUTPUT", "2", "fresh.ini"));
    EXPECT_EQ(GetPrivateProfileInt("Debug", "output", 0, "fresh.ini"), 2u);
    EXPECT_EQ(Get("fresh.ini"), "[DEBUG]\r\noutput=2\r\n");
    // Only fresh.ini is in the directory, so the writes left no other files behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()),
              1);

    // Deleting a section of a missing file succeeds without creating the file.
    EXPECT_TRUE(WritePrivateProfileString("Gone", nullptr, nullptr, "never.ini"));
    EXPECT_FALSE(Has("never.ini"));
}

TEST_F(Profile, WritesThatWouldBreakTheFileAreRefused)
{
    Put("redavira.ini", kIni);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Options", "music", "1\r\n[Evil]"}, {"Options", "a=b", "1"},     {"Options", "", "1"},
        {"Opt]ions", "music", "1"},          {"Opt\nions", "music", "1"}, {nullptr, "music", "1"},
    };
    // A line break in a value, '=' in a key or an empty key, ']' or a newline in a section, and a
    // null section are each refused with ERROR_INVALID_PARAMETER.
    for (const auto& c : cases) {
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "redavira.ini")) << c.key;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    // A path into a missing directory fails as well, and the final check shows that no refused
    // write touched the file.
    EXPECT_FALSE(WritePrivateProfileString("Options", "music", "1", "nodir\\redavira.ini"));
    EXPECT_EQ(Get("redavira.ini"), kIni);
}

TEST_F(Profile, NullSectionOrKeyListsNames)
{
    Put("redavira.ini", kIni);
    char out[64];
    // Names come back NUL-ended with one more NUL closing the list. The return counts all but that
    // last NUL, so "Main\0Empty\0\0" gives n = 11 and n + 1 bytes cover the list.
    DWORD n = GetPrivateProfileString("Windows", nullptr, "", out, sizeof out, "redavira.ini");
    EXPECT_EQ(std::string(out, n + 1), std::string("Main\0Empty\0\0", 12));
    // A null section lists the section names in file order, and DEBUG and Debug both appear.
    n = GetPrivateProfileString(nullptr, nullptr, "", out, sizeof out, "redavira.ini");
    EXPECT_EQ(std::string(out, n + 1), std::string("DEBUG\0Windows\0Ints\0Debug\0\0", 26));
    // Cut to fit, and still closed by two NULs.
    n = GetPrivateProfileString(nullptr, nullptr, "", out, 9, "redavira.ini");
    EXPECT_EQ(n, 7u);
    EXPECT_EQ(std::string(out, 9), std::string("DEBUG\0W\0\0", 9));
}

}  // namespace
