/*
 * Checks a generated data directory against a numbered checklist and collects text faults per
 * item. RunChecklist builds one Checker over the directory and turns on the sprite files in the
 * inventory when CHUNK1.MEN can be read. It then runs each item's function in order into that
 * item's own fault list; an item without a function is reported skipped with its reason. The
 * checks read files through Checker and parse little-endian layouts with U16, U32 and Tag, which
 * yield 0 or an empty string past the end. Team files, playbooks, pictures and fonts are also
 * opened through the game's own loaders and FreeType.
 */
#include "checks.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_WINFONTS_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "catalog.h"
#include "holmtar.h"
#include "palette.h"
#include "plat/crt.h"
#include "plat/kernel.h"
#include "sha256.h"
#include "teamdata.h"
#include "vimbra/dib.h"
#include "zorbel.h"

namespace datacheck {

namespace {

using Bytes = std::vector<uint8_t>;

// The base names of the 32 team files; Inventory adds .TDF and CheckTeams walks them in this
// order.
constexpr const char* kTeamFiles[32] = {
    "Korvenda", "PELLMONT", "ARROWMER", "QUENNICK", "STRAVELL", "HONDERBY", "VANTREUX", "MIRROWFD",
    "DELLACRT", "OSTERBY",  "PALMARO",  "BAYOUMNT", "CRAGMOOR", "TARROWGT", "MESQUIVA", "SALLOWBY",
    "IRONVALE", "LAKEHARW", "QUILLAN",  "CORNHOLW", "FROSTMCH", "PLAINSWD", "VARNHOLD", "LOONWATR",
    "SIERRAVL", "CEDARWCK", "RAINHOLW", "DUSTMESA", "SUMMITRC", "SALTBROK", "SAGEBRND", "ELKHAVEN"};
constexpr const char* kCoachFiles[8] = {"Korvenda", "BALANCE", "GAMBLER",  "CAUTIOUS",
                                        "GROUNDER", "AIRCOACH", "GENIUS", "ROOKIE"};
// Effect files indexed alongside kEffectMs, which gives each one's length in milliseconds for
// CheckWaves.
constexpr const char* kEffects[8] = {"grunt01.wav", "grunt02.wav", "grunt03.wav", "padhit01.wav",
                                     "padhit02.wav", "swhis.wav",   "mwhis.wav",   "lwhis.wav"};
constexpr int kEffectMs[8] = {350, 300, 450, 220, 180, 350, 700, 1200};
constexpr const char* kSprites[2] = {"CHUNK1.MEN", "STARS.MEN"};

// The exact names the directory must hold. The fixed files come first, then one .TDF per team, one
// .CPF per coach, the eight effects and FIGHT1.WAV-FIGHT8.WAV. The sprite files are included only
// when asked for.
std::vector<std::string> Inventory(bool withSprites)
{
    std::vector<std::string> names = {"redavira.ini", "gameopt.bin", "seasopt.bin", "teams.inf",  "playbook.inf",
                                      "coach.inf",    "teamdata.inf", "Korvenda.PBK", "OPTION.PBK", "SPREAD.PBK",
                                      "field.bmp",    "field1.bmp",  "pal.bmp",     "fdlg.fon",   "scorebrd.ttf",
                                      "redavira.avi"};
    for (const char* t : kTeamFiles) names.push_back(std::string(t) + ".TDF");
    for (const char* c : kCoachFiles) names.push_back(std::string(c) + ".CPF");
    for (const char* e : kEffects) names.push_back(e);
    for (int k = 1; k <= 8; ++k) names.push_back("FIGHT" + std::to_string(k) + ".WAV");
    if (withSprites)
        for (const char* s : kSprites) names.push_back(s);
    return names;
}

// Little-endian. A read that would pass the end returns 0 instead.
uint16_t U16(const Bytes& d, size_t at)
{
    return at + 2 <= d.size() ? uint16_t(d[at] | d[at + 1] << 8) : 0;
}

// Checks its own four-byte range, so a value only partly inside the buffer also reads as 0.
uint32_t U32(const Bytes& d, size_t at)
{
    return at + 4 <= d.size() ? uint32_t(U16(d, at) | uint32_t(U16(d, at + 2)) << 16) : 0;
}

// Four raw bytes as a chunk identifier, or an empty string when fewer than four remain.
std::string Tag(const Bytes& d, size_t at)
{
    return at + 4 <= d.size() ? std::string(reinterpret_cast<const char*>(d.data()) + at, 4) : std::string();
}

// Holds the directory path. The public withSprites flag is set by RunChecklist before any item
// runs; the checks only read it.
class Checker {
public:
    explicit Checker(std::string dir) : dir_(std::move(dir)) {}

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    // nullopt means the file would not open. An existing empty file gives an empty vector, and the
    // contents are gathered in 64 KiB reads until fread returns 0.
    std::optional<Bytes> Read(const std::string& name) const
    {
        FILE* f = plat_fopen(Path(name).c_str(), "rb");
        if (!f) return std::nullopt;
        Bytes out;
        uint8_t buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
        std::fclose(f);
        return out;
    }

