// The team data file is a RIFF form "TEAM": a "ROST" chunk of 62-byte roster
// records, then the seven named chunks. Each call reads the whole form,
// changes it in memory and writes it back whole, so a file is never left
// half-changed: through a path the new file replaces the old one at once,
// through the caller's HMMIO at mmioClose.
#include <cstring>
#include <string>
#include <vector>

#include "holmtar.h"

namespace {

const FOURCC kForm = mmioFOURCC('T', 'E', 'A', 'M');
const FOURCC kRoster = mmioFOURCC('R', 'O', 'S', 'T');
const FOURCC kJunk = mmioFOURCC('J', 'U', 'N', 'K');

// The largest chunk a team file may hold; anything bigger is not ours.
constexpr size_t kMaxChunk = 0x1000000;

struct ChunkRule {
    const char* type;
    size_t minSize;
};
// Readers of these chunks index fixed offsets, so a shorter chunk is refused
// both ways rather than handed out. Pictures need at least their header and
// colour table.
constexpr ChunkRule kChunkRules[] = {
    {"TEXT", 672}, {"STAD", 96}, {"DPTH", 146}, {"SMLG", 1064},
    {"UNIF", 1064}, {"STRT", 0}, {"IMAG", 1064},
};

const ChunkRule* FindRule(LPCSTR type)
{
    if (!type || std::strlen(type) != 4) return nullptr;
    for (const ChunkRule& r : kChunkRules)
        if (std::memcmp(r.type, type, 4) == 0) return &r;
    return nullptr;
}

FOURCC FourCC(const char* t)
{
    return mmioFOURCC(t[0], t[1], t[2], t[3]);
}

struct Chunk {
    FOURCC id;
    std::vector<char> data;
};

struct Form {
    std::vector<Chunk> chunks;
    Chunk* Find(FOURCC id)
    {
        for (Chunk& c : chunks)
            if (c.id == id) return &c;
        return nullptr;
    }
};

// Reads the whole form. False for anything that is not a complete team form.
bool ReadForm(HMMIO h, Form& form)
{
    if (mmioSeek(h, 0, SEEK_SET) != 0) return false;
    MMCKINFO riff{};
    riff.fccType = kForm;
    if (mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF) != 0 || riff.cksize < 4) return false;
    LONG end = mmioSeek(h, 0, SEEK_END);
    if (end < 0 || size_t(riff.dwDataOffset) + riff.cksize > size_t(end)) return false;
    mmioSeek(h, LONG(riff.dwDataOffset + 4), SEEK_SET);
    for (;;) {
        MMCKINFO ck{};
        MMRESULT r = mmioDescend(h, &ck, &riff, 0);
        if (r == MMIOERR_CHUNKNOTFOUND) break;
        if (r != 0 || ck.cksize > kMaxChunk) return false;
        if (size_t(ck.dwDataOffset) + ck.cksize > size_t(riff.dwDataOffset) + riff.cksize) return false;
        // A "LIST" or "RIFF" subchunk is left after its form type; its bytes
        // are kept whole, from the start of its data.
        if (mmioSeek(h, LONG(ck.dwDataOffset), SEEK_SET) != LONG(ck.dwDataOffset)) return false;
        Chunk c{ck.ckid, std::vector<char>(ck.cksize)};
        if (mmioRead(h, c.data.data(), LONG(ck.cksize)) != LONG(ck.cksize)) return false;
        if (mmioAscend(h, &ck, 0) != 0) return false;
        if (c.id == kJunk) continue;
        if (c.id == kRoster && c.data.size() % TEAM_PLAYER_SIZE != 0) return false;
        form.chunks.push_back(std::move(c));
    }
    return true;
}

void PutDword(std::vector<char>& out, DWORD v)
{
    for (int i = 0; i < 4; ++i) out.push_back(char(BYTE(v >> (8 * i))));
}

void PutChunk(std::vector<char>& out, FOURCC id, const char* data, size_t n)
{
    PutDword(out, id);
    PutDword(out, DWORD(n));
    out.insert(out.end(), data, data + n);
    if (n & 1) out.push_back(0);
}

// The whole file's bytes. A form shorter than minLength is followed, inside
// the form, by a "JUNK" chunk over the rest: an open file cannot be
// shortened, and readers skip the filler.
std::vector<char> Serialize(const Form& form, size_t minLength)
{
    std::vector<char> body;
    PutDword(body, kForm);
    for (const Chunk& c : form.chunks) PutChunk(body, c.id, c.data.data(), c.data.size());
    if (minLength > 8 + body.size()) {
        size_t junk = minLength - 8 - body.size();
        if (junk < 8) junk += 8;
        junk += junk & 1;
        std::vector<char> zeros(junk - 8, 0);
        PutChunk(body, kJunk, zeros.data(), zeros.size());
    }
    std::vector<char> out;
    PutChunk(out, FOURCC_RIFF, body.data(), body.size());
    return out;
}

// The new bytes go in with one write from the start of the file, so the only
// step that can fail is the one that puts them on disk, which mmio does all at
// once.
bool WriteAll(HMMIO h, const std::vector<char>& bytes)
{
    return mmioSeek(h, 0, SEEK_SET) == 0 && mmioWrite(h, bytes.data(), LONG(bytes.size())) == LONG(bytes.size());
}

