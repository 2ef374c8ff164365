// A peekable token stream that expands object-like macros, and the integer
// expressions of scripts and #if lines.
#pragma once

#include <deque>
#include <functional>

#include "lexer.h"

namespace rc {

class TokenStream {
public:
    using Source = std::function<Token()>;
    TokenStream(Source source, const Preprocessor* macros) : source_(std::move(source)), macros_(macros) {}

    // The k-th token ahead, macros expanded.
    const Token& Peek(size_t k = 0);
    Token Next();
    void PushFront(Token t) { pending_.push_front(std::move(t)); }

private:
    void Expand(size_t index);

    Source source_;
    const Preprocessor* macros_;
    std::deque<Token> pending_;
};

struct Value {
    int64_t v = 0;
    bool isLong = false;  // some number in it carried an L suffix
};

// Gives the value of a name that is not a macro; false when it has none.
using SymbolLookup = std::function<bool(const std::string& name, int64_t* value)>;

// A C-style integer expression: || && | ^ & == != < > <= >= << >> + - * / %
// with unary - + ~ ! and parentheses.
Value ParseExpression(TokenStream& ts, const SymbolLookup& lookup);

// The same without the operators below '|'s precedence, so a caller can
// take '|' terms one by one (styles with NOT).
Value ParseTerm(TokenStream& ts, const SymbolLookup& lookup);

}  // namespace rc
