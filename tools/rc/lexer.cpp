/*
 * Turns resource-script text into tokens and runs a small C-style preprocessor over a stack of
 * open files. Preprocessor::NextRaw pulls from the innermost Source. It skips blanks and comments
 * with the file-local helpers, hands a line starting with '#' to Directive, and lexes anything
 * else with LexOne, but only while the innermost conditional is active and the file is not
 * header-only. Directive pushes and pops conds_ entries, opens nested files through ResolveFile
 * and Include, and fills macros_. LexLine lexes one string for macro bodies, -D values and
 * directive operands. Open must be called first, or NextRaw returns only End tokens.
 */
#include "lexer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "expr.h"

namespace fs = std::filesystem;

namespace rc {

namespace {

// Checked in Include against stack_.size(). The top-level script fills one level, so at most 31
// includes can nest beneath it.
constexpr int kMaxIncludeDepth = 32;

bool IsIdentStart(char c)
{
    // The cast to unsigned char keeps bytes above 0x7F from reaching isalpha as negative values,
    // for which the C library's behaviour is undefined; the same holds for every ctype call in
    // this file.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Returns -1 for anything that is not a hex digit, including the '\0' that Cursor::Peek returns
// past the end, so every hex-digit loop also stops at the end of the text.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// ASCII-only lowercasing, used to compare file names and extensions without regard to case.
std::string Lower(std::string s)
{
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Binary mode hands line endings to the lexer unchanged; a '\r' is later skipped as a blank. On
// failure *text is left as it was.
bool ReadWholeFile(const std::string& path, std::string* text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    *text = ss.str();
    return true;
}

// A position in a text being lexed.
struct Cursor {
    // Borrowed and not owned: the text must outlive the cursor. Source keeps its text next to its
    // Cursor, and Sources live behind unique_ptr, so the pointer survives when stack_ grows.
    const std::string* text = nullptr;
    size_t pos = 0;
    int line = 1;
    std::string file;

    bool AtEnd() const { return pos >= text->size(); }
    // Past the end this yields '\0' instead of failing, and the scanning loops rely on that to
    // stop.
    char Peek(size_t k = 0) const { return pos + k < text->size() ? (*text)[pos + k] : '\0'; }
    // Get does not check the end; each caller tests AtEnd or Peek first. Crossing a '\n' is the
    // only thing that advances the line count.
    char Get()
    {
        char c = (*text)[pos++];
        if (c == '\n') ++line;
        return c;
    }
    Location Here() const { return {file, line}; }
};

// Reads the characters of a quoted string after its opening quote. Inside a
// string both \" and "" stand for a quote.
void LexStringBody(Cursor& c, Token& t, bool wide)
{
    // Taken before any character is read, so an unterminated string is reported on the line where
    // it opened.
    Location start = c.Here();
    // Wide strings keep each value as a 16-bit unit, while narrow ones keep only the low byte. For
    // example, the octal escape \777 is 511: a wide string stores 511, a narrow one 0xFF.
    auto put = [&](uint32_t ch) {
        if (wide) {
            t.wide.push_back(uint16_t(ch));
        } else {
            t.bytes.push_back(char(ch & 0xFF));
        }
    };
    for (;;) {
        // A string may not run past the end of its line.
        if (c.AtEnd() || c.Peek() == '\n') throw Error(start, "unterminated string");
        char ch = c.Get();
        if (ch == '"') {
            if (c.Peek() == '"') {
                c.Get();
                // The raw text keeps both quotes of a doubled "" while only one quote byte is
                // emitted.
                t.text += "\"\"";
                put('"');
                continue;
            }
            return;
        }
        // t.text accumulates the raw spelling, escapes included; FileName relies on this so a
        // backslash in a path is not read as an escape.
        t.text.push_back(ch);
        if (ch != '\\') {
            put(static_cast<unsigned char>(ch));
            continue;
        }
        if (c.AtEnd() || c.Peek() == '\n') throw Error(start, "unterminated string");
        char e = c.Get();
        t.text.push_back(e);
        switch (e) {
            case 'n': put('\n'); break;
            case 't': put('\t'); break;
            case 'r': put('\r'); break;
            case 'a': put('\a'); break;
            case 'b': put('\b'); break;
            case 'f': put('\f'); break;
            case 'v': put('\v'); break;
            case 'x':
            case 'X': {
                uint32_t v = 0;
                // Narrow strings take at most two hex digits and wide ones four. Digits beyond
                // that are ordinary characters: narrow "\x414" gives 0x41 followed by '4'.
                int digits = 0, maxDigits = wide ? 4 : 2;
                while (digits < maxDigits && HexDigit(c.Peek()) >= 0) {
                    char d = c.Get();
                    t.text.push_back(d);
                    v = v * 16 + uint32_t(HexDigit(d));
                    ++digits;
                }
                // Reported at the cursor, that is at the character after \x, instead of at the
                // string's start.
                if (digits == 0) throw Error(c.Here(), "\\x needs hexadecimal digits");
                put(v);
                break;
            }
            default:
                // At most three octal digits in all, e.g. \101 is 65 and \0 is 0.
                if (e >= '0' && e <= '7') {
                    uint32_t v = uint32_t(e - '0');
                    for (int i = 0; i < 2 && c.Peek() >= '0' && c.Peek() <= '7'; ++i) {
                        char d = c.Get();
                        t.text.push_back(d);
                        v = v * 8 + uint32_t(d - '0');
                    }
                    put(v);
                } else {
                    // Any other escaped character is emitted as itself, so "\q" yields 'q'.
                    put(static_cast<unsigned char>(e));  // \\ \" \' \? and the rest stand for themselves
                }
        }
    }
}

// Reads a decimal number, or a hex number after 0x or 0X; a leading 0 does not mean octal, so 010
// is ten. The value is checked against 32 bits after every digit, so the 64-bit accumulator cannot
// overflow: 4294967295 passes and 4294967296 throws.
void LexNumber(Cursor& c, Token& t)
{
    Location where = c.Here();
    uint64_t v = 0;
    std::string digits;
    if (c.Peek() == '0' && (c.Peek(1) == 'x' || c.Peek(1) == 'X')) {
        c.Get();
        c.Get();
        while (HexDigit(c.Peek()) >= 0) {
            digits.push_back(c.Get());
            v = v * 16 + uint64_t(HexDigit(digits.back()));
            if (v > 0xFFFFFFFFull) throw Error(where, "number too large");
        }
        // "0x" with no digits after it.
        if (digits.empty()) throw Error(where, "malformed number");
        t.text = "0x" + digits;
    } else {
        while (std::isdigit(static_cast<unsigned char>(c.Peek()))) {
            digits.push_back(c.Get());
            v = v * 10 + uint64_t(digits.back() - '0');
            if (v > 0xFFFFFFFFull) throw Error(where, "number too large");
        }
        t.text = digits;
    }
    // Any run of L, l, U and u is accepted in any order; only the presence of L is kept, and
    // callers use it to choose a 32-bit width.
    while (c.Peek() == 'L' || c.Peek() == 'l' || c.Peek() == 'U' || c.Peek() == 'u') {
        char s = c.Get();
        if (s == 'L' || s == 'l') t.isLong = true;
    }
    // A letter, digit or underscore straight after the number, as in 12ab or 0x1G, makes the whole
    // token malformed.
    if (IsIdentChar(c.Peek())) throw Error(where, "malformed number");
    t.kind = Tok::Number;
    t.number = int64_t(v);
}

// One token at the cursor, which is on a character that is not blank.
Token LexOne(Cursor& c)
{
    Token t;
    t.where = c.Here();
    char ch = c.Peek();
    // Checked before identifiers so that the L of L"..." is not taken as a name.
    if ((ch == 'L' || ch == 'l') && c.Peek(1) == '"') {
        c.Get();
        c.Get();
        t.kind = Tok::String;
        t.isWide = true;
        LexStringBody(c, t, true);
        return t;
    }
    // The dot joins only when an identifier character follows it: "res.bmp" and "a.1" are single
    // tokens, while "a." ends before the dot.
    if (IsIdentStart(ch)) {
        // A dot joins an identifier to what follows, so that an unquoted file
        // name ("field.bmp") is one token.
        while (IsIdentChar(c.Peek()) || (c.Peek() == '.' && IsIdentChar(c.Peek(1)))) t.text.push_back(c.Get());
        t.kind = Tok::Ident;
        return t;
    }
    if (std::isdigit(static_cast<unsigned char>(ch))) {
        LexNumber(c, t);
        return t;
    }
    if (ch == '"') {
        c.Get();
        t.kind = Tok::String;
        LexStringBody(c, t, false);
        return t;
    }
    // A character constant becomes a Number token holding its byte value.
    if (ch == '\'') {
        c.Get();
        Token inner;
        std::string body;
        for (;;) {
            if (c.AtEnd() || c.Peek() == '\n') throw Error(t.where, "unterminated character constant");
            char x = c.Get();
            if (x == '\'') break;
            body.push_back(x);
            // The character after a backslash is copied with it, so an escaped quote does not end
            // the constant.
            if (x == '\\' && !c.AtEnd()) body.push_back(c.Get());
        }
        // Reuse the string rules for the escapes.
        std::string quoted = body + "\"";
        // The closing quote appended just above lets LexStringBody finish normally, and the
        // sub-cursor starts on the constant's line so escape errors point at it.
        Cursor sub{&quoted, 0, t.where.line, t.where.file};
        LexStringBody(sub, inner, false);
        // Both '' and 'ab' are rejected here; '\xFF' gives 255 because the byte is read as
        // unsigned.
        if (inner.bytes.size() != 1) throw Error(t.where, "character constant must hold one character");
        t.kind = Tok::Number;
        t.number = static_cast<unsigned char>(inner.bytes[0]);
        t.text = "'" + body + "'";
        return t;
    }
    // Tried before the single-character table, so "<<" is one token instead of two '<'.
    static const char* const kTwoChar[] = {"||", "&&", "==", "!=", "<=", ">=", "<<", ">>"};
    for (const char* p : kTwoChar) {
        if (ch == p[0] && c.Peek(1) == p[1]) {
            c.Get();
            c.Get();
            t.kind = Tok::Punct;
            t.text = p;
            return t;
        }
    }
    // strchr also matches the terminating '\0' of its set, hence the extra test; a NUL byte in the
    // text falls through to the error.
    if (std::strchr(",{}()|&^~!+-*/%<>=;:?[].", ch) && ch != '\0') {
        c.Get();
        t.kind = Tok::Punct;
        t.text = std::string(1, ch);
        return t;
    }
    throw Error(t.where, std::string("unexpected character '") +
                             (std::isprint(static_cast<unsigned char>(ch)) ? std::string(1, ch)
                                                                            : "\\x" + std::to_string(int(ch))) +
                             "'");
}

// Skips a /* */ comment the cursor stands on; one left open is reported at
// `start`.
void SkipBlockComment(Cursor& c, const Location& start)
{
    c.Get();
    c.Get();
    // Every character goes through Get, so a comment spanning lines keeps the line count right.
    while (!(c.Peek() == '*' && c.Peek(1) == '/')) {
        if (c.AtEnd()) throw Error(start, "unterminated comment");
        c.Get();
    }
    c.Get();
    c.Get();
}

// Skips blanks and comments on the current line; false at its end.
bool SkipBlanksInLine(Cursor& c)
{
    // The newline itself is never consumed; it is left for NextRaw, which sets atLineStart when it
    // takes it. A block comment may carry the cursor onto a later line, and the scan goes on
    // there.
    for (;;) {
        char ch = c.Peek();
        if (c.AtEnd() || ch == '\n') return false;
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\f' || ch == '\v') {
            c.Get();
        } else if (ch == '/' && c.Peek(1) == '/') {
            while (!c.AtEnd() && c.Peek() != '\n') c.Get();
        } else if (ch == '/' && c.Peek(1) == '*') {
            SkipBlockComment(c, c.Here());
        } else {
            return true;
        }
    }
}

}  // namespace

// Throws Error on the first character that does not lex; an empty or all-blank text gives an empty
// vector.
std::vector<Token> LexLine(const std::string& text, const Location& where)
{
    Cursor c{&text, 0, where.line, where.file};
    std::vector<Token> out;
    while (SkipBlanksInLine(c)) {
        Token t = LexOne(c);
        // Every token gets the caller's location, so a macro body used later reports the line of
        // its #define.
        t.where = where;
        out.push_back(std::move(t));
    }
    return out;
}

// One open file: its text, the cursor into it, its resolved path and per-file state. headerOnly
// means only its directives count. atLineStart is set after each newline and cleared at the first
// token, so '#' opens a directive only as the first thing on a line. condBase is the size of
// conds_ when the file was opened, which keeps a file from closing an outer file's #if and lets
// NextRaw spot an #if still open at the file's end.
struct Preprocessor::Source {
    std::string text;
    Cursor cur;
    std::string path;  // resolved path, for #pragma once and relative names
    bool headerOnly = false;
    bool atLineStart = true;
    size_t condBase = 0;
};

// RC_INVOKED is defined as 1 before the -D values are applied, so a -D of the same name replaces
// it. A -D value that does not lex throws from the constructor.
Preprocessor::Preprocessor(std::vector<std::string> includeDirs, std::map<std::string, std::string> defines)
    : includeDirs_(std::move(includeDirs))
{
    macros_["RC_INVOKED"].body = LexLine("1", {"<built-in>", 0});
    for (const auto& [name, value] : defines) macros_[name].body = LexLine(value, {"<command line>", 0});
}

Preprocessor::~Preprocessor() = default;

void Preprocessor::Record(const std::string& path)
{
    // Keeps the order in which files were first read and drops repeats.
    if (std::find(filesRead_.begin(), filesRead_.end(), path) == filesRead_.end()) filesRead_.push_back(path);
}

void Preprocessor::Open(const std::string& path)
{
    auto s = std::make_unique<Source>();
    if (!ReadWholeFile(path, &s->text)) throw Error({path, 0}, "cannot read the script");
    std::error_code ec;
    s->path = fs::absolute(path, ec).lexically_normal().string();
    s->cur = Cursor{&s->text, 0, 1, path};
    s->condBase = conds_.size();
    Record(s->path);
    stack_.push_back(std::move(s));
}

const Macro* Preprocessor::FindMacro(const std::string& name) const
{
    // The pointer refers into macros_: an #undef of the name invalidates it, and a later #define
    // changes what it points to.
    auto it = macros_.find(name);
    return it == macros_.end() ? nullptr : &it->second;
}

// Backslashes become slashes first. An absolute name is tried only as given. A relative one is
// tried beside the file now being read, then in the working directory, then in each include
// directory in order. Each directory gets an exact match first and then a case-insensitive one.
// Returns an empty string when nothing matches; record is false only for #include, which records
// after reading.
std::string Preprocessor::ResolveFile(const std::string& rawName, const Location& from, bool record)
{
    std::string name = rawName;
    std::replace(name.begin(), name.end(), '\\', '/');
    std::vector<fs::path> dirs;
    fs::path p(name);
    if (p.is_absolute()) {
        dirs.push_back("");
    } else {
        if (!stack_.empty()) dirs.push_back(fs::path(stack_.back()->path).parent_path());
        dirs.push_back(fs::current_path());
        for (const auto& d : includeDirs_) dirs.push_back(d);
    }
    std::error_code ec;
    for (const auto& d : dirs) {
        fs::path candidate = d.empty() ? p : d / p;
        if (fs::is_regular_file(candidate, ec)) {
            std::string found = fs::absolute(candidate, ec).lexically_normal().string();
            if (record) Record(found);
            return found;
        }
        // Names written on Windows may differ in case from the file on disk.
        fs::path parent = candidate.parent_path();
        std::string want = Lower(candidate.filename().string());
        std::vector<fs::path> matches;
        // The error_code constructor makes a missing directory yield no entries instead of
        // throwing.
        for (const auto& entry : fs::directory_iterator(parent, ec)) {
            if (entry.is_regular_file(ec) && Lower(entry.path().filename().string()) == want)
                matches.push_back(entry.path());
        }
        if (!matches.empty()) {
            // Sorting picks the same file on every run when several differ only in case: of
            // Title.BMP and title.bmp, Title.BMP comes first because 'T' sorts before 't'.
            std::sort(matches.begin(), matches.end());
            std::string found = fs::absolute(matches.front(), ec).lexically_normal().string();
            if (record) Record(found);
            return found;
        }
    }
    return {};
}

bool Preprocessor::Reading() const
{
    // Only the innermost entry needs checking, because conditionals inside a skipped region are
    // pushed with active false.
    return conds_.empty() || conds_.back().active;
}

void Preprocessor::Include(const std::string& name, bool angled, const Location& where)
{
    if (int(stack_.size()) >= kMaxIncludeDepth) throw Error(where, "#include nested too deeply");
    std::string path = ResolveFile(name, where, false);
    if (path.empty()) {
        if (angled) return;  // a system header: it holds nothing a script needs
        throw Error(where, "cannot find include file '" + name + "'");
    }
    // Matched by resolved path, so two spellings of the same file still count as one.
    if (onceFiles_.count(path)) return;
    auto s = std::make_unique<Source>();
    if (!ReadWholeFile(path, &s->text)) throw Error(where, "cannot read include file '" + name + "'");
    Record(path);
    std::string ext = Lower(fs::path(path).extension().string());
    // The extension is lowercased first, so Foo.H is header-only too.
    s->headerOnly = ext == ".h" || ext == ".hh" || ext == ".hpp" || ext == ".c" || ext == ".cpp" || ext == ".cxx";
    s->path = path;
    s->cur = Cursor{&s->text, 0, 1, path};
    s->condBase = conds_.size();
    stack_.push_back(std::move(s));
}

// Evaluates an #if or #elif operand. Because macros_.count is used, function-like and unusable
// macros both count as defined.
bool Preprocessor::EvaluateCondition(std::vector<Token> tokens, const Location& where)
{
    // "defined X" and "defined(X)" are settled before macros expand.
    std::vector<Token> line;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Tok::Ident && tokens[i].text == "defined") {
            size_t j = i + 1;
            bool paren = j < tokens.size() && tokens[j].Is("(");
            if (paren) ++j;
            if (j >= tokens.size() || tokens[j].kind != Tok::Ident) throw Error(where, "defined needs a name");
            Token n;
            n.kind = Tok::Number;
            n.number = macros_.count(tokens[j].text) ? 1 : 0;
            n.text = std::to_string(n.number);
            n.where = where;
            if (paren) {
                ++j;
                if (j >= tokens.size() || !tokens[j].Is(")")) throw Error(where, "defined( needs a closing )");
            }
            line.push_back(n);
            i = j;
        } else {
            line.push_back(tokens[i]);
        }
    }
    if (line.empty()) throw Error(where, "#if needs an expression");
    size_t next = 0;
    // Once the line is used up, this callback keeps returning End tokens carrying the directive's
    // location.
    TokenStream ts(
        [&]() -> Token {
            if (next < line.size()) return line[next++];
            Token end;
            end.where = where;
            return end;
        },
        this);
    // Names that are not macros count as 0 in a condition.
    Value v = ParseExpression(ts, [](const std::string&, int64_t* out) {
        *out = 0;
        return true;
    });
    // Anything left after a complete expression, as in "#if 1 2", is an error.
    if (ts.Peek().kind != Tok::End) throw Error(where, "unexpected '" + ts.Peek().text + "' in #if");
    return v.v != 0;
}