    // The directory's names exactly as stored.
    std::vector<std::string> List() const
    {
        std::vector<std::string> names;
        plat_finddata_t data;
        // A -1 handle, as for a missing directory, yields an empty list.
        intptr_t h = plat_findfirst(Path("*").c_str(), &data);
        if (h == -1) return names;
        do {
            // Subdirectories are skipped; only plain file names are compared with the inventory.
            if (!(data.attrib & PLAT_A_SUBDIR)) names.push_back(data.name);
        } while (plat_findnext(h, &data) == 0);
        plat_findclose(h);
        return names;
    }

    std::string Profile(const char* section, const char* key, const std::string& file) const
    {
        char out[512] = {};
        // The \x01missing default lets callers tell an absent key from an empty value;
        // CheckTeamsInf compares against it for key 32.
        GetPrivateProfileString(section, key, "\x01missing", out, sizeof out, Path(file).c_str());
        return out;
    }

    // Lines of a catalogue, fault when it has an empty line or ends in one.
    std::vector<std::string> CatalogueLines(const std::string& name, std::vector<std::string>& faults) const
    {
        std::vector<std::string> lines;
        auto bytes = Read(name);
        if (!bytes) {
            faults.push_back(name + " is missing");
            return lines;
        }
        std::string text(bytes->begin(), bytes->end());
        // getline yields no extra empty line for a final newline, so it is reported here.
        // Otherwise "a\n" would pass as the single line "a".
        if (!text.empty() && text.back() == '\n') faults.push_back(name + " ends with a newline");
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            // Empty lines are still returned, so callers index the same lines the file holds.
            if (line.empty()) faults.push_back(name + " has an empty line");
            lines.push_back(line);
        }
        return lines;
    }

    bool withSprites = false;

private:
    std::string dir_;
};

std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) parts.push_back(part);
    if (!s.empty() && s.back() == sep) parts.push_back("");
    return parts;
}

using Faults = std::vector<std::string>;

// ---- Presence and settings ----------------------------------------------------

void CheckPresence(const Checker& c, Faults& f)
{
    std::vector<std::string> listed = c.List();
    // Names compare byte-for-byte, so a file differing only in case counts as both missing and
    // unexpected.
    std::set<std::string> present(listed.begin(), listed.end());
    std::vector<std::string> wanted = Inventory(c.withSprites);
    for (const std::string& n : wanted)
        if (!present.count(n)) f.push_back(n + " is missing (names are exact)");
    std::set<std::string> known(wanted.begin(), wanted.end());
    // The manifest is allowed in the directory but is not required to list itself.
    known.insert("MANIFEST.sha256");
    for (const std::string& n : listed)
        if (!known.count(n)) f.push_back(n + " is not part of the directory");

    auto manifest = c.Read("MANIFEST.sha256");
    if (!manifest) {
        f.push_back("MANIFEST.sha256 is missing");
        return;
    }
    std::istringstream in(std::string(manifest->begin(), manifest->end()));
    std::string line, previous;
    std::set<std::string> covered;
    while (std::getline(in, line)) {
        // A line is 64 hash characters, two spaces and a name of at least one character.
        if (line.size() < 67 || line.substr(64, 2) != "  ") {
            f.push_back("manifest line is malformed: " + line);
            continue;
        }
        std::string name = line.substr(66);
        // Names must strictly increase byte-wise, which also reports a name listed twice.
        if (!previous.empty() && name <= previous) f.push_back("manifest is not in name order at " + name);
        previous = name;
        covered.insert(name);
        auto bytes = c.Read(name);
        // Each named file is hashed again; a file that cannot be read counts as a mismatch.
        if (!bytes || genlib::Sha256Hex(bytes->data(), bytes->size()) != line.substr(0, 64))
            f.push_back("manifest hash of " + name + " does not match");
    }
    // Every listed file except the manifest must be covered by a manifest line.
    for (const std::string& n : listed)
        if (n != "MANIFEST.sha256" && !covered.count(n)) f.push_back("manifest leaves out " + n);
}

