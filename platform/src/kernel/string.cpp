// Strings: the wsprintf formatter, the lstr calls, ASCII case conversion,
// system error texts and the version word.
#include <cstring>
#include <string_view>

#include "plat/kernel.h"

namespace {

// Only the ASCII letters change; every other byte, including those above 127, is returned as it
// is.
char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Output limited to WSPRINTF_LIMIT bytes with its NUL, the buffer size the
// call is documented to fill at most.
class Out {
   public:
    explicit Out(char* buffer) : buffer_(buffer) {}
    // Put drops every byte once WSPRINTF_LIMIT - 1 are stored, so Finish always has room for the
    // NUL and a long result is cut short without any error.
    void Put(char c)
    {
        if (n_ < WSPRINTF_LIMIT - 1) buffer_[n_++] = c;
    }
    void Repeat(char c, int count)
    {
        for (int i = 0; i < count; ++i) Put(c);
    }
    void Write(const char* s, size_t len)
    {
        for (size_t i = 0; i < len; ++i) Put(s[i]);
    }
    int Finish()
    {
        // The count returned leaves out the NUL, so it is at most WSPRINTF_LIMIT - 1.
        buffer_[n_] = 0;
        return n_;
    }

   private:
    char* buffer_;
    int n_ = 0;
};

// Flags, width and precision of one % conversion. A precision of -1 means none was given, which
// Number and %s treat differently from an explicit 0.
struct Conversion {
    bool left = false;
    bool zero = false;
    bool alternate = false;
    int width = 0;
    int precision = -1;
};

// Lays out spaces, prefix, zeros and body, with the spaces moved to the end when left-justified.
// The fill counts the zeros, so width 8 with prefix "0x", body "ff" and no zeros gives four spaces
// and then "0xff".
void Pad(Out& out, const Conversion& conv, std::string_view prefix, std::string_view body, int zeros)
{
    int len = int(prefix.size() + body.size()) + zeros;
    int fill = conv.width > len ? conv.width - len : 0;
    if (!conv.left) out.Repeat(' ', fill);
    out.Write(prefix.data(), prefix.size());
    out.Repeat('0', zeros);
    out.Write(body.data(), body.size());
    if (conv.left) out.Repeat(' ', fill);
}

// Digits are produced least significant first and reversed into body. Sixteen places hold the ten
// decimal digits of any 32-bit magnitude.
void Number(Out& out, Conversion conv, bool negative, uint32_t magnitude, unsigned base, bool upper)
{
    char digits[16];
    int n = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        digits[n++] = set[magnitude % base];
        magnitude /= base;
    } while (magnitude);
    char body[16];
    for (int i = 0; i < n; ++i) body[i] = digits[n - 1 - i];
    std::string_view text(body, size_t(n));
    // A zero with precision 0 prints nothing, as in C.
    if (conv.precision == 0 && n == 1 && body[0] == '0') text = {};
    std::string_view prefix = negative ? "-" : "";
    // The 0x prefix is added only to a nonzero hex value, so %#x of 0 prints "0".
    if (conv.alternate && base == 16 && !text.empty() && !(text.size() == 1 && text[0] == '0'))
        prefix = upper ? "0X" : "0x";
    int zeros = 0;
    // A precision overrides the 0 flag: %08.3d of 5 gives five spaces and "005". Without a
    // precision, %05d of -42 fills to the width after the sign and gives "-0042".
    if (conv.precision >= 0) {
        zeros = conv.precision > int(text.size()) ? conv.precision - int(text.size()) : 0;
    } else if (conv.zero && !conv.left) {
        int len = int(prefix.size() + text.size());
        zeros = conv.width > len ? conv.width - len : 0;
    }
    Pad(out, conv, prefix, text, zeros);
}

