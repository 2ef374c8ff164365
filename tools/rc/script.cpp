/*
 * Parses the statements of a resource script into encoded resources. Compiler reads tokens through
 * a TokenStream fed by the Preprocessor's NextRaw, and Statement dispatches each top-level
 * statement to a handler for string tables, data, bitmaps, icons, dialogs, menus or accelerators.
 * Each handler builds its bytes, either directly or through EncodeDialog, EncodeMenu,
 * EncodeAccelerators or the file loaders, and passes them to Add, which refuses a second resource
 * with the same type and name. Run loops until the End token and returns the resources in the
 * order they were defined, together with the files the preprocessor read. The first fault throws
 * Error and ends the compile.
 */
#include "script.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>

#include "expr.h"
#include "symbols.h"

namespace rc {

namespace {

// Window style bits with their Win32 values; they build dialog and control styles when the script
// gives none.
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_CAPTION = 0x00C00000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_GROUP = 0x00020000;
constexpr uint32_t WS_TABSTOP = 0x00010000;
// Added to every dialog that has a FONT statement, whether or not STYLE was given.
constexpr uint32_t DS_SETFONT = 0x40;

// Ordinals of the predefined control classes, stored in place of a class name.
enum : uint16_t { kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84, kComboBox = 0x85 };

// The short control statements: class, style added to WS_CHILD | WS_VISIBLE,
// and whether the statement starts with a text.
struct ControlKind {
    const char* keyword;
    uint16_t cls;
    uint32_t style;
    bool hasText;
};

// Each style is ORed onto WS_CHILD | WS_VISIBLE. For example, DEFPUSHBUTTON gives 0x50000000 |
// 0x00010000 | 0x1 = 0x50010001.
constexpr ControlKind kControls[] = {
    {"LTEXT", kStatic, 0x0000 | WS_GROUP, true},
    {"RTEXT", kStatic, 0x0002 | WS_GROUP, true},
    {"CTEXT", kStatic, 0x0001 | WS_GROUP, true},
    {"PUSHBUTTON", kButton, 0x0000 | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", kButton, 0x0001 | WS_TABSTOP, true},
    {"CHECKBOX", kButton, 0x0002 | WS_TABSTOP, true},
    {"AUTOCHECKBOX", kButton, 0x0003 | WS_TABSTOP, true},
    {"RADIOBUTTON", kButton, 0x0004 | WS_TABSTOP, true},
    {"STATE3", kButton, 0x0005 | WS_TABSTOP, true},
    {"AUTO3STATE", kButton, 0x0006 | WS_TABSTOP, true},
    {"GROUPBOX", kButton, 0x0007, true},
    {"AUTORADIOBUTTON", kButton, 0x0009 | WS_TABSTOP, true},
    {"EDITTEXT", kEdit, 0x0000 | WS_BORDER | WS_TABSTOP, false},
    {"LISTBOX", kListBox, 0x0001 | WS_BORDER, false},
    {"COMBOBOX", kComboBox, 0x0001 | WS_TABSTOP, false},
    {"SCROLLBAR", kScrollBar, 0x0000, false},
    {"ICON", kStatic, 0x0003, true},
};

struct PredefinedClass {
    const char* name;
    uint16_t ord;
};
// ClassName compares against these without regard to case, so "button" also becomes ordinal 0x80.
constexpr PredefinedClass kClasses[] = {{"BUTTON", kButton},       {"EDIT", kEdit},          {"STATIC", kStatic},
                                        {"LISTBOX", kListBox},     {"SCROLLBAR", kScrollBar}, {"COMBOBOX", kComboBox}};

// Load and memory options, accepted and without meaning here.
constexpr const char* kMemoryOptions[] = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                          "PURE",    "IMPURE",     "SHARED", "NONSHARED"};

// These keywords are refused with a clear message instead of being read as a type of the script's
// own.
constexpr const char* kUnsupportedTypes[] = {"CURSOR",  "FONT",   "VERSIONINFO", "MESSAGETABLE", "MENUEX",
                                             "TOOLBAR", "DLGINIT", "HTML",       "PLUGPLAY",     "VXD",
                                             "ANICURSOR", "ANIICON", "FONTDIR"};

// ASCII comparison ignoring case; strings of different lengths never match.
bool IEquals(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Upper(std::string s)
{
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Describe(const Token& t)
{
    switch (t.kind) {
        case Tok::End: return "the end of the script";
        // A string is shown by its raw text, escapes as written.
        case Tok::String: return "\"" + t.text + "\"";
        default: return "'" + t.text + "'";
    }
}

class Compiler {
public:
    // pp_ is declared before ts_, so it is built first; the lambda given to ts_ calls it. A script
    // that cannot be read throws from this constructor.
    Compiler(const std::string& path, const Options& options)
        : pp_(options.includeDirs, options.defines), ts_([this] { return pp_.NextRaw(); }, &pp_)
    {
        pp_.Open(path);
    }

    Compiled Run()
    {
        while (ts_.Peek().kind != Tok::End) Statement();
        Compiled c;
        c.resources = std::move(out_);
        c.filesRead = pp_.FilesRead();
        return c;
    }

private:
    // ---- tokens ------------------------------------------------------------
    bool IsKeyword(const Token& t, const char* kw) const { return t.kind == Tok::Ident && IEquals(t.text, kw); }
    bool PeekKeyword(const char* kw) { return IsKeyword(ts_.Peek(), kw); }
    bool AcceptKeyword(const char* kw)
    {
        if (!PeekKeyword(kw)) return false;
        ts_.Next();
        return true;
    }
    bool Accept(const char* punct)
    {
        if (ts_.Peek().kind != Tok::Punct || ts_.Peek().text != punct) return false;
        ts_.Next();
        return true;
    }
    void Expect(const char* punct, const char* after)
    {
        if (!Accept(punct))
            throw Error(ts_.Peek().where,
                        std::string("expected '") + punct + "' after " + after + ", found " + Describe(ts_.Peek()));
    }
    // BEGIN and '{' are interchangeable, as are END and '}', and they may be mixed.
    bool AcceptBegin() { return AcceptKeyword("BEGIN") || Accept("{"); }
    bool AcceptEnd() { return AcceptKeyword("END") || Accept("}"); }
    void ExpectBegin(const std::string& what)
    {
        if (!AcceptBegin()) throw Error(ts_.Peek().where, "expected BEGIN for " + what + ", found " + Describe(ts_.Peek()));
    }
    // Called before AcceptEnd inside a block, so a script that stops early reports the missing END
    // instead of a parse error.
    void CheckNotEnd(const std::string& what)
    {
        if (ts_.Peek().kind == Tok::End) throw Error(ts_.Peek().where, "missing END of " + what);
    }

    // ---- values ------------------------------------------------------------
    Value Expr()
    {
        // Names in expressions are resolved through LookupBuiltin.
        return ParseExpression(ts_, [](const std::string& name, int64_t* v) { return LookupBuiltin(name, v); });
    }
    int64_t Int(int64_t lo, int64_t hi, const std::string& what)
    {
        // The range error points at the expression's first token.
        Location where = ts_.Peek().where;
        int64_t v = Expr().v;
        if (v < lo || v > hi)
            throw Error(where, what + " " + std::to_string(v) + " is out of range (" + std::to_string(lo) + " to " +
                                   std::to_string(hi) + ")");
        return v;
    }
    int16_t Coord(const char* what) { return int16_t(Int(-32768, 32767, what)); }
    // Negative values wrap into 16 bits, so -1 becomes 0xFFFF; Dword does the same in 32 bits,
    // giving 0xFFFFFFFF.
    uint16_t Word(const std::string& what) { return uint16_t(Int(-32768, 65535, what)); }
    uint32_t Dword(const std::string& what) { return uint32_t(Int(-0x80000000ll, 0xFFFFFFFFll, what)); }

    // A style: '|' terms on top of `base`; a NOT term clears its bits.
    uint32_t Style(uint32_t base)
    {
        for (;;) {
            bool clear = AcceptKeyword("NOT");
            Location where = ts_.Peek().where;
            // ParseTerm stops before '|', so this loop handles each '|' itself, and NOT can apply
            // to a single term. Terms apply left to right: with base 0x50000000, "NOT 0x10000000 |
            // 0x1" gives 0x40000000 and then 0x40000001.
            int64_t v = ParseTerm(ts_, [](const std::string& name, int64_t* out) { return LookupBuiltin(name, out); }).v;
            if (v < -0x80000000ll || v > 0xFFFFFFFFll) throw Error(where, "style value out of range");
            if (clear)
                base &= ~uint32_t(v);
            else
                base |= uint32_t(v);
            if (!Accept("|")) return base;
        }
    }

    std::string String(const char* what)
    {
        Token t = ts_.Next();
        if (t.kind != Tok::String) throw Error(t.where, std::string("expected ") + what + ", found " + Describe(t));
        std::string s = Narrow(t);
        // Adjacent strings join, as in C.
        while (ts_.Peek().kind == Tok::String) s += Narrow(ts_.Next());
        return s;
    }
    std::string Narrow(const Token& t)
    {
        if (!t.isWide) return t.bytes;
        std::string s;
        for (uint16_t c : t.wide) {
            // Each 16-bit unit must fit in one byte.
            if (c > 0xFF) throw Error(t.where, "character outside the 8-bit set in a string");
            s.push_back(char(c));
        }
        return s;
    }

    // An identifier that is no constant is a name; numbers and constant
    // expressions are ids.
    bool PeekIsName()
    {
        const Token& t = ts_.Peek();
        // A quoted string and an identifier that LookupBuiltin does not know both count as names;
        // numbers and known constants start an id expression.
        if (t.kind == Tok::String) return true;
        int64_t unused;
        return t.kind == Tok::Ident && !LookupBuiltin(t.text, &unused);
    }

    ResName Name(const char* what)
    {
        ResName n;
        if (PeekIsName()) {
            Token t = ts_.Next();
            n.isId = false;
            // The name keeps its spelling; Key uppercases only for the duplicate check.
            n.name = t.kind == Tok::String ? Narrow(t) : t.text;
            // An empty quoted string is refused as a name.
            if (n.name.empty()) throw Error(t.where, std::string("empty ") + what);
            return n;
        }
        n.id = uint16_t(Int(0, 65535, what));
        return n;
    }

    // A text or an ordinal in a template.
    SzOrOrd TextOrOrd(const char* what)
    {
        SzOrOrd v;
        if (PeekIsName()) {
            Token t = ts_.Next();
            // Unlike Name, this accepts an empty string and joins adjacent strings only when the
            // first token is a string.
            v.text = t.kind == Tok::String ? Narrow(t) : t.text;
            while (t.kind == Tok::String && ts_.Peek().kind == Tok::String) v.text += Narrow(ts_.Next());
            return v;
        }
        v.isOrd = true;
        v.ord = uint16_t(Int(0, 65535, what));
        return v;
    }

    std::string FileName(const char* what)
    {
        Token t = ts_.Next();
        std::string name;
        if (t.kind == Tok::String)
            name = t.text;  // raw: "res\title.bmp" keeps its backslash
        else if (t.kind == Tok::Ident)
            name = t.text;
        else
            throw Error(t.where, std::string("expected the ") + what + " file name, found " + Describe(t));
        // ResolveFile also records the file as read, so it appears in the depfile.
        std::string path = pp_.ResolveFile(name, t.where);
        if (path.empty()) throw Error(t.where, std::string("cannot find ") + what + " file '" + name + "'");
        // Kept for the loaders, so a fault inside the file points at the statement that named it.
        fileWhere_ = t.where;
        return path;
    }

    void SkipMemoryOptions()
    {
        for (;;) {
            bool any = false;
            // Options may come in any order and may repeat; the outer loop ends on the first pass
            // that matches none.
            for (const char* o : kMemoryOptions)
                if (AcceptKeyword(o)) any = true;
            if (!any) return;
        }
    }

    // LANGUAGE, VERSION and CHARACTERISTICS before a block.
    bool SkipBlockOption()
    {
        // The values are parsed for their syntax and then discarded.
        if (AcceptKeyword("LANGUAGE")) {
            Expr();
            Expect(",", "LANGUAGE");
            Expr();
            return true;
        }
        if (AcceptKeyword("VERSION") || AcceptKeyword("CHARACTERISTICS")) {
            Expr();
            return true;
        }
        return false;
    }

    static std::string Key(const ResName& n)
    {
        // The prefix keeps ids and names apart, and uppercasing makes names clash regardless of
        // case. Id 5 gives "#5" and name main gives "$MAIN", so a type and name pair becomes a key
        // such as "#2/$MAIN".
        return n.isId ? "#" + std::to_string(n.id) : "$" + Upper(n.name);
    }

    void Add(ResName type, ResName name, std::vector<uint8_t> data, const Location& where)
    {
        // emplace leaves the first definition's location in place, and the error message reports
        // it.
        auto [it, fresh] = defined_.emplace(Key(type) + "/" + Key(name), where);
        if (!fresh)
            throw Error(where, "resource " + (name.isId ? std::to_string(name.id) : "\"" + name.name + "\"") +
                                   " of this type is already defined at " + it->second.file + ":" +
                                   std::to_string(it->second.line));
        out_.push_back({std::move(type), std::move(name), std::move(data), where});
    }

    static ResName TypeId(uint16_t id) { return {true, id, {}}; }

    // ---- statements ----------------------------------------------------------
    void Statement()
    {
        if (AcceptKeyword("STRINGTABLE")) return StringTable();
        // LANGUAGE at top level is parsed and ignored.
        if (AcceptKeyword("LANGUAGE")) {
            Expr();
            Expect(",", "LANGUAGE");
            Expr();
            return;
        }
        Location where = ts_.Peek().where;
        ResName name = Name("resource name");
        // Peeked without consuming, so these faults point at the type token itself.
        Token type = ts_.Peek();
        if (type.kind == Tok::End) throw Error(type.where, "expected a resource type after the resource name");
        if (type.kind == Tok::Punct) throw Error(type.where, "expected a resource type, found " + Describe(type));
        for (const char* u : kUnsupportedTypes)
            if (IsKeyword(type, u)) throw Error(type.where, Upper(type.text) + " resources are not supported");
        if (IsKeyword(type, "STRINGTABLE")) throw Error(type.where, "STRINGTABLE takes no name");
        ts_.Next();
        if (IsKeyword(type, "DIALOG") || IsKeyword(type, "DIALOGEX"))
            return DialogStatement(name, IsKeyword(type, "DIALOGEX"), where);
        if (IsKeyword(type, "MENU")) return MenuStatement(name, where);
        if (IsKeyword(type, "ACCELERATORS")) return AcceleratorStatement(name, where);
        if (IsKeyword(type, "BITMAP")) {
            SkipMemoryOptions();
            std::string path = FileName("bitmap");
            return Add(TypeId(kTypeBitmap), name, LoadBitmapFile(path, fileWhere_), where);
        }
        if (IsKeyword(type, "ICON")) return IconStatement(name, where);
        if (IsKeyword(type, "RCDATA")) return DataStatement(TypeId(kTypeRcdata), name, where);
        // A type of the script's own, by number or by name.
        ResName userType;
        if (type.kind == Tok::Number) {
            // Type ids run from 1 to 65535; 0 is refused.
            if (type.number < 1 || type.number > 65535) throw Error(type.where, "resource type out of range");
            userType = TypeId(uint16_t(type.number));
        } else if (type.kind == Tok::String) {
            userType.isId = false;
            // A string or identifier type is a name of the script's own, such as "MYDATA".
            userType.name = Narrow(type);
        } else {
            userType.isId = false;
            userType.name = type.text;
        }
        if (!userType.isId && userType.name.empty()) throw Error(type.where, "empty resource type");
        DataStatement(userType, name, where);
    }

    void StringTable()
    {
        SkipMemoryOptions();
        while (SkipBlockOption()) {
        }
        ExpectBegin("STRINGTABLE");
        for (;;) {
            CheckNotEnd("STRINGTABLE");
            if (AcceptEnd()) return;
            Location where = ts_.Peek().where;
            // The comma between id and text is optional.
            uint16_t id = uint16_t(Int(0, 65535, "string id"));
            Accept(",");
            std::string text = String("a string");
            // Ids are checked here against strings_ so the message can name the string, before
            // Add's general check.
            auto seen = strings_.find(id);
            if (seen != strings_.end())
                throw Error(where, "string " + std::to_string(id) + " is already defined at " + seen->second.file +
                                       ":" + std::to_string(seen->second.line));
            strings_[id] = where;
            // Each string becomes its own resource with no terminator: type kTypeString, named by
            // its id.
            std::vector<uint8_t> data(text.begin(), text.end());
            Add(TypeId(kTypeString), {true, id, {}}, std::move(data), where);
        }
    }

    void DataStatement(const ResName& type, const ResName& name, const Location& where)
    {
        SkipMemoryOptions();
        while (SkipBlockOption()) {
        }
        // Without a block, the statement names a file whose bytes become the resource.
        if (!AcceptBegin()) {
            std::string path = FileName("data");
            return Add(type, name, ReadBinaryFile(path, fileWhere_, "data file"), where);
        }
        std::vector<uint8_t> data;
        // Little-endian: 0x1234 becomes 34 12.
        auto put16 = [&](uint32_t v) {
            data.push_back(uint8_t(v));
            data.push_back(uint8_t(v >> 8));
        };
        for (;;) {
            CheckNotEnd("the data block");
            if (AcceptEnd()) break;
            const Token& t = ts_.Peek();
            if (t.kind == Tok::String) {
                Token s = ts_.Next();
                // Strings are stored without a terminator: narrow ones as their bytes, wide ones
                // as little-endian 16-bit units.
                if (s.isWide)
                    for (uint16_t c : s.wide) put16(c);
                else
                    data.insert(data.end(), s.bytes.begin(), s.bytes.end());
            } else {
                Location at = t.where;
                Value v = Expr();
                // An L suffix anywhere in the expression gives 32 bits, low word first:
                // 0x12345678L becomes 78 56 34 12, while 1 becomes 01 00.
                if (v.isLong) {
                    if (v.v < -0x80000000ll || v.v > 0xFFFFFFFFll)
                        throw Error(at, "value " + std::to_string(v.v) + " does not fit in 32 bits");
                    put16(uint32_t(v.v));
                    put16(uint32_t(v.v) >> 16);
                } else {
                    if (v.v < -32768 || v.v > 65535)
                        throw Error(at, "value " + std::to_string(v.v) +
                                            " does not fit in a 16-bit word (write it with an L suffix for 32 bits)");
                    put16(uint32_t(v.v));
                }
            }
            // Commas between items are optional.
            Accept(",");
        }
        Add(type, name, std::move(data), where);
    }

    void IconStatement(const ResName& name, const Location& where)
    {
        SkipMemoryOptions();
        std::string path = FileName("icon");
        std::vector<IconImage> images = LoadIconFile(path, fileWhere_);
        // The group header: a reserved zero word, type 1, then the image count as a little-endian
        // word.
        std::vector<uint8_t> group = {0, 0, 1, 0, uint8_t(images.size()), uint8_t(images.size() >> 8)};
        for (auto& img : images) {
            // nextIconId_ is shared by every ICON statement, and after 65535 it wraps to 0, which
            // is refused.
            if (nextIconId_ == 0) throw Error(where, "too many icon images");
            uint16_t id = nextIconId_++;
            // Each group entry is the image's 12-byte directory entry followed by its id. Three
            // images from the first ICON get ids 1, 2 and 3 and a 6 + 3 × 14 = 48 byte group.
            group.insert(group.end(), img.entry, img.entry + 12);
            group.push_back(uint8_t(id));
            group.push_back(uint8_t(id >> 8));
            Add(TypeId(kTypeIcon), {true, id, {}}, std::move(img.data), where);
        }
        // The images are added before their group.
        Add(TypeId(kTypeGroupIcon), name, std::move(group), where);
    }

    // ---- dialogs ---------------------------------------------------------------
    void DialogStatement(const ResName& name, bool extended, const Location& where)
    {
        Dialog d;
        d.extended = extended;
        SkipMemoryOptions();
        d.x = Coord("dialog x");
        Expect(",", "the dialog's x");
        d.y = Coord("dialog y");
        Expect(",", "the dialog's y");
        d.cx = Coord("dialog width");
        Expect(",", "the dialog's width");
        d.cy = Coord("dialog height");
        // Only DIALOGEX takes a help id after the size.
        if (extended && Accept(",")) d.helpId = Dword("help id");

        bool styled = false;
        // Optional statements may come in any order until BEGIN; a later STYLE or CAPTION replaces
        // an earlier one.
        for (;;) {
            const Token& t = ts_.Peek();
            if (IsKeyword(t, "BEGIN") || t.Is("{")) break;
            if (t.kind == Tok::End) throw Error(t.where, "expected BEGIN for the dialog's controls");
            if (AcceptKeyword("STYLE")) {
                d.style = Style(0);
                styled = true;
            } else if (AcceptKeyword("EXSTYLE")) {
                d.exStyle = Style(0);
            } else if (AcceptKeyword("CAPTION")) {
                d.caption = String("the caption");
            } else if (AcceptKeyword("FONT")) {
                d.hasFont = true;
                d.pointSize = uint16_t(Int(0, 65535, "font size"));
                Expect(",", "the font size");
                d.face = String("the font face name");
                // Weight, italic flag and character set are DIALOGEX-only, and each needs the one
                // before it.
                if (extended && Accept(",")) {
                    d.weight = uint16_t(Int(0, 1000, "font weight"));
                    if (Accept(",")) {
                        d.italic = uint8_t(Int(0, 1, "font italic flag"));
                        if (Accept(",")) d.charset = uint8_t(Int(0, 255, "font character set"));
                    }
                }
            } else if (AcceptKeyword("CLASS")) {
                d.cls = TextOrOrd("class ordinal");
            } else if (AcceptKeyword("MENU")) {
                d.menu = TextOrOrd("menu id");
            } else if (!SkipBlockOption()) {
                throw Error(t.where, "unknown dialog statement " + Describe(t));
            }
        }
        ExpectBegin("the dialog");
        for (;;) {
            CheckNotEnd("the dialog");
            if (AcceptEnd()) break;
            d.items.push_back(Control(extended));
        }
        if (d.items.size() > 65535) throw Error(where, "too many controls");
        // Decided after the statements, so their order does not matter. With no STYLE the default
        // is 0x80880000, or 0x80C80000 when a caption is set.
        if (!styled) d.style = WS_POPUP | WS_BORDER | WS_SYSMENU | (d.caption.empty() ? 0 : WS_CAPTION);
        if (d.hasFont) d.style |= DS_SETFONT;
        Add(TypeId(kTypeDialog), name, EncodeDialog(d), where);
    }

    uint32_t ControlId(bool extended)
    {
        // DIALOGEX control ids take 32 bits, DIALOG ids 16.
        return extended ? Dword("control id") : Word("control id");
    }

    void Rect(DialogItem& it)
    {
        it.x = Coord("control x");
        Expect(",", "the control's x");
        it.y = Coord("control y");
        Expect(",", "the control's y");
        it.cx = Coord("control width");
        Expect(",", "the control's width");
        it.cy = Coord("control height");
    }

    void Trailing(DialogItem& it, bool extended, const Token& kw)
    {
        // The extended style, then the help id, which only DIALOGEX takes.
        if (Accept(",")) it.exStyle = Style(0);
        if (extended && Accept(",")) it.helpId = Dword("help id");
        // A comma left over means more arguments than the control takes.
        if (ts_.Peek().Is(",")) throw Error(ts_.Peek().where, "too many arguments for " + Upper(kw.text));
        if (PeekKeyword("BEGIN") || ts_.Peek().Is("{"))
            throw Error(ts_.Peek().where, "control data blocks are not supported");
    }

    DialogItem Control(bool extended)
    {
        Token kw = ts_.Next();
        DialogItem it;
        const uint32_t base = WS_CHILD | WS_VISIBLE;
        // The generic form puts class and style before the rectangle, with its style terms applied
        // on top of WS_CHILD | WS_VISIBLE.
        if (IsKeyword(kw, "CONTROL")) {
            it.text = TextOrOrd("control text ordinal");
            Expect(",", "the control's text");
            it.id = ControlId(extended);
            Expect(",", "the control's id");
            it.cls = ClassName();
            Expect(",", "the control's class");
            it.style = Style(base);
            Expect(",", "the control's style");
            Rect(it);
            Trailing(it, extended, kw);
            return it;
        }
        const ControlKind* kind = nullptr;
        for (const auto& k : kControls)
            if (IsKeyword(kw, k.keyword)) kind = &k;
        if (!kind) throw Error(kw.where, "unknown control statement " + Describe(kw));
        it.cls.isOrd = true;
        it.cls.ord = kind->cls;
        if (kind->hasText) {
            it.text = TextOrOrd("control text ordinal");
            Expect(",", "the control's text");
        }
        it.id = ControlId(extended);
        Expect(",", "the control's id");
        // For ICON, width and height may be left out; they then keep DialogItem's defaults, and
        // style terms can only follow a given size.
        if (IEquals(kind->keyword, "ICON")) {
            // ICON: the size is optional and comes with the style.
            it.x = Coord("control x");
            Expect(",", "the control's x");
            it.y = Coord("control y");
            it.style = base | kind->style;
            if (Accept(",")) {
                it.cx = Coord("control width");
                Expect(",", "the control's width");
                it.cy = Coord("control height");
                if (Accept(",")) it.style = Style(it.style);
            }
        } else {
            Rect(it);
            it.style = base | kind->style;
            // Extra style terms build on the table style; for example, NOT 0x00010000 takes
            // WS_TABSTOP off a PUSHBUTTON.
            if (Accept(",")) it.style = Style(it.style);
        }
        Trailing(it, extended, kw);
        return it;
    }

    SzOrOrd ClassName()
    {
        const Token& t = ts_.Peek();
        SzOrOrd c;
        if (t.kind == Tok::String || t.kind == Tok::Ident) {
            Token n = ts_.Next();
            c.text = n.kind == Tok::String ? Narrow(n) : n.text;
            if (c.text.empty()) throw Error(n.where, "empty class name");
            for (const auto& p : kClasses) {
                // A predefined name becomes its ordinal and its text is cleared; any other name is
                // kept as text.
                if (IEquals(c.text, p.name)) {
                    c.isOrd = true;
                    c.ord = p.ord;
                    c.text.clear();
                }
            }
            return c;
        }
        c.isOrd = true;
        c.ord = uint16_t(Int(0, 65535, "class ordinal"));
        return c;
    }

    // ---- menus -----------------------------------------------------------------
    void MenuStatement(const ResName& name, const Location& where)
    {
        SkipMemoryOptions();
        while (SkipBlockOption()) {
        }
        ExpectBegin("the menu");
        std::vector<MenuItem> items = MenuItems("the menu");
        // An empty menu is refused here and an empty pop-up in MenuItems.
        if (items.empty()) throw Error(where, "the menu has no items");
        Add(TypeId(kTypeMenu), name, EncodeMenu(items), where);
    }

    uint16_t MenuFlags()
    {
        static const std::pair<const char*, uint16_t> kFlags[] = {
            {"CHECKED", kMfChecked},      {"GRAYED", kMfGrayed},       {"INACTIVE", kMfDisabled},
            {"MENUBARBREAK", kMfMenuBarBreak}, {"MENUBREAK", kMfMenuBreak}, {"HELP", kMfHelp}};
        uint16_t flags = 0;
        for (;;) {
            // Options may follow with or without commas, but a comma must be followed by a known
            // option; "..., 5, CHECKED GRAYED" sets both bits. INACTIVE maps to kMfDisabled.
            bool comma = Accept(",");
            bool found = false;
            for (const auto& [kw, bit] : kFlags) {
                if (AcceptKeyword(kw)) {
                    flags |= bit;
                    found = true;
                    break;
                }
            }
            if (!found) {
                if (comma) throw Error(ts_.Peek().where, "unknown menu option " + Describe(ts_.Peek()));
                return flags;
            }
        }
    }

    // Reads items until END, recursing for each POPUP.
    std::vector<MenuItem> MenuItems(const std::string& what)
    {
        std::vector<MenuItem> items;
        for (;;) {
            CheckNotEnd(what);
            if (AcceptEnd()) return items;
            Token kw = ts_.Next();
            MenuItem m;
            if (IsKeyword(kw, "MENUITEM")) {
                if (AcceptKeyword("SEPARATOR")) {
                    // A separator is a default MenuItem with no text, id or flags.
                    items.push_back(m);
                    continue;
                }
                m.text = String("the item text");
                Expect(",", "the item text");
                m.id = Word("menu item id");
                m.flags = MenuFlags();
            } else if (IsKeyword(kw, "POPUP")) {
                // Pop-ups nest by recursion: refused long before the stack ends.
                if (++menuDepth_ > kMaxMenuDepth) throw Error(kw.where, "pop-up menus nested too deeply");
                m.popup = true;
                m.text = String("the pop-up text");
                m.flags = MenuFlags();
                ExpectBegin("the pop-up");
                m.children = MenuItems("the pop-up \"" + m.text + "\"");
                // Decremented only on a normal return, which is enough because a throw ends the
                // compile.
                --menuDepth_;
                if (m.children.empty()) throw Error(kw.where, "the pop-up \"" + m.text + "\" has no items");
            } else {
                throw Error(kw.where, "expected MENUITEM or POPUP, found " + Describe(kw));
            }
            items.push_back(std::move(m));
        }
    }

    // ---- accelerators ------------------------------------------------------------
    void AcceleratorStatement(const ResName& name, const Location& where)
    {
        SkipMemoryOptions();
        while (SkipBlockOption()) {
        }
        ExpectBegin("the accelerators");
        std::vector<Accel> entries;
        for (;;) {
            CheckNotEnd("the accelerators");
            if (AcceptEnd()) break;
            entries.push_back(Accelerator());
        }
        if (entries.empty()) throw Error(where, "the accelerator table has no entries");
        Add(TypeId(kTypeAccelerator), name, EncodeAccelerators(entries), where);
    }

    Accel Accelerator()
    {
        Location where = ts_.Peek().where;
        Accel a;
        std::string text;
        bool isText = ts_.Peek().kind == Tok::String;
        if (isText) {
            text = Narrow(ts_.Next());
        } else {
            // A numeric key is taken as is; a string key is decoded after the options are known.
            a.key = Word("key code");
        }
        Expect(",", "the key");
        a.id = Word("command id");
        bool virtKey = false, ascii = false;
        for (;;) {
            // Options may come in any order, with or without commas; a comma must be followed by a
            // known option.
            bool comma = Accept(",");
            if (AcceptKeyword("VIRTKEY")) virtKey = true;
            else if (AcceptKeyword("ASCII")) ascii = true;
            else if (AcceptKeyword("NOINVERT")) a.flags |= kFNoInvert;
            else if (AcceptKeyword("SHIFT")) a.flags |= kFShift;
            else if (AcceptKeyword("CONTROL")) a.flags |= kFControl;
            else if (AcceptKeyword("ALT")) a.flags |= kFAlt;
            else if (comma) throw Error(ts_.Peek().where, "unknown accelerator option " + Describe(ts_.Peek()));
            else break;
        }
        if (virtKey && ascii) throw Error(where, "an accelerator cannot be both VIRTKEY and ASCII");
        // ALT and NOINVERT are also allowed without VIRTKEY.
        if (!virtKey && (a.flags & (kFShift | kFControl)))
            throw Error(where, "SHIFT and CONTROL need VIRTKEY (an ASCII key already includes them)");
        if (virtKey) a.flags |= kFVirtKey;
        if (isText) {
            // "^c" gives 'C' - 'A' + 1 = 3, the control code.
            if (text.size() == 2 && text[0] == '^') {
                if (virtKey) throw Error(where, "a \"^X\" key cannot be VIRTKEY");
                char c = char(std::toupper(static_cast<unsigned char>(text[1])));
                if (c < 'A' || c > 'Z') throw Error(where, "\"^\" must be followed by a letter");
                a.key = uint16_t(c - 'A' + 1);
            } else if (text.size() == 1) {
                unsigned char c = static_cast<unsigned char>(text[0]);
                // A VIRTKEY letter is uppercased to its key code, so "a" gives 65; an ASCII key
                // stays as written, so "a" gives 97.
                if (virtKey) {
                    if (!std::isalnum(c)) throw Error(where, "a VIRTKEY given as text must be a letter or a digit");
                    c = static_cast<unsigned char>(std::toupper(c));
                }
                a.key = c;
            } else {
                throw Error(where, "an accelerator key is one character or \"^\" and a letter");
            }
        }
        return a;
    }

    Preprocessor pp_;
    TokenStream ts_;
    std::vector<Resource> out_;
    // Ids already used by STRINGTABLE entries, with where each was defined.
    std::map<uint16_t, Location> strings_;
    // Keys from Key for every resource added, with their locations, for the duplicate message.
    std::map<std::string, Location> defined_;
    // Next id for icon images, shared by every ICON statement in the script.
    uint16_t nextIconId_ = 1;
    // Location of the last file name read, handed to the loaders.
    Location fileWhere_;
    static constexpr int kMaxMenuDepth = 64;
    int menuDepth_ = 0;
};

}  // namespace

Compiled CompileScript(const std::string& path, const Options& options)
{
    // Any fault throws Error out of here, and no partial result is returned.
    Compiler c(path, options);
    return c.Run();
}

}  // namespace rc
