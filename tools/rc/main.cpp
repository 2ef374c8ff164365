// vosk_rc: compiles a resource script into a C++ source that a module links.
//
//   vosk_rc <script.rc> -o <out.cpp> -s <symbol> [-d <depfile>] [-I <dir>]... [-D NAME[=value]]...
//
// A fault in the script is reported as "file:line: message" on standard
// error with exit status 1, and nothing is written.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "emit.h"
#include "script.h"

namespace {

// Exit status 2 sets a command-line fault apart from a script fault, which returns 1.
int Usage(const char* why)
{
    std::fprintf(stderr, "vosk_rc: %s\n", why);
    std::fprintf(stderr,
                 "usage: vosk_rc <script.rc> -o <out.cpp> -s <symbol> [-d <depfile>] [-I <dir>]... "
                 "[-D NAME[=value]]...\n");
    return 2;
}

// Letters, digits and underscores only, not starting with a digit; an empty string is not an
// identifier.
bool IsIdentifier(const std::string& s)
{
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string script, out, symbol, depfile;
    rc::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // "-ofile" and "-o file" alike.
        auto value = [&]() -> const char* {
            // An option of more than two characters carries its value attached; otherwise the
            // value is the next argument, and i moves past it.
            if (a.size() > 2) return argv[i] + 2;
            if (i + 1 >= argc) return nullptr;
            return argv[++i];
        };
        if (a.rfind("-o", 0) == 0 || a.rfind("-s", 0) == 0 || a.rfind("-d", 0) == 0 || a.rfind("-I", 0) == 0 ||
            a.rfind("-D", 0) == 0) {
            char flag = a[1];
            const char* v = value();
            if (!v) return Usage("missing value after an option");
            switch (flag) {
                case 'o': out = v; break;
                case 's': symbol = v; break;
                case 'd': depfile = v; break;
                case 'I': options.includeDirs.push_back(v); break;
                case 'D': {
                    std::string def = v;
                    auto eq = def.find('=');
                    std::string name = def.substr(0, eq);
                    if (!IsIdentifier(name)) return Usage("-D needs a macro name");
                    // "-D X" defines X as 1; "-D X=" defines it with an empty body.
                    options.defines[name] = eq == std::string::npos ? "1" : def.substr(eq + 1);
                    break;
                }
            }
        } else if (!a.empty() && a[0] == '-') {
            // Any other argument starting with '-', a lone "-" included, is refused.
            return Usage(("unknown option " + a).c_str());
        } else if (script.empty()) {
            script = a;
        } else {
            return Usage("more than one script");
        }
    }
    if (script.empty() || out.empty() || symbol.empty()) return Usage("a script, -o and -s are required");
    if (!IsIdentifier(symbol)) return Usage("the symbol must be a C identifier");

    try {
        // The whole script is compiled before anything is written, so a fault leaves no output
        // file. The depfile comes last and lists the files read.
        rc::Compiled c = rc::CompileScript(script, options);
        rc::WriteSource(out, script, symbol, c.resources);
        if (!depfile.empty()) rc::WriteDepfile(depfile, out, c.filesRead);
    } catch (const rc::Error& e) {
        // Faults that point at no line, such as an unreadable script, are printed as "file:
        // message".
        if (e.where.line > 0)
            std::fprintf(stderr, "%s:%d: %s\n", e.where.file.c_str(), e.where.line, e.what());
        else
            std::fprintf(stderr, "%s: %s\n", e.where.file.c_str(), e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vosk_rc: %s\n", e.what());
        return 1;
    }
    return 0;
}