void CheckSettings(const Checker& c, Faults& f)
{
    // Each row gives a section, a key and the exact text expected in redavira.ini. A missing key
    // comes back as the profile sentinel and is reported with it.
    static const char* const kIni[][3] = {
        {"Windows", "Main", "0 0 640 480"},
        {"Windows", "Score", "12 8 96 80"},
        {"Options", "music", "10"},
        {"Options", "waves", "10"},
        {"Options", "intro", "1"},
        {"Options", "theme", "1"},
        {"Options", "trans_effects", "1"},
        {"Options", "trans_sounds", "1"},
        {"Paths", "CD", "D"},
        {"Paths", "install", "1"},
        {"Demo", "DemoMode", "0"},
        {"Demo", "pregameCam", "2"},
        {"Demo", "huddleCam", "4"},
        {"Demo", "preplayCam", "0"},
        {"Demo", "postplayCam", "3"},
        {"Demo", "numplays", "4"},
        {"Profile", "frames", "30"},
        {"Profile", "display", "30"},
        {"Profile", "detail", "3"},
        {"DEBUG", "output", "0"},
        {"DEBUG", "force", "0"},
        {"DEBUG", "manual", "0"},
        {"DEBUG", "sound", "1"},
        {"DEBUG", "maxframes", "900"},
        {"DEBUG", "nocoin", "0"},
        {"ControlRoom", "SeasonActionWnd1", "RADAR"},
        {"ControlRoom", "SeasonActionWnd2", "VCR"},
        {"ControlRoom", "SeasonActionWnd3", "QUICK_CAMERA"},
        {"ControlRoom", "ExhibitionActionWnd1", "RADAR"},
        {"ControlRoom", "ExhibitionActionWnd2", "VCR"},
        {"ControlRoom", "ExhibitionActionWnd3", "QUICK_CAMERA"},
        {"ControlRoom", "PracticeActionWnd1", "RADAR"},
        {"ControlRoom", "PracticeActionWnd2", "VCR"},
        {"ControlRoom", "PracticeActionWnd3", "QUICK_CAMERA"},
        {"ControlRoom", "HighlightActionWnd1", "RADAR"},
        {"ControlRoom", "HighlightActionWnd2", "VCR"},
        {"ControlRoom", "HighlightActionWnd3", "QUICK_CAMERA"},
        {"ControlRoom", "AVI_FILE", "redavira.avi"},
    };
    for (auto& e : kIni) {
        std::string got = c.Profile(e[0], e[1], "redavira.ini");
        if (got != e[2]) f.push_back(std::string("[") + e[0] + "] " + e[1] + " is \"" + got + "\"");
    }
    // Reads maxframes through the integer reader as well. Its default of 0 differs from 900, so an
    // absent key is reported.
    if (GetPrivateProfileInt("Debug", "maxframes", 0, c.Path("redavira.ini").c_str()) != 900)
        f.push_back("[Debug] maxframes is not 900");
}

void CheckOptions(const Checker& c, Faults& f)
{
    // Both options files share one layout of 48 little-endian words; only the log name differs.
    for (auto [file, log] : {std::pair{"gameopt.bin", "Game.LOG"}, std::pair{"seasopt.bin", "Season.LOG"}}) {
        auto b = c.Read(file);
        if (!b || b->size() != 192) {
            f.push_back(std::string(file) + " is not 192 bytes");
            continue;
        }
        if (U32(*b, 0) != 15 || U32(*b, 4) != 3 || U32(*b, 8) != 40) f.push_back(std::string(file) + ": words 0-2");
        // Compares at most 64 bytes, from byte 36, stopping at the terminator, so the stored name
        // must equal the log name up to its NUL.
        if (std::strncmp(reinterpret_cast<const char*>(b->data()) + 36, log, 64) != 0)
            f.push_back(std::string(file) + ": log name");
        if (U32(*b, 188) != 10) f.push_back(std::string(file) + ": word 47");
        // Bytes 12-32, 100, 104-148 and 152-184, 28 words in all, must each hold 1.
        std::vector<size_t> switches = {12, 16, 20, 24, 28, 32, 100};
        for (size_t at = 104; at <= 148; at += 4) switches.push_back(at);
        for (size_t at = 152; at <= 184; at += 4) switches.push_back(at);
        for (size_t at : switches)
            if (U32(*b, at) != 1) f.push_back(std::string(file) + ": switch at " + std::to_string(at));
    }
}

// ---- Catalogues and teams -----------------------------------------------------

