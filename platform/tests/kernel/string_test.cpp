/*
 * Tests the wsprintf family, the lstr and Char string calls, FormatMessage and GetVersion. F
 * formats into a buffer larger than WSPRINTF_LIMIT and checks the returned count against strlen,
 * so each table case checks both the text and the count. The tables cover formats seen in the
 * system's own messages, then flags, size prefixes and odd input. Further tests cover the output
 * limit, the va_list form, ASCII-only case handling and the system message texts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "plat/kernel.h"

namespace {

template <typename... Args>
std::string F(const char* format, Args... args)
{
    // The buffer exceeds WSPRINTF_LIMIT, so output cut at the limit still fits.
    char out[WSPRINTF_LIMIT + 16];
    int n = wsprintf(out, format, args...);
    EXPECT_EQ(n, int(std::strlen(out))) << format;
    return out;
}

TEST(Wsprintf, FormatsOfTheSystem)
{
    const LONG fps = 30;
    // At 150 characters the path is long enough for %.100s to cut it to 100.
    const std::string path(150, 'p');
    struct Case {
        std::string got;
        std::string want;
    } cases[] = {
        {F("%d", 42), "42"},
        {F("%d", -7), "-7"},
        {F("%02d", 5), "05"},
        {F("%02d", 123), "123"},
        {F(":%02d", 7), ":07"},
        {F("%3d", 7), "  7"},
        {F("   %d", 1), "   1"},
        {F("%d-%d", 3, 14), "3-14"},
        {F("%d %d %d %d", 0, 0, 800, 600), "0 0 800 600"},
        {F("%2d:%02d", 5, 3), " 5:03"},
        {F("%2d:%02d ", 12, 0), "12:00 "},
        {F("%2.2d : %2.2d AM", 9, 5), "09 : 05 AM"},
        {F("%1.1d", 0), "0"},
        {F("%3.3d", 7), "007"},
        {F("%d.%02d.%02d", 1, 2, 3), "1.02.03"},
        {F("%1d & %2d", 3, 7), "3 &  7"},
        {F("%d'%d", 6, 2), "6'2"},
        {F("%c", 'A'), "A"},
        {F("%s%d", "QB", 12), "QB12"},
        {F("%s%s", "a", "b"), "ab"},
        {F("%s\\%s", "dir", "file"), "dir\\file"},
        {F("%s..\\%s", "dir\\", "x.bmp"), "dir\\..\\x.bmp"},
        {F("\n Assertion failed: %s, line %u\n", "DIB", 212u), "\n Assertion failed: DIB, line 212\n"},
        {F("Canvas error %d at line %d\r\n", -3, 88), "Canvas error -3 at line 88\r\n"},
        {F("\r\n\tEMPTY:\t\t%d block(s)\t@%u\t", 2, 4000000000u),
         "\r\n\tEMPTY:\t\t2 block(s)\t@4000000000\t"},
        {F("Korvendal Vosk FB (%d-%dx%d, %ld fps, %s cam)", 1, 320, 200, fps, "Spin"),
         "Korvendal Vosk FB (1-320x200, 30 fps, Spin cam)"},
        {F("Can't open \"%.100s\" for reading.", path.c_str()),
         "Can't open \"" + path.substr(0, 100) + "\" for reading."},
        {F("With %d weeks in a season, and teams limited to playing each\nother %d time%s, you need more "
           "teams.",
           11, 1, ""),
         "With 11 weeks in a season, and teams limited to playing each\nother 1 time, you need more teams."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Wsprintf, ConversionsFlagsAndPrefixes)
{
    // h cuts the argument to 16 bits before formatting: 65535 becomes -1 and 0x12345 becomes
    // 0x2345, which is 9029. '-' overrides '0' padding, and %q or a trailing % are copied as
    // written.
    const LONG minusOne = -1;
    struct Case {
        std::string got;
        std::string want;
    } cases[] = {
        {F("%i", -12), "-12"},
        {F("%d", INT_MIN), "-2147483648"},
        {F("%u", 4294967295u), "4294967295"},
        {F("%x|%X", 0xBEEFu, 0xBEEFu), "beef|BEEF"},
        {F("%08lX", 0x2BCu), "000002BC"},
        {F("%#x", 255u), "0xff"},
        {F("%ld", minusOne), "-1"},
        {F("%hd", 65535), "-1"},
        {F("%hu", 0x12345), "9029"},
        {F("%05d", -42), "-0042"},
        {F("%-5d|", 3), "3    |"},
        {F("%-05d|", 3), "3    |"},
        {F("%-5s|", "ab"), "ab   |"},
        {F("%5.2s|", "abc"), "   ab|"},
        {F("%3c|", 'x'), "  x|"},
        {F("%s", static_cast<const char*>(nullptr)), "(null)"},
        {F("100%%"), "100%"},
        {F("%q"), "%q"},
        {F("ends in %"), "ends in %"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Wsprintf, OutputStopsAtTheLimitWithItsNul)
{
    const std::string big(3000, 'x');
    char out[WSPRINTF_LIMIT + 16];
    std::memset(out, '#', sizeof out);
    // 3000 characters pass the limit, so output stops at WSPRINTF_LIMIT - 1 characters, with the
    // NUL at that index and nothing after it; the %d is lost.
    int n = wsprintf(out, "%s%d", big.c_str(), 5);
    EXPECT_EQ(n, WSPRINTF_LIMIT - 1);
    EXPECT_EQ(out[WSPRINTF_LIMIT - 1], 0);
    EXPECT_EQ(out[WSPRINTF_LIMIT], '#');
    // A precision beyond the text adds nothing.
    EXPECT_EQ(F("%.10000s", "short"), "short");
    // A huge width is clamped to the limit instead of failing.
    EXPECT_EQ(F("%99999999999d", 1).size(), size_t(WSPRINTF_LIMIT - 1));
}

// Packs its arguments into a va_list so that wvsprintf is tested directly; the count is kept until
// va_end has run.
int ViaVa(char* out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = wvsprintf(out, format, args);
    va_end(args);
    return n;
}

TEST(Wsprintf, VaListForm)
{
    char out[64];
    // 23 characters of text plus "\r\n" give 25.
    EXPECT_EQ(ViaVa(out, "%s is the called play\r\n", "Dive"), 25);
    EXPECT_STREQ(out, "Dive is the called play\r\n");
}

TEST(Lstr, CompareAndConvertAsciiOnly)
{
    EXPECT_EQ(lstrcmpi("Debug", "DEBUG"), 0);
    EXPECT_LT(lstrcmpi("a", "B"), 0);
    // lstrcmp is case-sensitive, so 'a' (0x61) sorts after 'B' (0x42), whereas lstrcmpi sorts it
    // before.
    EXPECT_GT(lstrcmp("a", "B"), 0);
    EXPECT_LT(lstrcmp("ab", "abc"), 0);
    EXPECT_GT(lstrcmp("\xE9", "z"), 0);      // bytes compare unsigned
    EXPECT_NE(lstrcmpi("\xC9", "\xE9"), 0);  // no folding past ASCII
    // A null pointer acts as an empty string here and in lstrlen.
    EXPECT_EQ(lstrcmp(nullptr, ""), 0);

    char s[] = "Abc-z\xE9";
    EXPECT_STREQ(CharUpper(s), "ABC-Z\xE9");
    EXPECT_STREQ(CharLower(s), "abc-z\xE9");
    // A MAKEINTRESOURCE value is treated as the one character it holds and returned as a value,
    // not read through as a pointer.
    EXPECT_EQ(CharUpper(MAKEINTRESOURCE('q')), MAKEINTRESOURCE('Q'));

    char buf[8];
    // The size counts the NUL, so 4 copies 3 characters.
    EXPECT_STREQ(lstrcpyn(buf, "abcdef", 4), "abc");
    EXPECT_STREQ(lstrcpyn(buf, "ab", 8), "ab");
    EXPECT_STREQ(lstrcat(lstrcpy(buf, "ab"), "cd"), "abcd");
    EXPECT_EQ(lstrlen(buf), 4);
    EXPECT_EQ(lstrlen(nullptr), 0);
}

TEST(FormatMessage, SystemTextsEndWithCrLf)
{
    for (DWORD code : {2u, 3u, 5u, 8u, 87u, 126u, 1400u}) {
        char text[256] = {};
        DWORD n = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                1033, text, sizeof text, nullptr);
        ASSERT_GT(n, 2u) << code;
        EXPECT_EQ(n, std::strlen(text));
        EXPECT_EQ(std::string(text + n - 2), "\r\n") << code;
    }
    char text[64];
    // 44 is the length of the text including its CRLF.
    EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 2, 1033, text, sizeof text, nullptr), 44u);
    EXPECT_STREQ(text, "The system cannot find the file specified.\r\n");
    // A 10-byte buffer is too small, so the call returns 0 and sets the last error; the unknown
    // code 99999 below also gives 0.
    EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 2, 1033, text, 10, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 99999, 1033, text, sizeof text, nullptr),
              0u);
}

TEST(FormatMessage, AllocatedTextIsFreedWithLocalFree)
{
    LPSTR text = nullptr;
    DWORD n =
        FormatMessage(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 5,
                      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&text), 0, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Access is denied.\r\n");
    EXPECT_EQ(n, 19u);
    // LocalFree returns null when it frees the block.
    EXPECT_EQ(LocalFree(text), nullptr);
}

TEST(GetVersion, IsThreePointNinetyFive)
{
    // The low byte holds the major version, 3, and the high byte the minor, 0x5F = 95.
    EXPECT_EQ(LOWORD(GetVersion()), 0x5F03);
}

}  // namespace