// Walks the format once, copying plain bytes. Each % reads flags in any order, a width, a
// precision, an optional l or h and one conversion letter. Each of d, i, u, x, X, c and s takes
// one argument. Width and precision stop growing once they pass 9999, and any further digits are
// skipped, so neither can overflow.
int Format(char* buffer, const char* format, va_list args)
{
    Out out(buffer);
    if (!format) return out.Finish();
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out.Put(*p);
            continue;
        }
        const char* start = p;
        ++p;
        Conversion conv;
        for (;; ++p) {
            if (*p == '-')
                conv.left = true;
            else if (*p == '0')
                conv.zero = true;
            else if (*p == '#')
                conv.alternate = true;
            else
                break;
        }
        while (*p >= '0' && *p <= '9' && conv.width < 10000) conv.width = conv.width * 10 + (*p++ - '0');
        while (*p >= '0' && *p <= '9') ++p;
        // A dot with no digits after it sets precision 0, so "%.s" prints nothing.
        if (*p == '.') {
            ++p;
            conv.precision = 0;
            while (*p >= '0' && *p <= '9' && conv.precision < 10000)
                conv.precision = conv.precision * 10 + (*p++ - '0');
            while (*p >= '0' && *p <= '9') ++p;
        }
        bool shortArg = false;
        if (*p == 'l')
            ++p;  // LONG is 32 bits: the same as int
        else if (*p == 'h') {
            shortArg = true;
            ++p;
        }
        switch (*p) {
            case 'd':
            case 'i': {
                int v = va_arg(args, int);
                // With h the value is cut to signed 16 bits: 0x18000 printed with %hd gives
                // -32768.
                if (shortArg) v = int16_t(v);
                // The magnitude is taken in unsigned arithmetic, so INT_MIN gives 2147483648
                // without overflow.
                uint32_t mag = v < 0 ? 0u - uint32_t(v) : uint32_t(v);
                Number(out, conv, v < 0, mag, 10, false);
                break;
            }
            case 'u':
            case 'x':
            case 'X': {
                unsigned v = va_arg(args, unsigned);
                if (shortArg) v = uint16_t(v);
                Number(out, conv, false, v, *p == 'u' ? 10 : 16, *p == 'X');
                break;
            }
            case 'c': {
                // Even a char argument arrives promoted to int, so it is read as one.
                char c = char(va_arg(args, int));
                Pad(out, conv, "", std::string_view(&c, 1), 0);
                break;
            }
            case 's': {
                const char* s = va_arg(args, const char*);
                if (!s) s = "(null)";
                // With a precision, strnlen reads no more than that many bytes of s, so %.3s of
                // "abcdef" prints "abc".
                size_t len = conv.precision >= 0 ? strnlen(s, size_t(conv.precision)) : std::strlen(s);
                Pad(out, conv, "", std::string_view(s, len), 0);
                break;
            }
            case '%':
                out.Put('%');
                break;
            case '\0':
                // A lone % at the end: kept, and the string ends.
                out.Write(start, size_t(p - start));
                return out.Finish();
            default:
                // An unknown conversion is copied as it stands.
                out.Write(start, size_t(p - start) + 1);
                break;
        }
    }
    return out.Finish();
}

struct SystemText {
    DWORD code;
    const char* text;
};

// Each text ends in CR LF, and those two bytes are counted in the length FormatMessage returns.
constexpr SystemText kSystemTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
    {ERROR_INVALID_FUNCTION, "Incorrect function.\r\n"},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
    {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
    {ERROR_INVALID_HANDLE, "The handle is invalid.\r\n"},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough storage is available to process this command.\r\n"},
    {ERROR_FILE_EXISTS, "The file exists.\r\n"},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect.\r\n"},
    {ERROR_DISK_FULL, "There is not enough space on the disk.\r\n"},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found.\r\n"},
    {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found.\r\n"},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists.\r\n"},
    {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle.\r\n"},
};

const char* SystemTextOf(DWORD code)
{
    for (const auto& t : kSystemTexts)
        if (t.code == code) return t.text;
    return nullptr;
}

}  // namespace