// Opens the file for one call: the caller's HMMIO as it is, or the path.
class TeamFile {
public:
    TeamFile(HMMIO hmmio, LPCSTR path) : h_(hmmio), path_(path ? path : "")
    {
        if (!h_ && !path_.empty()) {
            MMIOINFO info{};
            h_ = mmioOpen(path_.data(), &info, MMIO_READ);
            owned_ = h_ != nullptr;
            missing_ = !h_ && info.wErrorRet == MMIOERR_FILENOTFOUND;
        }
    }
    ~TeamFile()
    {
        if (owned_) mmioClose(h_, 0);
    }
    TeamFile(const TeamFile&) = delete;
    TeamFile& operator=(const TeamFile&) = delete;

    bool Read(Form& form) { return h_ && ReadForm(h_, form); }

    // Loads the form to change. A missing file named by a path starts a new
    // form; a file that is there but is not a team form is never overwritten.
    bool ReadForChange(Form& form)
    {
        if (h_) {
            LONG length = mmioSeek(h_, 0, SEEK_END);
            return length == 0 || ReadForm(h_, form);
        }
        return missing_;
    }

    bool Write(const Form& form)
    {
        if (owned_ || !h_) {
            if (owned_) {
                mmioClose(h_, 0);
                owned_ = false;
                h_ = nullptr;
            }
            HMMIO out = mmioOpen(path_.data(), nullptr, MMIO_CREATE | MMIO_WRITE);
            if (!out) return false;
            bool ok = WriteAll(out, Serialize(form, 0));
            return mmioClose(out, 0) == 0 && ok;
        }
        LONG length = mmioSeek(h_, 0, SEEK_END);
        return length >= 0 && WriteAll(h_, Serialize(form, size_t(length)));
    }

private:
    HMMIO h_;
    std::string path_;
    bool owned_ = false;
    bool missing_ = false;
};

HGLOBAL CopyToBlock(const std::vector<char>& data)
{
    if (data.empty()) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, data.size());
    if (!block) return nullptr;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(p, data.data(), data.size());
    GlobalUnlock(block);
    return block;
}

int16_t NumberOf(const char* record)
{
    return int16_t(uint8_t(record[TEAM_PLAYER_NUMBER_OFFSET]) |
                   uint8_t(record[TEAM_PLAYER_NUMBER_OFFSET + 1]) << 8);
}

}  // namespace

extern "C" {

HGLOBAL TeamGetRoster(HMMIO hmmio, LPCSTR path, int* count)
{
    if (count) *count = 0;
    TeamFile file(hmmio, path);
    Form form;
    if (!file.Read(form)) return nullptr;
    Chunk* roster = form.Find(kRoster);
    if (!roster) return nullptr;
    HGLOBAL block = CopyToBlock(roster->data);
    if (block && count) *count = int(roster->data.size() / TEAM_PLAYER_SIZE);
    return block;
}

HGLOBAL TeamFetchChunk(HMMIO hmmio, LPCSTR path, LPCSTR type)
{
    const ChunkRule* rule = FindRule(type);
    if (!rule) return nullptr;
    TeamFile file(hmmio, path);
    Form form;
    if (!file.Read(form)) return nullptr;
    Chunk* c = form.Find(FourCC(rule->type));
    if (!c || c->data.size() < rule->minSize) return nullptr;
    return CopyToBlock(c->data);
}

BOOL TeamModifyPlayer(HMMIO hmmio, LPCSTR path, const struct RosterPlayer* player)
{
    if (!player) return FALSE;
    const char* record = reinterpret_cast<const char*>(player);
    TeamFile file(hmmio, path);
    Form form;
    if (!file.ReadForChange(form)) return FALSE;
    Chunk* roster = form.Find(kRoster);
    if (!roster) {
        form.chunks.insert(form.chunks.begin(), Chunk{kRoster, {}});
        roster = &form.chunks.front();
    }
    int16_t number = NumberOf(record);
    size_t at = roster->data.size();
    for (size_t off = 0; off < roster->data.size(); off += TEAM_PLAYER_SIZE) {
        if (NumberOf(roster->data.data() + off) == number) {
            at = off;
            break;
        }
    }
    if (at == roster->data.size()) {
        if (roster->data.size() + TEAM_PLAYER_SIZE > kMaxChunk) return FALSE;
        roster->data.resize(at + TEAM_PLAYER_SIZE);
    }
    std::memcpy(roster->data.data() + at, record, TEAM_PLAYER_SIZE);
    return file.Write(form);
}

BOOL TeamModifyResource(HMMIO hmmio, LPCSTR path, LPCSTR type, HGLOBAL block)
{
    const ChunkRule* rule = FindRule(type);
    if (!rule) return FALSE;
    if (!block) return TRUE;
    size_t size = GlobalSize(block);
    if (size < rule->minSize || size > kMaxChunk) return FALSE;
    const char* p = static_cast<const char*>(GlobalLock(block));
    if (!p) return FALSE;
    std::vector<char> data(p, p + size);
    GlobalUnlock(block);

    TeamFile file(hmmio, path);
    Form form;
    if (!file.ReadForChange(form)) return FALSE;
    FOURCC id = FourCC(rule->type);
    if (Chunk* c = form.Find(id))
        c->data = std::move(data);
    else
        form.chunks.push_back(Chunk{id, std::move(data)});
    return file.Write(form);
}

}  // extern "C"
