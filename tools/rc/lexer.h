// Tokens of a resource script and the preprocessor that produces them:
// #include, #define (object-like), #undef, #if/#ifdef/#ifndef/#elif/#else/
// #endif, #pragma once and #error. Headers (.h, .c) only contribute their
// directives, so a script can include the C header that names its ids.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

struct Location {
    std::string file;
    int line = 0;
};

// A script fault; reported as "file:line: message".
class Error : public std::runtime_error {
public:
    Error(Location where, const std::string& message) : std::runtime_error(message), where(std::move(where)) {}
    Location where;
};

enum class Tok { End, Ident, Number, String, Punct };

struct Token {
    Tok kind = Tok::End;
    std::string text;   // identifier or punctuator spelling; a string's raw text between its quotes
    std::string bytes;  // a string's bytes after escapes
    std::vector<uint16_t> wide;  // an L"..." string's 16-bit characters
    bool isWide = false;
    int64_t number = 0;
    bool isLong = false;  // an L suffix on a number
    Location where;
    std::vector<std::string> hidden;  // macros this token came from, which it may not expand again

    bool Is(const char* s) const { return (kind == Tok::Punct || kind == Tok::Ident) && text == s; }
};

struct Macro {
    std::vector<Token> body;
    bool functionLike = false;
    std::string unusable;  // why the body cannot be used, when it is not script syntax
};

class Preprocessor {
public:
    Preprocessor(std::vector<std::string> includeDirs, std::map<std::string, std::string> defines);
    ~Preprocessor();

    void Open(const std::string& path);
    // The next token of the script with directives applied and macros not
    // yet expanded.
    Token NextRaw();

    const Macro* FindMacro(const std::string& name) const;
    // A file named in the script, found beside the file that names it, in
    // the working directory or in an include directory; recorded as read.
    std::string ResolveFile(const std::string& name, const Location& from, bool record = true);
    const std::vector<std::string>& FilesRead() const { return filesRead_; }

private:
    struct Source;
    struct Cond {
        bool active;        // this branch is being read
        bool taken;         // some branch of this #if has been taken
        bool parentActive;  // the enclosing region is being read
        bool sawElse;
        Location where;
    };

    bool Reading() const;
    void Directive(Source& s);
    void Include(const std::string& name, bool angled, const Location& where);
    bool EvaluateCondition(std::vector<Token> tokens, const Location& where);
    void SkipLine(Source& s);
    Token LexToken(Source& s);
    void Record(const std::string& path);

    std::vector<std::string> includeDirs_;
    std::map<std::string, Macro> macros_;
    std::vector<std::unique_ptr<Source>> stack_;
    std::vector<Cond> conds_;
    std::set<std::string> onceFiles_;
    std::vector<std::string> filesRead_;
    Location lastWhere_;
};

// Lexes one line of text (a #define body, a -D value) into tokens.
std::vector<Token> LexLine(const std::string& text, const Location& where);

}  // namespace rc