void CheckTeamsInf(const Checker& c, Faults& f)
{
    std::set<std::string> seasonNames, setupNames;
    // Keys "0" to "31" must each hold five non-empty comma fields. Fields 0 and 1 must be unique
    // across the keys.
    for (int k = 0; k < 32; ++k) {
        std::string v = c.Profile("Teams", std::to_string(k).c_str(), "teams.inf");
        std::vector<std::string> fields = Split(v, ',');
        if (fields.size() != 5 || std::any_of(fields.begin(), fields.end(), [](auto& s) { return s.empty(); })) {
            f.push_back("teams.inf key " + std::to_string(k) + " is \"" + v + "\"");
            continue;
        }
        if (!seasonNames.insert(fields[0]).second) f.push_back("season name twice: " + fields[0]);
        if (!setupNames.insert(fields[1]).second) f.push_back("set-up name twice: " + fields[1]);
    }
    // The sentinel back means no key 32 exists.
    if (c.Profile("Teams", "32", "teams.inf") != "\x01missing") f.push_back("teams.inf has a key 32");
    if (c.Profile("Teams", "0", "teams.inf") != "Korvenda,Korvenda University,Korvenda.TDF,Korvenda.CPF,Korvenda.PBK")
        f.push_back("teams.inf key 0 is not Korvenda's");
}

void CheckCatalogues(const Checker& c, Faults& f)
{
    std::set<std::string> named;
    for (int k = 0; k < 32; ++k) {
        // Fields from 2 on are file names; a malformed entry simply adds fewer.
        std::vector<std::string> fields = Split(c.Profile("Teams", std::to_string(k).c_str(), "teams.inf"), ',');
        for (size_t i = 2; i < fields.size(); ++i) named.insert(fields[i]);
    }
    for (const char* cat : {"playbook.inf", "coach.inf", "teamdata.inf"})
        for (const std::string& line : c.CatalogueLines(cat, f)) named.insert(line.substr(0, line.find(',')));
    for (const std::string& n : named) {
        if (n.size() > 15) f.push_back(n + " is longer than 15 characters");
        if (!c.Read(n)) f.push_back(n + " is named but missing");
    }
}