void Preprocessor::Directive(Source& s)
{
    Cursor& c = s.cur;
    // Taken before the '#' is consumed, so every fault in the directive points at its line.
    Location where = c.Here();
    c.Get();  // '#'
    // The logical line: continuations joined, comments dropped.
    std::string line;
    for (;;) {
        if (c.AtEnd()) break;
        char ch = c.Peek();
        if (ch == '\n') break;
        // A backslash before a newline or "\r\n" joins the next line with a space in between;
        // "#define X 1 \" continues onto the following line.
        if (ch == '\\' && (c.Peek(1) == '\n' || (c.Peek(1) == '\r' && c.Peek(2) == '\n'))) {
            c.Get();
            if (c.Peek() == '\r') c.Get();
            c.Get();
            line.push_back(' ');
            continue;
        }
        if (ch == '/' && c.Peek(1) == '/') {
            while (!c.AtEnd() && c.Peek() != '\n') c.Get();
            break;
        }
        if (ch == '/' && c.Peek(1) == '*') {
            // The comment may span lines; it is replaced by a space, and the start line is used if
            // it is never closed.
            SkipBlockComment(c, where);
            line.push_back(' ');
            continue;
        }
        if (ch == '"' || ch == '\'') {
            char q = c.Get();
            line.push_back(q);
            while (!c.AtEnd() && c.Peek() != '\n') {
                char x = c.Get();
                line.push_back(x);
                if (x == '\\' && !c.AtEnd() && c.Peek() != '\n') {
                    line.push_back(c.Get());
                } else if (x == q) {
                    break;
                }
            }
            continue;
        }
        line.push_back(c.Get());
    }

    // Blanks may sit between '#' and the name: "#  define X 1" gives name "define". A lone '#' is
    // a null directive.
    size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t nameStart = i;
    while (i < line.size() && IsIdentChar(line[i])) ++i;
    std::string name = line.substr(nameStart, i - nameStart);
    std::string rest = line.substr(i);
    if (name.empty()) {
        if (rest.find_first_not_of(" \t\r") != std::string::npos && Reading())
            throw Error(where, "malformed directive");
        return;
    }

    if (name == "if" || name == "ifdef" || name == "ifndef") {
        // Inside a skipped region, a nested #if is pushed as already taken with an inactive
        // parent, so none of its #elif or #else branches can turn on.
        if (!Reading()) {
            conds_.push_back({false, true, false, false, where});
            return;
        }
        bool value;
        if (name == "if") {
            value = EvaluateCondition(LexLine(rest, where), where);
        } else {
            auto toks = LexLine(rest, where);
            if (toks.size() != 1 || toks[0].kind != Tok::Ident) throw Error(where, "#" + name + " needs one name");
            value = macros_.count(toks[0].text) != 0;
            if (name == "ifndef") value = !value;
        }
        conds_.push_back({value, value, true, false, where});
        return;
    }
    if (name == "elif" || name == "else" || name == "endif") {
        // Stops at condBase, so an #else in an included file cannot reach a conditional opened in
        // the file that included it.
        if (conds_.size() <= s.condBase) throw Error(where, "#" + name + " without #if");
        Cond& top = conds_.back();
        if (name == "endif") {
            conds_.pop_back();
        } else if (top.sawElse) {
            throw Error(where, "#" + name + " after #else");
        } else if (name == "else") {
            top.sawElse = true;
            // An #else is read only if the parent region is read and no earlier branch was taken.
            top.active = top.parentActive && !top.taken;
            top.taken = true;
        } else {
            // The && stops before evaluating the condition once a branch was taken or the parent
            // is skipped, so such an #elif is never parsed. Example: in #if 0, #elif 1, #elif 1,
            // only the first #elif is read.
            top.active = top.parentActive && !top.taken && EvaluateCondition(LexLine(rest, where), where);
            top.taken = top.taken || top.active;
        }
        return;
    }
    // Every directive below, unknown ones included, is ignored in a skipped region.
    if (!Reading()) return;

    if (name == "include") {
        size_t a = rest.find_first_not_of(" \t");
        if (a == std::string::npos) throw Error(where, "#include needs a file name");
        char open = rest[a];
        // The name between the delimiters is taken verbatim with no escape processing, so
        // backslashes reach ResolveFile, which turns them into slashes. Text after the closing
        // delimiter is ignored.
        char close = open == '<' ? '>' : open == '"' ? '"' : '\0';
        size_t b = close ? rest.find(close, a + 1) : std::string::npos;
        if (b == std::string::npos) throw Error(where, "#include needs \"file\" or <file>");
        Include(rest.substr(a + 1, b - a - 1), open == '<', where);
        return;
    }
    if (name == "define") {
        size_t a = rest.find_first_not_of(" \t");
        if (a == std::string::npos || !IsIdentStart(rest[a])) throw Error(where, "#define needs a name");
        size_t b = a;
        while (b < rest.size() && IsIdentChar(rest[b])) ++b;
        Macro m;
        std::string macroName = rest.substr(a, b - a);
        // Only a '(' right after the name makes a function-like macro: "#define F (1)" with a
        // space is object-like with body "(1)".
        if (b < rest.size() && rest[b] == '(') {
            m.functionLike = true;  // kept only so that using one is a clear error
        } else {
            // A header may define things that are no script syntax; only a
            // use of such a macro is a fault.
            try {
                m.body = LexLine(rest.substr(b), where);
            } catch (const Error& e) {
                // The lexing error is kept in unusable rather than thrown, so the header still
                // loads.
                m.unusable = e.what();
            }
        }
        // Redefining a name silently replaces the earlier macro.
        macros_[macroName] = std::move(m);
        return;
    }
    if (name == "undef") {
        auto toks = LexLine(rest, where);
        if (toks.size() != 1 || toks[0].kind != Tok::Ident) throw Error(where, "#undef needs one name");
        // Undefining a name that is not defined does nothing.
        macros_.erase(toks[0].text);
        return;
    }
    if (name == "pragma") {
        auto toks = LexLine(rest, where);
        if (!toks.empty() && toks[0].Is("once")) onceFiles_.insert(s.path);
        return;
    }
    if (name == "error") {
        size_t a = rest.find_first_not_of(" \t");
        throw Error(where, "#error" + (a == std::string::npos ? std::string() : " " + rest.substr(a)));
    }
    // Accepted and ignored.
    if (name == "line" || name == "warning" || name == "ident") return;
    throw Error(where, "unknown directive #" + name);
}

