// The script player: lines of input, answers, screenshots and time steps,
// carried out one after another at their virtual (or, in a real window,
// real) times. The format is described in docs/headless-script.md.
#include "backend/headless/script.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "gdi/gdi_internal.h"
#include "kernel/path.h"
#include "plat/headless.h"
#include "plat/headless_screen.h"
#include "user/user_internal.h"

namespace plat::script {

namespace {

enum class When { Next, At, After, Window };
enum class Action {
    Move,
    Down,
    Up,
    Click,
    ClickControl,
    Wheel,
    Key,
    Type,
    Joy,
    JoyUnplugged,
    AnswerBox,
    AnswerFile,
    AnswerColor,
    AnswerCancel,
    Screenshot,
    Advance,
    Poll,
    Quit,
    Close,
    Signal,
    Wakes,
    On,
};

struct Line {
    int number = 0;
    When when = When::Next;
    uint64_t ms = 0;
    std::string window;
    // `when new`: only a window shown after the line before this one was
    // carried out will do; those up then are in `before` until they go.
    bool fresh = false;
    bool looked = false;
    std::vector<HWND> before;
    Action action = Action::Advance;
    int x = 0, y = 0, button = 0;
    bool dbl = false;
    int id = 0;
    std::string text;
    UINT vk = 0;
    bool ctrl = false, shift = false, alt = false;
    // `key VK down` or `key VK up`: the key only goes down (its modifiers
    // first) or only comes up (its modifiers after it), as a person holds it.
    bool onlyDown = false, onlyUp = false;
    int joy = 0;
    JoystickState stick;
    int answer = 0;
    BYTE r = 0, g = 0, b = 0;
    int code = 0;
    Action ruled = Action::Advance;  // an "on" line's action
    int acted = 1;                   // how many times it has been carried out, this time included
};

// A standing rule: its action is carried out each time a window matching
// its pattern becomes visible, as long as the program runs.
struct Rule {
    Line action;              // its window is the rule's pattern
    std::vector<HWND> shown;  // the matching windows visible at the last look
    int acted = 1;            // the number its next action will have
};

struct BoxAnswer {
    std::string pattern;
    int answer;
};

struct Player {
    std::deque<Line> lines;
    uint64_t base = 0;  // when the last line was carried out
    std::vector<BoxAnswer> boxAnswers;
    std::deque<DialogAnswer> dialogAnswers;
    std::vector<Rule> rules;
    int lineCount = 0;
    bool fromEnvironment = false;  // the program's own script (PLATFORM_SCRIPT)
};

Player& State()
{
    static auto* p = new Player;
    return *p;
}

std::string Upper(std::string s)
{
    for (char& c : s) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
    return s;
}

// A pattern with * or ? must match the whole caption or text; any other
// pattern is looked for inside them. Case never matters.
bool PatternMatches(const std::string& pattern, const std::string& caption, const std::string& text)
{
    std::string p = Upper(pattern), c = Upper(caption), t = Upper(text);
    if (p.find_first_of("*?") != std::string::npos)
        return MatchWildcards(p.c_str(), c.c_str()) || MatchWildcards(p.c_str(), t.c_str());
    return c.find(p) != std::string::npos || t.find(p) != std::string::npos;
}

// A name with * or ? is a pattern the whole caption or class must match;
// any other name must equal one of them. Case never matters (the pattern
// match ignores it too).
bool NameMatches(const std::string& name, bool pattern, plat::user::Window* w)
{
    using namespace plat::user;
    if (!pattern) return SameName(w->text, name.c_str()) || SameName(w->cls->name, name.c_str());
    return MatchWildcards(name.c_str(), w->text.c_str()) || MatchWildcards(name.c_str(), w->cls->name.c_str());
}

// The tree of h, parents before children in z-order, passing over a hidden
// window's tree whole: nothing in it is visible. Rules and waits look on
// every turn of a message loop, so the walk copies and allocates nothing.
void CollectNamed(HWND h, const std::string& name, bool pattern, std::vector<HWND>& found)
{
    using namespace plat::user;
    Window* w = Find(h);
    if (!w || !(w->style & WS_VISIBLE)) return;
    if (NameMatches(name, pattern, w)) found.push_back(h);
    for (HWND c : w->children) CollectNamed(c, name, pattern, found);
}

// Every visible window of the name, parents before children in z-order.
std::vector<HWND> NamedWindows(const std::string& name)
{
    using namespace plat::user;
    std::vector<HWND> found;
    Window* desktop = Desktop();
    if (!desktop || !(desktop->style & WS_VISIBLE)) return found;
    const bool pattern = name.find_first_of("*?") != std::string::npos;
    for (HWND top : desktop->children) CollectNamed(top, name, pattern, found);
    return found;
}

HWND FindNamedWindow(const std::string& name)
{
    std::vector<HWND> found = NamedWindows(name);
    return found.empty() ? nullptr : found.front();
}

bool Contains(const std::vector<HWND>& v, HWND h)
{
    return std::find(v.begin(), v.end(), h) != v.end();
}

// True when a rule has a window to act on: one that has become visible since
// the rule last looked. Windows no longer visible are forgotten on every
// look, so a window hidden and shown again sets its rule off again.
bool RuleDue()
{
    bool due = false;
    for (Rule& r : State().rules) {
        std::vector<HWND> now = NamedWindows(r.action.window);
        std::erase_if(r.shown, [&](HWND h) { return !Contains(now, h); });
        for (HWND h : now) due = due || !Contains(r.shown, h);
    }
    return due;
}

// True when a window of the line's name is there; for `when new`, one that
// was not up as the line came to be the next. Those up then are forgotten on
// every look once hidden, so one hidden and shown again will do, as for a
// rule: a pane about to go never satisfies a wait for the next one.
bool WindowThere(Line& l)
{
    std::vector<HWND> now = NamedWindows(l.window);
    if (!l.fresh) return !now.empty();
    if (!l.looked) {
        l.looked = true;
        l.before = now;
        return false;
    }
    std::erase_if(l.before, [&](HWND h) { return !Contains(now, h); });
    return std::any_of(now.begin(), now.end(), [&](HWND h) { return !Contains(l.before, h); });
}

uint64_t Due(Line& l)
{
    const Player& s = State();
    switch (l.when) {
        case When::Next:
            return s.base;
        case When::At:
            return l.ms * 1000 > s.base ? l.ms * 1000 : s.base;
        case When::After:
            return s.base + l.ms * 1000;
        case When::Window:
            return WindowThere(l) ? s.base : kNever;
    }
    return kNever;
}

uint64_t LineDue()
{
    Player& s = State();
    if (s.lines.empty()) return kNever;
    Line& l = s.lines.front();
    return l.action == Action::Advance ? s.base + l.ms * 1000 : Due(l);
}

// What is due at once is due at the last line's time, which has passed: a
// real clock moves on while this looks, so a fresh reading here would always
// lie a little after the reading it is compared with, and nothing would fire.
uint64_t NextDue()
{
    return RuleDue() ? State().base : LineDue();
}

void Mouse(InputEvent::Kind kind, int x, int y, int button)
{
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    DeliverInput(e);
}

void Key(UINT vk, bool down)
{
    InputEvent e;
    e.kind = down ? InputEvent::KeyDown : InputEvent::KeyUp;
    e.vk = vk;
    DeliverInput(e);
}

void Complain(const Line& l, const std::string& what)
{
    std::string text = "script line " + std::to_string(l.number) + ": " + what + "\r\n";
    OutputDebugString(text.c_str());
    std::fputs(text.c_str(), stderr);
}

// In a real window a screenshot also keeps what the window shows, read
// back in colour, so the two can be compared; headless there is no window.
void WindowScreenshot(const Line& l, const std::string& path)
{
    const gdi::Screen& screen = gdi::TheScreen();
    std::vector<uint32_t> shown(size_t(screen.width) * size_t(screen.height));
    if (!CurrentBackend().ReadWindow(shown.data())) return;
    if (!gdi::WriteRgbPng(path, screen.width, screen.height, shown.data()))
        Complain(l, "could not write " + path);
}

void Click(int x, int y, int button, bool dbl)
{
    for (int i = 0; i < (dbl ? 2 : 1); ++i) {
        Mouse(InputEvent::MouseDown, x, y, button);
        Mouse(InputEvent::MouseUp, x, y, button);
    }
}

// The control of that id inside the top-level window, or NULL.
HWND ControlIn(HWND top, int id)
{
    if (top)
        for (HWND h : user::AllWindows())
            if (h != top && IsChild(top, h) && GetWindowLongPtr(h, GWL_ID) == id) return h;
    return nullptr;
}

// Carries out a line; a rule's action names the window that set it off
// (target), and its "click control" looks there.
void Carry(const Line& l, HWND target = nullptr)
{
    auto& s = State();
    switch (l.action) {
        case Action::Move:
            Mouse(InputEvent::MouseMove, l.x, l.y, 0);
            break;
        case Action::Down:
            Mouse(InputEvent::MouseDown, l.x, l.y, l.button);
            break;
        case Action::Up:
            Mouse(InputEvent::MouseUp, l.x, l.y, l.button);
            break;
        case Action::Click:
            Click(l.x, l.y, l.button, l.dbl);
            break;
        case Action::Wheel: {
            InputEvent e;
            e.kind = InputEvent::Wheel;
            e.wheel = l.code;
            DeliverInput(e);
            break;
        }
        case Action::ClickControl: {
            HWND control = ControlIn(target ? target : FindNamedWindow(l.text), l.id);
            RECT r;
            if (!control || !GetWindowRect(control, &r)) {
                Complain(l, "no control " + std::to_string(l.id) + " in \"" + l.text + "\"");
                break;
            }
            Click((r.left + r.right) / 2, (r.top + r.bottom) / 2, l.button, l.dbl);
            break;
        }
        case Action::Key:
            if (!l.onlyUp) {
                if (l.ctrl) Key(VK_CONTROL, true);
                if (l.shift) Key(VK_SHIFT, true);
                if (l.alt) Key(VK_MENU, true);
                Key(l.vk, true);
            }
            if (!l.onlyDown) {
                Key(l.vk, false);
                if (l.alt) Key(VK_MENU, false);
                if (l.shift) Key(VK_SHIFT, false);
                if (l.ctrl) Key(VK_CONTROL, false);
            }
            break;
        case Action::Type:
            for (unsigned char c : l.text) {
                UINT vk;
                bool shift;
                if (user::KeyFromChar(c, &vk, &shift)) {
                    if (shift) Key(VK_SHIFT, true);
                    Key(vk, true);
                    Key(vk, false);
                    if (shift) Key(VK_SHIFT, false);
                } else {
                    InputEvent e;
                    e.kind = InputEvent::Char;
                    e.ch = c;
                    DeliverInput(e);
                }
            }
            break;
        case Action::Joy:
            SetJoystick(l.joy, l.stick);
            break;
        case Action::JoyUnplugged:
            SetJoystick(l.joy, JoystickState{});
            break;
        case Action::AnswerBox:
            s.boxAnswers.push_back(BoxAnswer{l.text, l.answer});
            break;
        case Action::AnswerFile:
            s.dialogAnswers.push_back(DialogAnswer{DialogAnswer::File, l.text, 0, 0, 0});
            break;
        case Action::AnswerColor:
            s.dialogAnswers.push_back(DialogAnswer{DialogAnswer::Color, "", l.r, l.g, l.b});
            break;
        case Action::AnswerCancel:
            s.dialogAnswers.push_back(DialogAnswer{DialogAnswer::Cancel, "", 0, 0, 0});
            break;
        case Action::Screenshot: {
            std::string path = l.text;
            for (size_t at = path.find("{n}"); at != std::string::npos; at = path.find("{n}", at))
                path.replace(at, 3, std::to_string(l.acted));
            if (path.size() < 4 || Upper(path.substr(path.size() - 4)) != ".PNG") path += ".png";
            if (!Headless::Screenshot(path)) Complain(l, "could not write " + path);
            WindowScreenshot(l, path.substr(0, path.size() - 4) + ".window.png");
            break;
        }
        case Action::Advance:
            break;
        case Action::Poll:
            Headless::SetPollStep(uint32_t(l.code));
            break;
        case Action::Quit:
            PostQuitMessage(l.code);
            break;
        case Action::Close: {
            InputEvent e;
            e.kind = InputEvent::Close;
            DeliverInput(e);
            break;
        }
        case Action::Signal:
            std::raise(l.code);
            break;
        case Action::Wakes:
            std::fprintf(stderr, "wakes: %llu\n", static_cast<unsigned long long>(plat::user::EmptyLooks()));
            std::fflush(stderr);
            break;
        case Action::On: {
            Rule r{l, {}, 1};
            r.action.action = l.ruled;
            s.rules.push_back(r);
            break;
        }
    }
}

// Each rule acts once on every window of its pattern that has become
// visible. What it saw is noted first: its action may run a modal loop that
// looks again.
void FireRules()
{
    auto& s = State();
    for (size_t k = 0; k < s.rules.size(); ++k) {
        std::vector<HWND> now = NamedWindows(s.rules[k].action.window);
        std::vector<HWND> fresh;
        for (HWND h : now)
            if (!Contains(s.rules[k].shown, h)) fresh.push_back(h);
        s.rules[k].shown = now;
        for (HWND h : fresh) {
            if (!IsWindow(h) || !IsWindowVisible(h)) continue;
            // A copy: the action may run a loop that sets further rules.
            Line action = s.rules[k].action;
            action.acted = s.rules[k].acted++;
            Carry(action, h);
        }
    }
}

// A line with a time of its own ("at", "after", "advance").
bool Timed(const Line& l)
{
    return l.action == Action::Advance || l.when == When::At || l.when == When::After;
}

void Fire(uint64_t now)
{
    auto& s = State();
    FireRules();
    // A rule set off meanwhile waits for the next look; it does not bring
    // the next line forward.
    const bool realClock = !CurrentBackend().IsHeadless();
    while (!s.lines.empty()) {
        uint64_t due = LineDue();
        if (due == kNever || due > now) return;
        Line l = s.lines.front();
        // Headless the clock reaches a line's time only while the loop has
        // nothing else to take, so the program has taken the input of the
        // lines before and painted what it made of it. A real clock passes
        // the time whatever the program is doing: on a loaded machine the
        // click before may still be in the queue, and a screenshot would
        // catch the screen before it. A timed line waits for that moment
        // too, and the line after it counts from when it was carried.
        if (realClock && Timed(l) && !user::LoopIsQuiet()) return;
        s.lines.pop_front();
        s.base = l.when == When::Window || (realClock && Timed(l)) ? now : due;
        Carry(l);
    }
}

// ---- parsing -------------------------------------------------------------------------

struct Token {
    std::string text;
    bool quoted;
};

bool Tokenize(const std::string& line, std::vector<Token>& out, std::string& error)
{
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '"') {
            std::string s;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size()) {
                    char e = line[i++];
                    s += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
                } else {
                    s += d;
                }
            }
            if (!closed) {
                error = "unclosed quotation";
                return false;
            }
            out.push_back(Token{s, true});
            continue;
        }
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        out.push_back(Token{line.substr(i, j - i), false});
        i = j;
    }
    return true;
}