// Owns a block handed back by the team loaders. It locks the block on construction and unlocks and
// frees it on destruction. A null handle gives a null p and size 0, and copying is deleted so the
// block is freed once.
template <typename T>
struct Locked {
    HGLOBAL h;
    T* p;
    explicit Locked(HGLOBAL block) : h(block), p(block ? static_cast<T*>(GlobalLock(block)) : nullptr) {}
    ~Locked()
    {
        if (h) {
            GlobalUnlock(h);
            GlobalFree(h);
        }
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    size_t size() const { return h ? GlobalSize(h) : 0; }
};

// The table holds 256 four-byte entries in blue, green, red order; the fourth byte is not
// compared. skipUniform skips the 66 entries a game rewrites (64-95, 192-223, 244, 245). Returns
// false at the first mismatch.
bool MasterColours(const uint8_t* table, bool skipUniform)
{
    const genlib::Palette& m = genlib::MasterPalette();
    for (int i = 0; i < 256; ++i) {
        bool uniform = (i >= 64 && i <= 95) || (i >= 192 && i <= 223) || i == 244 || i == 245;
        if (skipUniform && uniform) continue;
        const uint8_t* q = table + 4 * i;
        if (q[0] != m[size_t(i)].b || q[1] != m[size_t(i)].g || q[2] != m[size_t(i)].r) return false;
    }
    return true;
}

void CheckTeams(const Checker& c, Faults& f)
{
    std::set<Bytes> homeRamps;
    for (const char* base : kTeamFiles) {
        std::string name = std::string(base) + ".TDF";
        std::string path = c.Path(name);
        int n = 0;
        Locked<RosterPlayer> roster(TeamGetRoster(nullptr, path.c_str(), &n));
        // The roster must hold exactly one record per depth slot.
        if (!roster.p || n != DEPTH_SLOTS) {
            f.push_back(name + ": roster of " + std::to_string(n));
            continue;
        }
        std::map<int, int> positionOfNumber;
        std::set<std::string> names;
        for (int i = 0; i < n; ++i) {
            const RosterPlayer& p = roster.p[i];
            std::string who = name + " record " + std::to_string(i);
            // Record i must play slot i's position. Its number must be 1-99 and unused in the
            // team, its height 66-84 and its weight 150-350 in steps of 5. Its year must be 0-3
            // and its name shorter than 32 and unique; emplace and insert report the duplicates.
            bool ok = p.position == DepthSlotPosition(i) && p.number >= 1 && p.number <= 99 &&
                      positionOfNumber.emplace(p.number, p.position).second && p.height >= 66 && p.height <= 84 &&
                      p.weight >= 150 && p.weight <= 350 && p.weight % 5 == 0 && p.year >= 0 && p.year <= 3 &&
                      strnlen(p.name, sizeof p.name) < 32 && names.insert(p.name).second;
            // Each of the ten ratings must be 20-99.
            for (int16_t r : {p.acceleration, p.endurance, p.speed, p.throwing, p.catching, p.run, p.block, p.tackle,
                              p.kick, p.presence})
                ok = ok && r >= 20 && r <= 99;
            if (!ok) f.push_back(who + " breaks a roster rule");
        }
        Locked<DepthChartChunk> depth(TeamFetchChunk(nullptr, path.c_str(), "DPTH"));
        // Each slot holds a jersey number. It must be non-zero, present in the roster and belong
        // to a player of that slot's position.
        if (depth.size() != 146) {
            f.push_back(name + ": DPTH is " + std::to_string(depth.size()) + " bytes");
        } else {
            for (int s = 0; s < DEPTH_SLOTS; ++s) {
                auto it = positionOfNumber.find(depth.p->slot[s]);
                if (depth.p->slot[s] == 0 || it == positionOfNumber.end() || it->second != DepthSlotPosition(s))
                    f.push_back(name + ": depth slot " + std::to_string(s));
            }
        }
        Locked<TeamTextChunk> text(TeamFetchChunk(nullptr, path.c_str(), "TEXT"));
        // The short school name may have at most 12 characters. The fight song must start with
        // FIGHT and exist in the directory.
        if (text.size() < 672) {
            f.push_back(name + ": TEXT is short");
        } else {
            if (strnlen(text.p->shortSchoolName, 32) > 12) f.push_back(name + ": short name over 12 characters");
            std::string song(text.p->fightSong, strnlen(text.p->fightSong, sizeof text.p->fightSong));
            if (song.rfind("FIGHT", 0) != 0 || !c.Read(song)) f.push_back(name + ": fight song " + song);
        }
        Locked<StadiumChunk> stad(TeamFetchChunk(nullptr, path.c_str(), "STAD"));
        // A short chunk skips the value check.
        if (stad.size() < 96)
            f.push_back(name + ": STAD is short");
        else if (stad.p->orientation < 1 || stad.p->orientation > 4 || stad.p->climateZone < 0 ||
                 stad.p->climateZone > 6 || (stad.p->surface != 0 && stad.p->surface != 1))
            f.push_back(name + ": stadium values");
        const struct {
            const char* type;
            size_t size;
            int w, h;
        } pictures[] = {{"SMLG", 2648, 44, 36}, {"IMAG", 6888, 208, 28}, {"UNIF", 0, 0, 0}};
        for (auto pic : pictures) {
            Locked<uint8_t> dib(TeamFetchChunk(nullptr, path.c_str(), pic.type));
            bool uniform = pic.size == 0;
            // Needs a 40-byte header and a full 1024-byte table; header offset 32 is the colour
            // count.
            if (!dib.p || dib.size() < 40 + 1024 || U32(Bytes(dib.p, dib.p + 40), 32) != 256) {
                f.push_back(name + ": " + pic.type + " is not an 8-bit picture of 256 colours");
                continue;
            }
            Bytes head(dib.p, dib.p + 40);
            if (!uniform && (dib.size() != pic.size || int(U32(head, 4)) != pic.w || int(U32(head, 8)) != pic.h))
                f.push_back(name + ": " + pic.type + " size");
            // Uniform pictures skip the entries a game rewrites.
            if (!MasterColours(dib.p + 40, uniform)) f.push_back(name + ": " + pic.type + " colour table");
            // Collects each uniform's entries 64-95. The set drops repeats, and a team whose UNIF
            // failed adds nothing, so any repeat or failure leaves fewer than 32.
            if (uniform) homeRamps.insert(Bytes(dib.p + 40 + 64 * 4, dib.p + 40 + 96 * 4));
        }
    }
    if (homeRamps.size() != 32) f.push_back("home uniform ramps are not all different");
}

// ---- Playbooks and coaches ----------------------------------------------------

void CheckPlaybooks(const Checker& c, Faults& f)
{
    // Catalogue faults are dropped here because CheckCatalogues already reports them.
    Faults ignored;
    for (const std::string& line : c.CatalogueLines("playbook.inf", ignored)) {
        size_t comma = line.find(',');
        std::string file = line.substr(0, comma), display = comma == std::string::npos ? "" : line.substr(comma + 1);
        // The loader must accept the file. It is closed at once, and the raw header is then read
        // again for the comparisons.
        PBK_REF* ref = OpenPlaybook(c.Path(file).c_str(), nullptr);
        if (!ref) {
            f.push_back(file + " does not open");
            continue;
        }
        ClosePlaybook(ref);
        auto b = c.Read(file);
        PBK_HEADER h{};
        if (!b || b->size() < sizeof h) {
            f.push_back(file + " is short");
            continue;
        }
        std::memcpy(&h, b->data(), sizeof h);
        if (display != std::string(h.szName, strnlen(h.szName, sizeof h.szName)))
            f.push_back(file + ": header name is not \"" + display + "\"");
        // The file must end exactly at the directory: uDirOffset plus 12 bytes per entry, summed
        // in 64 bits.
        if (h.nDirectories <= 0 || b->size() != h.uDirOffset + 12ull * uint32_t(h.nDirectories))
            f.push_back(file + ": length is not the directory's end");
    }
}

void CheckCoaches(const Checker& c, Faults& f)
{
    for (const char* base : kCoachFiles) {
        std::string name = std::string(base) + ".CPF";
        auto b = c.Read(name);
        // 76 bytes: a name ending in NUL within the first 64, then twelve values.
        if (!b || b->size() != 76 || std::find(b->begin(), b->begin() + 64, 0) == b->begin() + 64) {
            f.push_back(name + " is not 76 bytes with a terminated name");
            continue;
        }
        for (size_t i = 64; i < 76; ++i)
            if ((*b)[i] < 1 || (*b)[i] > 10) f.push_back(name + ": byte " + std::to_string(i));
    }
}

// ---- Pictures, sound, fonts, video --------------------------------------------

void CheckPictures(const Checker& c, Faults& f)
{
    const struct {
        const char* file;
        int w, h;
    } pictures[] = {{"field.bmp", 640, 240}, {"field1.bmp", 1280, 480}, {"pal.bmp", 256, 256}};
    for (auto p : pictures) {
        auto b = c.Read(p.file);
        std::string n = p.file;
        // Offset 1078 is 14 + 40 + 1024. Width, height, bit count and colour count sit at 18, 22,
        // 28 and 46. Rows are padded to 4 bytes, so field.bmp is 1078 + 640*240.
        if (!b || b->size() < 1078 || (*b)[0] != 'B' || (*b)[1] != 'M' || U32(*b, 10) != 1078 ||
            int(U32(*b, 18)) != p.w || int(U32(*b, 22)) != p.h || U16(*b, 28) != 8 || U32(*b, 46) != 256 ||
            b->size() != 1078 + size_t((p.w + 3) & ~3) * size_t(p.h)) {
            f.push_back(n + " is not an 8-bit " + std::to_string(p.w) + "x" + std::to_string(p.h) + " picture");
            continue;
        }
        // The colour table follows the 14-byte file header and the 40-byte info header.
        if (!MasterColours(b->data() + 54, false)) f.push_back(n + ": colour table is not the master palette");
        PDIB dib = OpenDIB(c.Path(n).c_str());
        // The game's own loader must accept the file with the same dimensions.
        if (!dib || dib->biWidth != p.w || dib->biHeight != p.h) f.push_back(n + " is refused by OpenDIB");
        if (dib) DeleteDIB(dib);
    }
}

void CheckFieldPixels(const Checker& c, Faults& f)
{
    auto b = c.Read("field1.bmp");
    if (!b || b->size() != 1078 + 1280 * 480) {
        f.push_back("field1.bmp is unreadable");
        return;
    }
    // Rows are stored bottom-up, so y maps to row 479-y. 1280 needs no row padding.
    auto at = [&](int x, int y) { return (*b)[1078 + size_t(479 - y) * 1280 + size_t(x)]; };
    if (at(640, 240) != 37) f.push_back("field1.bmp (640, 240) is not 37");
    if (at(50, 240) != 36) f.push_back("field1.bmp (50, 240) is not 36");
}

void CheckWaves(const Checker& c, Faults& f)
{
    // Items 0-7 are the effects at 22050 Hz; 8-15 are FIGHT1-FIGHT8 at 11025 Hz.
    for (int k = 0; k < 16; ++k) {
        bool song = k >= 8;
        std::string name = song ? "FIGHT" + std::to_string(k - 7) + ".WAV" : kEffects[k];
        int rate = song ? 11025 : 22050;
        // Effects round milliseconds to samples: 350 ms gives (7717500 + 500) / 1000 = 7718.
        size_t expected = song ? 120273 : (size_t(kEffectMs[k]) * 22050 + 500) / 1000;
        auto b = c.Read(name);
        if (!b || Tag(*b, 0) != "RIFF" || Tag(*b, 8) != "WAVE" || U32(*b, 4) != b->size() - 8) {
            f.push_back(name + " is not a RIFF WAVE file");
            continue;
        }
        size_t at = 12, dataAt = 0, dataSize = 0;
        bool fmtOk = false;
        // Walks the chunks from byte 12, padding odd sizes to even. A later data chunk replaces an
        // earlier one.
        while (at + 8 <= b->size()) {
            std::string id = Tag(*b, at);
            uint32_t size = U32(*b, at + 4);
            if (id == "fmt ")
                fmtOk = size >= 16 && U16(*b, at + 8) == 1 && U16(*b, at + 10) == 1 && U32(*b, at + 12) == uint32_t(rate) &&
                        U32(*b, at + 16) == uint32_t(rate) * 2 && U16(*b, at + 20) == 2 && U16(*b, at + 22) == 16;
            if (id == "data") {
                dataAt = at + 8;
                dataSize = size;
            }
            at += 8 + size + (size & 1);
        }
        if (!fmtOk) f.push_back(name + ": not 16-bit mono PCM at " + std::to_string(rate) + " Hz");
        if (!dataAt || dataAt + dataSize > b->size()) {
            f.push_back(name + ": no whole data chunk");
            continue;
        }
        size_t samples = dataSize / 2;
        // One sample either way is allowed. The test is written so expected - 1 is never computed.
        if (samples + 1 < expected || samples > expected + 1)
            f.push_back(name + ": " + std::to_string(samples) + " samples, not " + std::to_string(expected));
        size_t clipped = 0;
        for (size_t i = 0; i < samples; ++i) {
            int16_t v = int16_t(U16(*b, dataAt + 2 * i));
            clipped += v == 32767 || v == -32768;
        }
        // Full-scale samples count as clipped; 7718 samples allow up to 77.
        if (clipped * 100 > samples) f.push_back(name + ": more than 1 % of the samples clipped");
    }
}

FT_Library FreeType()
{
    // Made once on first use and kept for the rest of the run.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    return lib;
}

void CheckDialogFonts(const Checker& c, Faults& f)
{
    const struct {
        const char* family;
        int height, average, weight;
    } faces[] = {{"fdlg", 16, 8, 400}, {"fdlg", 16, 8, 700}, {"LiquidCrystal", 18, 10, 400}};
    std::string path = c.Path("fdlg.fon");
    for (int i = 0; i < 3; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(FreeType(), path.c_str(), i, &face)) {
            f.push_back("fdlg.fon face " + std::to_string(i) + " does not open");
            continue;
        }
        std::string who = "fdlg.fon face " + std::to_string(i);
        if (face->num_faces != 3) f.push_back(who + ": the file does not hold three faces");
        if (std::string(face->family_name ? face->family_name : "") != faces[i].family) f.push_back(who + ": family");
        if (face->num_fixed_sizes != 1 || face->available_sizes[0].height != faces[i].height ||
            face->available_sizes[0].width != faces[i].average)
            f.push_back(who + ": size");
        FT_WinFNT_HeaderRec header{};
        if (FT_Get_WinFNT_Header(face, &header) || header.weight != faces[i].weight || header.avg_width != faces[i].average)
            f.push_back(who + ": weight or average width");
        if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
        // Every printable ASCII glyph must render some ink, and the space must render none.
        for (int ch = 32; ch <= 126; ++ch) {
            bool ink = false;
            if (!FT_Load_Char(face, FT_ULong(ch), FT_LOAD_RENDER | FT_LOAD_MONOCHROME)) {
                const FT_Bitmap& bm = face->glyph->bitmap;
                // Scans abs(pitch) bytes per row, since FreeType gives bottom-up bitmaps a
                // negative pitch.
                for (unsigned y = 0; y < bm.rows && !ink; ++y)
                    for (int x = 0; x < std::abs(bm.pitch); ++x) ink = ink || bm.buffer[y * unsigned(std::abs(bm.pitch)) + unsigned(x)];
            }
            if (ink != (ch != ' ')) f.push_back(who + ": glyph " + std::to_string(ch));
        }
        FT_Done_Face(face);
    }
}