extern "C" {

// Format consumes a copy, so the caller's va_list is still usable afterwards.
int wvsprintf(LPSTR out, LPCSTR format, va_list args)
{
    if (!out) return 0;
    va_list copy;
    va_copy(copy, args);
    int n = Format(out, format, copy);
    va_end(copy);
    return n;
}

int wsprintf(LPSTR out, LPCSTR format, ...)
{
    if (!out) return 0;
    va_list args;
    va_start(args, format);
    int n = Format(out, format, args);
    va_end(args);
    return n;
}

int lstrlen(LPCSTR s)
{
    return s ? int(std::strlen(s)) : 0;
}

LPSTR lstrcpy(LPSTR to, LPCSTR from)
{
    if (!to) return nullptr;
    if (!from) from = "";
    // memmove keeps the copy correct even when the two strings overlap.
    std::memmove(to, from, std::strlen(from) + 1);
    return to;
}

LPSTR lstrcpyn(LPSTR to, LPCSTR from, int max)
{
    if (!to || max <= 0) return to;
    if (!from) from = "";
    // Copies at most max - 1 bytes and always ends with a NUL; max 1 gives an empty string.
    size_t n = strnlen(from, size_t(max - 1));
    std::memmove(to, from, n);
    to[n] = 0;
    return to;
}

LPSTR lstrcat(LPSTR to, LPCSTR from)
{
    if (!to) return nullptr;
    // A null source leaves the destination unchanged.
    if (!from) return to;
    std::memmove(to + std::strlen(to), from, std::strlen(from) + 1);
    return to;
}

int lstrcmp(LPCSTR a, LPCSTR b)
{
    if (!a) a = "";
    if (!b) b = "";
    for (;; ++a, ++b) {
        auto ca = static_cast<unsigned char>(*a);
        auto cb = static_cast<unsigned char>(*b);
        // Bytes are compared as unsigned, so those above 127 sort after ASCII. The result is only
        // ever -1, 0 or 1.
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
}

int lstrcmpi(LPCSTR a, LPCSTR b)
{
    if (!a) a = "";
    if (!b) b = "";
    for (;; ++a, ++b) {
        // Letters are folded to lower case before comparing, so "A_" sorts before "AZ", because
        // '_' is below 'z'.
        auto ca = static_cast<unsigned char>(Lower(*a));
        auto cb = static_cast<unsigned char>(Lower(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
}

// Either a string converted in place, or a single character passed in the
// low word of the pointer and returned the same way.
LPSTR CharUpper(LPSTR s)
{
    // A pointer value small enough to be an integer resource is taken as a character: only its low
    // byte is converted, and it is returned the same way.
    if (IS_INTRESOURCE(s)) return MAKEINTRESOURCE(static_cast<unsigned char>(Upper(char(LOWORD(s)))));
    for (char* p = s; *p; ++p) *p = Upper(*p);
    return s;
}

LPSTR CharLower(LPSTR s)
{
    if (IS_INTRESOURCE(s)) return MAKEINTRESOURCE(static_cast<unsigned char>(Lower(char(LOWORD(s)))));
    for (char* p = s; *p; ++p) *p = Lower(*p);
    return s;
}

DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                    va_list* args)
{
    // Only system texts are served. Without FORMAT_MESSAGE_FROM_SYSTEM, or without a buffer, the
    // call fails with ERROR_INVALID_PARAMETER.
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char* text = SystemTextOf(messageId);
    if (!text) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    DWORD len = DWORD(std::strlen(text));
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        // The caller frees the text with LocalFree.
        DWORD bytes = len + 1 > size ? len + 1 : size;
        auto* block = static_cast<LPSTR>(LocalAlloc(LMEM_FIXED, bytes));
        if (!block) return 0;
        std::memcpy(block, text, len + 1);
        *reinterpret_cast<LPSTR*>(buffer) = block;
        return len;
    }
    // Otherwise size must hold the text and its NUL; when it is smaller, nothing is copied. The
    // length returned leaves out the NUL.
    if (size < len + 1) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text, len + 1);
    return len;
}

// The low byte 0x03 holds the major number and the next byte 0x5F the minor, 95.
DWORD GetVersion(void)
{
    // Major 3, minor 95. Not 3.10: quorvex32's superclasses would then
    // clear the style bits 4-15 of their buttons.
    return 0x5F03;
}

}  // extern "C"