bool Number(const Token& t, long long lo, long long hi, long long* out)
{
    if (t.quoted || t.text.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(t.text.c_str(), &end, 0);
    if (!end || *end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

int AnswerId(const std::string& raw)
{
    std::string a = Upper(raw);
    if (a.rfind("ID", 0) == 0) a = a.substr(2);
    static const struct {
        const char* name;
        int id;
    } kAnswers[] = {{"OK", IDOK},         {"CANCEL", IDCANCEL}, {"ABORT", IDABORT}, {"RETRY", IDRETRY},
                    {"IGNORE", IDIGNORE}, {"YES", IDYES},       {"NO", IDNO}};
    for (const auto& x : kAnswers)
        if (a == x.name) return x.id;
    char* end = nullptr;
    long v = std::strtol(raw.c_str(), &end, 0);
    return end && !*end && v >= IDOK && v <= IDNO ? int(v) : 0;
}

bool ParseTokens(const std::vector<Token>& t, Line& l, std::string& error)
{
    size_t i = 0;
    auto word = [&](size_t k) { return k < t.size() && !t[k].quoted ? Upper(t[k].text) : std::string(); };
    auto number = [&](size_t k, long long lo, long long hi, long long* v, const char* what) {
        if (k < t.size() && Number(t[k], lo, hi, v)) return true;
        error = std::string("expected ") + what;
        return false;
    };
    long long v;
    std::string w = word(0);
    if (w == "AT" || w == "AFTER") {
        if (!number(1, 0, 1LL << 40, &v, "a time in milliseconds")) return false;
        l.when = w == "AT" ? When::At : When::After;
        l.ms = uint64_t(v);
        i = 2;
    } else if (w == "ON") {
        // on "pattern" action: the action becomes a standing rule.
        if (t.size() < 2 || !t[1].quoted) {
            error = "expected a quoted window caption or class after on";
            return false;
        }
        if (!ParseTokens(std::vector<Token>(t.begin() + 2, t.end()), l, error)) return false;
        if (l.when != When::Next || l.action == Action::Advance || l.action == Action::On) {
            error = "on takes one action, without at, after, when or advance";
            return false;
        }
        l.ruled = l.action;
        l.action = Action::On;
        l.window = t[1].text;
        return true;
    } else if (w == "WHEN") {
        if (t.size() < 2 || (!t[1].quoted && word(1) != "NEW")) {
            error = "expected a quoted window caption or class after when";
            return false;
        }
        l.when = When::Window;
        l.fresh = word(1) == "NEW";
        if (l.fresh && (t.size() < 3 || !t[2].quoted)) {
            error = "expected a quoted window caption or class after when new";
            return false;
        }
        l.window = t[l.fresh ? 2 : 1].text;
        i = l.fresh ? 3 : 2;
    }
    std::string a = word(i);
    size_t rest = i + 1;
    auto done = [&](size_t used) {
        if (used < t.size()) {
            error = "unexpected \"" + t[used].text + "\"";
            return false;
        }
        return true;
    };
    auto point = [&](size_t k) {
        long long x, y;
        if (!number(k, -32768, 32767, &x, "x y") || !number(k + 1, -32768, 32767, &y, "x y")) return false;
        l.x = int(x);
        l.y = int(y);
        return true;
    };
    auto buttonOptions = [&](size_t k) {
        for (; k < t.size(); ++k) {
            std::string o = word(k);
            if (o == "RIGHT")
                l.button = 1;
            else if (o == "MIDDLE")
                l.button = 2;
            else if (o == "DOUBLE")
                l.dbl = true;
            else
                return done(k);
        }
        return true;
    };
    if (a == "WHEEL") {
        l.action = Action::Wheel;
        if (!number(rest, -100, 100, &v, "notches of the wheel, -100 to 100") || v == 0) {
            if (error.empty()) error = "the wheel turns at least one notch";
            return false;
        }
        l.code = int(v);
        return done(rest + 1);
    }
    if (a == "MOVE") {
        l.action = Action::Move;
        return point(rest) && done(rest + 2);
    }
    if (a == "DOWN" || a == "UP") {
        l.action = a == "DOWN" ? Action::Down : Action::Up;
        if (!point(rest) || !buttonOptions(rest + 2)) return false;
        if (l.dbl) error = "double goes with click only";
        return !l.dbl;
    }
    if (a == "CLICK") {
        if (word(rest) == "CONTROL") {
            l.action = Action::ClickControl;
            if (!number(rest + 1, 0, 0xFFFF, &v, "a control id")) return false;
            l.id = int(v);
            if (word(rest + 2) != "IN" || rest + 3 >= t.size() || !t[rest + 3].quoted) {
                error = "expected in \"caption\"";
                return false;
            }
            l.text = t[rest + 3].text;
            return buttonOptions(rest + 4);
        }
        l.action = Action::Click;
        return point(rest) && buttonOptions(rest + 2);
    }
    if (a == "KEY") {
        l.action = Action::Key;
        if (rest >= t.size() || !(l.vk = user::ParseVirtualKey(t[rest].text))) {
            error = "expected a virtual key";
            return false;
        }
        for (size_t k = rest + 1; k < t.size(); ++k) {
            std::string o = word(k);
            if (o == "CTRL" || o == "CONTROL")
                l.ctrl = true;
            else if (o == "SHIFT")
                l.shift = true;
            else if (o == "ALT")
                l.alt = true;
            else if (o == "DOWN" && !l.onlyUp)
                l.onlyDown = true;
            else if (o == "UP" && !l.onlyDown)
                l.onlyUp = true;
            else
                return done(k);
        }
        return true;
    }
    if (a == "TYPE") {
        l.action = Action::Type;
        if (rest >= t.size() || !t[rest].quoted) {
            error = "expected a quoted text";
            return false;
        }
        l.text = t[rest].text;
        return done(rest + 1);
    }
    if (a == "JOY") {
        if (!number(rest, 0, kMaxJoysticks - 1, &v, "a joystick number")) return false;
        l.joy = int(v);
        if (word(rest + 1) == "UNPLUGGED") {
            l.action = Action::JoyUnplugged;
            return done(rest + 2);
        }
        l.action = Action::Joy;
        long long x, y, z, b;
        if (!number(rest + 1, 0, 65535, &x, "x y z buttons") ||
            !number(rest + 2, 0, 65535, &y, "x y z buttons") ||
            !number(rest + 3, 0, 65535, &z, "x y z buttons") ||
            !number(rest + 4, 0, 0xFFFF, &b, "x y z buttons"))
            return false;
        l.stick = JoystickState{true, unsigned(x), unsigned(y), unsigned(z), unsigned(b)};
        return done(rest + 5);
    }
    if (a == "ANSWER") {
        std::string kind = word(rest);
        if (kind == "BOX") {
            l.action = Action::AnswerBox;
            if (rest + 1 >= t.size() || !t[rest + 1].quoted) {
                error = "expected a quoted caption or text pattern";
                return false;
            }
            l.text = t[rest + 1].text;
            if (rest + 2 >= t.size() || !(l.answer = AnswerId(t[rest + 2].text))) {
                error = "expected IDOK, IDCANCEL, IDYES or IDNO";
                return false;
            }
            return done(rest + 3);
        }
        if (kind == "FILE") {
            l.action = Action::AnswerFile;
            if (rest + 1 >= t.size() || !t[rest + 1].quoted) {
                error = "expected a quoted file name";
                return false;
            }
            l.text = t[rest + 1].text;
            return done(rest + 2);
        }
        if (kind == "COLOR" || kind == "COLOUR") {
            l.action = Action::AnswerColor;
            long long r, g, b;
            if (!number(rest + 1, 0, 255, &r, "r g b") || !number(rest + 2, 0, 255, &g, "r g b") ||
                !number(rest + 3, 0, 255, &b, "r g b"))
                return false;
            l.r = BYTE(r);
            l.g = BYTE(g);
            l.b = BYTE(b);
            return done(rest + 4);
        }
        if (kind == "CANCEL") {
            l.action = Action::AnswerCancel;
            return done(rest + 1);
        }
        error = "expected answer box, file, color or cancel";
        return false;
    }
    if (a == "SCREENSHOT") {
        l.action = Action::Screenshot;
        if (rest >= t.size() || !t[rest].quoted || t[rest].text.empty()) {
            error = "expected a quoted file name";
            return false;
        }
        l.text = t[rest].text;
        return done(rest + 1);
    }
    if (a == "ADVANCE") {
        l.action = Action::Advance;
        if (l.when != When::Next) {
            error = "advance takes no at, after or when";
            return false;
        }
        if (!number(rest, 0, 1LL << 40, &v, "a time in milliseconds")) return false;
        l.ms = uint64_t(v);
        return done(rest + 1);
    }
    if (a == "POLL") {
        l.action = Action::Poll;
        if (!number(rest, 1, 1000, &v, "milliseconds from 1 to 1000")) return false;
        l.code = int(v);
        return done(rest + 1);
    }
    if (a == "CLOSE") {
        l.action = Action::Close;
        return done(rest);
    }
    if (a == "WAKES") {
        l.action = Action::Wakes;
        return done(rest);
    }
    if (a == "SIGNAL") {
        // Sent to the program itself, through the system, as from outside.
        static const struct {
            const char* name;
            int number;
        } kSignals[] = {{"TERM", SIGTERM}, {"INT", SIGINT}, {"HUP", SIGHUP}, {"PIPE", SIGPIPE}};
        const std::string which = word(rest);
        for (const auto& s : kSignals) {
            if (which != s.name) continue;
            l.action = Action::Signal;
            l.code = s.number;
            return done(rest + 1);
        }
        error = "expected signal TERM, INT, HUP or PIPE";
        return false;
    }
    if (a == "QUIT") {
        l.action = Action::Quit;
        if (rest < t.size()) {
            if (!number(rest, -2147483648LL, 2147483647LL, &v, "an exit code")) return false;
            l.code = int(v);
            return done(rest + 1);
        }
        return true;
    }
    error = a.empty() ? "expected an action" : "unknown action \"" + t[i].text + "\"";
    return false;
}

bool ParseLine(const std::string& raw, Line& l, std::string& error)
{
    std::vector<Token> t;
    return Tokenize(raw, t, error) && ParseTokens(t, l, error);
}

const bool scriptRegistered = (RegisterEventSource(EventSource{NextDue, Fire}), RegisterResetHook([] {
                                   auto& s = State();
                                   s.lines.clear();
                                   s.boxAnswers.clear();
                                   s.dialogAnswers.clear();
                                   s.rules.clear();
                                   s.base = 0;
                                   s.lineCount = 0;
                                   s.fromEnvironment = false;
                               }),
                               true);

bool NextLineIs(Action a)
{
    auto& s = State();
    return !s.lines.empty() && s.lines.front().action == a && LineDue() != kNever;
}

}  // namespace

bool TakeBoxAnswer(const std::string& caption, const std::string& text, int* answer)
{
    auto& v = State().boxAnswers;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (PatternMatches(it->pattern, caption, text)) {
            *answer = it->answer;
            v.erase(it);
            return true;
        }
    return false;
}

bool BoxAnswerComing(const std::string& caption, const std::string& text)
{
    return NextLineIs(Action::AnswerBox) && PatternMatches(State().lines.front().text, caption, text);
}

bool TakeDialogAnswer(DialogAnswer* out)
{
    auto& q = State().dialogAnswers;
    if (q.empty()) return false;
    *out = q.front();
    q.pop_front();
    return true;
}

bool DialogAnswerComing()
{
    return NextLineIs(Action::AnswerFile) || NextLineIs(Action::AnswerColor) ||
           NextLineIs(Action::AnswerCancel);
}

void LoadFromEnvironment()
{
    const char* path = std::getenv("PLATFORM_SCRIPT");
    if (!path || !*path) return;
    // Read from the host as it stands, not as a program's file: a test may
    // hand a pipe, which the open waits on until its writer comes.
    std::string host = plat::ResolvePath(path, false);
    std::ifstream in(host.empty() ? std::string(path) : host, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "PLATFORM_SCRIPT: cannot open %s\n", path);
        return;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    if (!Headless::Script(text, &error))
        std::fprintf(stderr, "PLATFORM_SCRIPT %s: %s\n", path, error.c_str());
    else
        State().fromEnvironment = true;
}

uint64_t ProgramScriptEndedAt()
{
    // A `when` line next holds up every line after it: while its window is
    // not there, the script gives the program no more input than an ended
    // one does.
    const auto& s = State();
    const bool noInputComing = s.lines.empty() || s.lines.front().when == When::Window;
    return s.fromEnvironment && noInputComing ? s.base : kNever;
}

}  // namespace plat::script

namespace Headless {

bool Script(const std::string& text, std::string* error)
{
    using namespace plat::script;
    auto& s = State();
    if (s.lines.empty()) s.base = plat::CurrentBackend().NowMicros();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(start, end - start);
        start = end + 1;
        ++s.lineCount;
        size_t first = raw.find_first_not_of(" \t\r");
        if (first == std::string::npos || raw[first] == '#') continue;
        Line l;
        l.number = s.lineCount;
        std::string why;
        if (!ParseLine(raw, l, why)) {
            if (error) *error = "line " + std::to_string(l.number) + ": " + why;
            return false;
        }
        s.lines.push_back(l);
    }
    return true;
}

bool ScriptDone()
{
    return plat::script::State().lines.empty();
}

}  // namespace Headless