void CheckScoreboardFont(const Checker& c, Faults& f)
{
    FT_Face face = nullptr;
    std::string path = c.Path("scorebrd.ttf");
    if (FT_New_Face(FreeType(), path.c_str(), 0, &face)) {
        f.push_back("scorebrd.ttf does not open");
        return;
    }
    if (std::string(face->family_name ? face->family_name : "") != "scoreboard") f.push_back("family is not scoreboard");
    FT_Set_Pixel_Sizes(face, 0, 18);
    for (auto [ch, advance] : {std::pair{'0', 8}, {'5', 8}, {'9', 8}, {':', 4}, {'A', 12}}) {
        // Advances are 26.6 fixed point, and +32 >> 6 rounds to whole pixels: 512 gives 8.
        if (FT_Load_Char(face, FT_ULong(ch), FT_LOAD_DEFAULT) || ((face->glyph->advance.x + 32) >> 6) != advance)
            f.push_back(std::string("advance of '") + ch + "' at 18 pixels is not " + std::to_string(advance));
    }
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (!os2 || os2->xAvgCharWidth != 768) f.push_back("xAvgCharWidth is not 768");
    FT_Done_Face(face);
}

void CheckVideo(const Checker& c, Faults& f)
{
    auto b = c.Read("redavira.avi");
    if (!b || Tag(*b, 0) != "RIFF" || Tag(*b, 8) != "AVI " || U32(*b, 4) != b->size() - 8) {
        f.push_back("redavira.avi is not a RIFF AVI file");
        return;
    }
    // Walk the chunk tree, noting the headers and counting frames.
    int frames = 0;
    bool avih = false, format = false;
    // Recursive, because LIST chunks nest. A list's content starts after its 4-byte type, hence at
    // + 12.
    std::function<void(size_t, size_t)> walk = [&](size_t at, size_t end) {
        while (at + 8 <= end) {
            std::string id = Tag(*b, at);
            uint32_t size = U32(*b, at + 4);
            // A chunk overrunning its parent stops that level's walk after one fault.
            if (at + 8 + size > end) {
                f.push_back("chunk " + id + " runs past its list");
                return;
            }
            if (id == "LIST") walk(at + 12, at + 8 + size);
            if (id == "avih")
                avih = U32(*b, at + 8) == 83333 && U32(*b, at + 24) == 48 && U32(*b, at + 32) == 1 &&
                       U32(*b, at + 40) == 152 && U32(*b, at + 44) == 112;
            if (id == "strf")
                format = size >= 40 + 1024 && U32(*b, at + 12) == 152 && U32(*b, at + 16) == 112 &&
                         U16(*b, at + 22) == 8 && MasterColours(b->data() + at + 48, false);
            // Only frames of exactly 152*112 bytes count; a frame of any other size is left out of
            // the 48.
            if (id == "00db") frames += size == 152 * 112;
            at += 8 + size + (size & 1);
        }
    };
    walk(12, b->size());
    if (!avih) f.push_back("avih is not 48 frames of 152x112 at 83333 us");
    if (!format) f.push_back("strf is not 8-bit 152x112 with the master palette");
    if (frames != 48) f.push_back(std::to_string(frames) + " whole frames, not 48");
}

