/*
 * Turns tokens from a source function into macro-expanded lookahead and evaluates C-style integer
 * expressions over it. TokenStream keeps a deque of pending tokens; Peek fills and expands it up
 * to the requested position, and Next takes from its front. The parser descends through Levels
 * from the loosest operator down to ParseUnary and ParsePrimary, and a file-wide counter bounds
 * the recursion depth. After every binary operator, results are folded back into a 32-bit range.
 */
#include "expr.h"

#include <algorithm>

namespace rc {

namespace {
constexpr size_t kMaxExpansion = 1 << 16;
}

// Replaces the token at index with its macro's body until the token there is no longer an
// expandable macro. Each body token inherits the use's hidden list plus the macro's own name. A
// macro that names itself therefore leaves that mention unexpanded instead of recursing.
void TokenStream::Expand(size_t index)
{
    size_t rounds = 0;
    for (;;) {
        // Fetched afresh each round, because the erase and insert below invalidate references into
        // the deque.
        Token& t = pending_[index];
        if (t.kind != Tok::Ident || !macros_) return;
        const Macro* m = macros_->FindMacro(t.text);
        if (!m || std::find(t.hidden.begin(), t.hidden.end(), t.text) != t.hidden.end()) return;
        if (m->functionLike) throw Error(t.where, "function-like macro '" + t.text + "' cannot be used here");
        if (!m->unusable.empty()) throw Error(t.where, "macro '" + t.text + "' cannot be used: " + m->unusable);
        // Caps a chain of expansions at one position at 65536 rounds.
        if (++rounds > kMaxExpansion) throw Error(t.where, "macro '" + t.text + "' expands without end");
        Token use = std::move(t);
        pending_.erase(pending_.begin() + std::ptrdiff_t(index));
        std::vector<Token> body = m->body;
        for (auto& b : body) {
            b.where = use.where;  // errors point at the use, not the definition
            b.hidden = use.hidden;
            b.hidden.push_back(use.text);
        }
        pending_.insert(pending_.begin() + std::ptrdiff_t(index), body.begin(), body.end());
        // If the empty body left index past the end, one more token is pulled from the source;
        // otherwise the loop re-examines the token that moved into index.
        if (body.empty()) {
            // An empty macro vanishes; look at whatever now takes its place.
            if (index >= pending_.size()) pending_.push_back(source_());
        }
    }
}

const Token& TokenStream::Peek(size_t k)
{
    // Expanding a position can remove its token or push later tokens along. Positions up to k are
    // therefore settled in order, each refilled and re-expanded while expansion leaves it empty.
    for (size_t i = 0; i <= k; ++i) {
        while (pending_.size() <= i) pending_.push_back(source_());
        Expand(i);
        while (pending_.size() <= i) {
            pending_.push_back(source_());
            Expand(i);
        }
    }
    return pending_[k];
}

Token TokenStream::Next()
{
    // Ensures the front token exists and is fully expanded before it is taken.
    Peek();
    Token t = std::move(pending_.front());
    pending_.pop_front();
    return t;
}

namespace {

// Parentheses and unary operators nest by recursion; a script is refused
// well before the nesting could exhaust the stack.
constexpr int kMaxNesting = 256;
// Shared by every parse in this file; the guard's destructor restores it even when an Error
// unwinds through.
int nesting = 0;

struct NestingGuard {
    explicit NestingGuard(const Token& at)
    {
        if (nesting >= kMaxNesting) throw Error(at.where, "expression nested too deeply");
        ++nesting;
    }
    ~NestingGuard() { --nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

Value ParseUnary(TokenStream& ts, const SymbolLookup& lookup);

Value ParsePrimary(TokenStream& ts, const SymbolLookup& lookup)
{
    Token t = ts.Next();
    switch (t.kind) {
        case Tok::Number:
            return {t.number, t.isLong};
        case Tok::Ident: {
            // Identifiers reaching here are not macros, since Peek already expanded those; NOT
            // gets its own message instead of the undefined-symbol one.
            if (t.text == "NOT") throw Error(t.where, "NOT may only start a term of a style");
            int64_t v = 0;
            if (!lookup(t.text, &v)) throw Error(t.where, "undefined symbol '" + t.text + "'");
            return {v, false};
        }
        case Tok::Punct:
            if (t.text == "(") {
                Value v = ParseExpression(ts, lookup);
                Token close = ts.Next();
                if (!close.Is(")")) throw Error(close.where, "expected ')'");
                return v;
            }
            throw Error(t.where, "expected a number, found '" + t.text + "'");
        case Tok::String:
            throw Error(t.where, "expected a number, found a string");
        case Tok::End:
            break;
    }
    throw Error(t.where, "expected a number, found the end of the script");
}

Value ParseUnary(TokenStream& ts, const SymbolLookup& lookup)
{
    const Token& t = ts.Peek();
    // Each parenthesis re-enters ParseUnary through ParseExpression, so this one guard counts both
    // unary chains and parenthesis depth.
    NestingGuard guard(t);
    if (t.kind == Tok::Punct && (t.text == "-" || t.text == "+" || t.text == "~" || t.text == "!")) {
        std::string op = ts.Next().text;
        Value v = ParseUnary(ts, lookup);
        if (op == "-") v.v = -v.v;
        if (op == "~") v.v = ~v.v;
        // ! yields 0 or 1, unary + leaves the value as it is, and isLong carries through from the
        // operand.
        if (op == "!") v.v = !v.v;
        return v;
    }
    return ParsePrimary(ts, lookup);
}

// Binary levels from the loosest.
const std::vector<std::vector<std::string>>& Levels()
{
    static const std::vector<std::vector<std::string>> levels = {
        {"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="}, {"<", ">", "<=", ">="}, {"<<", ">>"}, {"+", "-"},
        {"*", "/", "%"}};
    return levels;
}

// Index of "|" in Levels; ParseTerm starts one level tighter.
constexpr size_t kOrLevel = 2;

// Takes one operand from the next tighter level, then folds further operators of this level left
// to right: "10 - 4 - 3" gives (10 - 4) - 3 = 3.
Value ParseLevel(TokenStream& ts, const SymbolLookup& lookup, size_t level)
{
    if (level >= Levels().size()) return ParseUnary(ts, lookup);
    Value left = ParseLevel(ts, lookup, level + 1);
    for (;;) {
        const Token& t = ts.Peek();
        const auto& ops = Levels()[level];
        if (t.kind != Tok::Punct || std::find(ops.begin(), ops.end(), t.text) == ops.end()) return left;
        Token op = ts.Next();
        Value right = ParseLevel(ts, lookup, level + 1);
        int64_t a = left.v, b = right.v;
        int64_t r = 0;
        const std::string& o = op.text;
        if (o == "||") r = a || b;
        else if (o == "&&") r = a && b;
        else if (o == "|") r = a | b;
        else if (o == "^") r = a ^ b;
        else if (o == "&") r = a & b;
        else if (o == "==") r = a == b;
        else if (o == "!=") r = a != b;
        else if (o == "<") r = a < b;
        else if (o == ">") r = a > b;
        else if (o == "<=") r = a <= b;
        else if (o == ">=") r = a >= b;
        else if (o == "+") r = a + b;
        else if (o == "-") r = a - b;
        else if (o == "*") r = a * b;
        else if (o == "<<" || o == ">>") {
            if (b < 0 || b > 31) throw Error(op.where, "shift count out of range");
            // Left shifts go through uint64_t so that no signed overflow occurs, with counts
            // limited to 0-31.
            r = o == "<<" ? int64_t(uint64_t(a) << b) : a >> b;
        } else {
            if (b == 0) throw Error(op.where, "division by zero");
            r = o == "/" ? a / b : a % b;
        }
        // Keep values in 32 bits so that ~0 and 0xFFFFFFFF stay one number.
        if (r > 0xFFFFFFFFll || r < -0x80000000ll) r = int64_t(uint32_t(r));
        // The result counts as long if either operand was.
        left = {r, left.isLong || right.isLong};
    }
}

}  // namespace

Value ParseExpression(TokenStream& ts, const SymbolLookup& lookup)
{
    return ParseLevel(ts, lookup, 0);
}

Value ParseTerm(TokenStream& ts, const SymbolLookup& lookup)
{
    // Starts one level below '|', so a bare '|' ends the term and stays in the stream for the
    // caller.
    return ParseLevel(ts, lookup, kOrLevel + 1);
}

}  // namespace rc