void Preprocessor::SkipLine(Source& s)
{
    Cursor& c = s.cur;
    while (!c.AtEnd() && c.Peek() != '\n') {
        char ch = c.Peek();
        if (ch == '/' && c.Peek(1) == '*') {
            SkipBlockComment(c, c.Here());
        } else if (ch == '/' && c.Peek(1) == '/') {
            while (!c.AtEnd() && c.Peek() != '\n') c.Get();
        } else if (ch == '"' || ch == '\'') {
            char q = c.Get();
            while (!c.AtEnd() && c.Peek() != '\n') {
                char x = c.Get();
                if (x == '\\' && !c.AtEnd() && c.Peek() != '\n')
                    c.Get();
                else if (x == q)
                    break;
            }
        } else {
            c.Get();
        }
    }
}

Token Preprocessor::NextRaw()
{
    for (;;) {
        // Once every file is done, End is returned, and returned again on every later call.
        if (stack_.empty()) {
            Token end;
            end.where = lastWhere_;
            return end;
        }
        Source& s = *stack_.back();
        Cursor& c = s.cur;
        if (!SkipBlanksInLine(c)) {
            if (c.AtEnd()) {
                // Conditionals this file opened must all be closed before it ends; the error
                // points at the innermost open one.
                if (conds_.size() > s.condBase) throw Error(conds_.back().where, "#if without #endif");
                // Set here only if no token has been returned yet; otherwise the End token carries
                // the position of the last real token.
                if (lastWhere_.file.empty()) lastWhere_ = c.Here();
                // Popping resumes the including file just after its #include text; that line's
                // newline is still ahead, so atLineStart is set again there.
                stack_.pop_back();
                continue;
            }
            c.Get();  // the newline
            s.atLineStart = true;
            continue;
        }
        if (s.atLineStart && c.Peek() == '#') {
            Directive(s);
            continue;
        }
        s.atLineStart = false;
        // In a header-only file everything except directives is skipped, so C declarations that
        // would not lex as script cause no error.
        if (!Reading() || s.headerOnly) {
            SkipLine(s);
            continue;
        }
        Token t = LexOne(c);
        lastWhere_ = t.where;
        return t;
    }
}

}  // namespace rc