// An item with no run function is skipped, and its skipped text stands in for its faults.
struct Item {
    int number;
    const char* title;
    std::function<void(const Checker&, Faults&)> run;
    const char* skipped = nullptr;  // why the item is not run yet
};

}  // namespace

std::vector<ItemResult> RunChecklist(const std::string& dir)
{
    Checker c(dir);
    // When the first sprite file is readable, the sprite files join the required inventory.
    c.withSprites = c.Read("CHUNK1.MEN").has_value();
    static const char* const kNoSprites = "the sprite files are not generated yet";
    // Item numbers have gaps, and results come back in this order.
    const Item items[] = {
        {1, "inventory and manifest", CheckPresence},
        {2, "redavira.ini", CheckSettings},
        {3, "options files", CheckOptions},
        {4, "teams.inf", CheckTeamsInf},
        {5, "catalogues name existing files", CheckCatalogues},
        {6, "a season builds from the catalogue", nullptr, "the season builder is checked by its own tests"},
        {7, "rosters, depth charts, texts, stadiums, pictures and uniforms", CheckTeams},
        {13, "playbooks open with their names and lengths", CheckPlaybooks},
        {14, "playbook content", nullptr, "the playbook content is checked by its generator's tests"},
        {15, "play selection lists every play", nullptr, "needs the play-calling panes"},
        {16, "coach files", CheckCoaches},
        {17, "sprites", nullptr, kNoSprites},
        {26, "data-directory pictures", CheckPictures},
        {27, "field1.bmp marks", CheckFieldPixels},
        {28, "wave files", CheckWaves},
        {29, "fdlg.fon", CheckDialogFonts},
        {30, "scorebrd.ttf", CheckScoreboardFont},
        {31, "redavira.avi", CheckVideo},
        {32, "end to end", nullptr, "needs the program"},
        {36, "resources of the deliverables", nullptr, "needs the generated resource pictures"},
    };
    std::vector<ItemResult> results;
    for (const Item& it : items) {
        ItemResult r;
        r.item = it.number;
        r.title = it.title;
        if (!it.run) {
            r.outcome = Outcome::kSkip;
            // A skipped item's reason is its single fault entry.
            r.faults.push_back(it.skipped);
        } else {
            it.run(c, r.faults);
            // Passes only when the check added no fault.
            r.outcome = r.faults.empty() ? Outcome::kPass : Outcome::kFail;
        }
        results.push_back(std::move(r));
    }
    return results;
}

}  // namespace datacheck
