// Small playbook fixtures: temporary directories, raw file bytes, and plays
// and formations built in the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "plat/kernel.h"
#include "zorbel.h"

namespace pbktest {

using Bytes = std::vector<BYTE>;

// Makes a fresh directory under /tmp with mkdtemp, leaving path empty when that fails; on
// destruction the directory and everything in it is removed, and any error from the removal is
// ignored.
struct TempDir {
    std::string path;
    TempDir()
    {
        char pattern[] = "/tmp/zorbel_XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "";
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Joins a file name onto the directory with a slash.
    std::string File(const char* name) const { return path + "/" + name; }
};

// Reads a whole file into a vector. The size comes from seeking to the end and back to the start,
// and an empty vector comes back when the file cannot be opened.
inline Bytes ReadBytes(const std::string& path)
{
    Bytes bytes;
    HFILE f = _lopen(path.c_str(), OF_READ);
    if (f == HFILE_ERROR)
        return bytes;
    const LONG size = _llseek(f, 0, FILE_END);
    _llseek(f, 0, FILE_BEGIN);
    bytes.resize(static_cast<size_t>(size));
    if (size > 0)
        _lread(f, bytes.data(), static_cast<UINT>(size));
    _lclose(f);
    return bytes;
}

// Creates the file or truncates it, and writes the bytes. ASSERT_NE ends the test's current
// function when the file cannot be made.
inline void WriteBytes(const std::string& path, const Bytes& bytes)
{
    HFILE f = _lcreat(path.c_str(), 0);
    ASSERT_NE(f, HFILE_ERROR);
    if (!bytes.empty())
        _lwrite(f, reinterpret_cast<LPCSTR>(bytes.data()), static_cast<UINT>(bytes.size()));
    _lclose(f);
}

// Overwrites size bytes at offset in place, leaving the rest of the file as it was.
inline void Patch(const std::string& path, uint32_t offset, const void* data, uint32_t size)
{
    HFILE f = _lopen(path.c_str(), OF_READWRITE);
    ASSERT_NE(f, HFILE_ERROR);
    _llseek(f, static_cast<LONG>(offset), FILE_BEGIN);
    _lwrite(f, static_cast<LPCSTR>(data), size);
    _lclose(f);
}

// Reads a T at an offset. It gives a value-initialised T instead when the T would run past the
// end, so damaged bytes can be inspected without reading beyond them.
template <typename T>
T At(const Bytes& bytes, size_t offset)
{
    T value{};
    if (offset + sizeof(T) <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

inline PBK_HEADER HeaderOf(const Bytes& file) { return At<PBK_HEADER>(file, 0); }

// Directory entries are 12 bytes each, starting at the header's uDirOffset.
inline PBK_DIR EntryOf(const Bytes& file, int index)
{
    return At<PBK_DIR>(file, HeaderOf(file).uDirOffset + 12u * static_cast<uint32_t>(index));
}

// A play block whose body is `bodySize` bytes of `fill`: enough for the file
// layout, which does not look inside the body.
inline Bytes RawPlay(const char* name, int bodySize, BYTE fill = 0xAB)
{
    // Head and body alike start as fill; the head is then copied over the first sizeof(t_playdef)
    // bytes, so only the body keeps the fill.
    Bytes block(sizeof(t_playdef) + static_cast<size_t>(bodySize), fill);
    t_playdef head{};
    head.nStructSize = sizeof(t_playdef);
    head.nPlaySize = static_cast<int16_t>(bodySize);
    // Copies at most one byte short of the field; head was value-initialised, so the name stays
    // terminated.
    std::strncpy(head.szPlayName, name, sizeof head.szPlayName - 1);
    head.dwGoalYardage = 4;
    head.dwWeight = 0x28281900;
    std::memcpy(block.data(), &head, sizeof head);
    return block;
}

// A well-formed play: eleven records, each with `commands` command records.
inline Bytes ValidPlay(const char* name, int commands = 1)
{
    Bytes body;
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        // Record i has position i, ordinal 1, x of 27 i - 135 (so -135 up to 135 across the
        // eleven), y of -9 and the given command count.
        PLAYER_CONTROL_TAG pc{static_cast<int16_t>(i), 1, static_cast<int16_t>(27 * i - 135), -9,
                              static_cast<int16_t>(commands)};
        const BYTE* p = reinterpret_cast<const BYTE*>(&pc);
        body.insert(body.end(), p, p + sizeof pc);
        for (int c = 0; c < commands; ++c) {
            // Each command has code 0 and carries i and 60 + c as its third and fourth fields.
            // With one command a record takes 22 bytes, so the body is 242 bytes.
            PLAYER_COMMAND_TAG cmd{0, 0, static_cast<int16_t>(i), static_cast<int16_t>(60 + c), 0, 0};
            const BYTE* q = reinterpret_cast<const BYTE*>(&cmd);
            body.insert(body.end(), q, q + sizeof cmd);
        }
    }
    // The head is sized for the body built above, and the body is then copied over the fill.
    Bytes block = RawPlay(name, static_cast<int>(body.size()));
    std::memcpy(block.data() + sizeof(t_playdef), body.data(), body.size());
    return block;
}

inline t_playdef* AsPlay(Bytes& block) { return reinterpret_cast<t_playdef*>(block.data()); }

// Eleven records at x = 10 i, none of them with commands.
inline _FORMATION MakeFormation(const char* name, uint8_t id = 1, uint8_t side = 0)
{
    _FORMATION form{};
    form.bId = id;
    form.bSide = side;
    std::strncpy(form.szName, name, sizeof form.szName - 1);
    for (int i = 0; i < PBK_PLAYERS; ++i)
        form.pc[i] = PLAYER_CONTROL_TAG{static_cast<int16_t>(i), 1, static_cast<int16_t>(10 * i), -9, 0};
    return form;
}

// Frees a block handed out by RetrievePlay or RetrieveFormation, as callers do.
inline void FreeRetrieved(void* p)
{
    // Unlocks and frees the global block that the pointer lies in.
    HGLOBAL h = GlobalHandle(p);
    GlobalUnlock(h);
    GlobalFree(h);
}

}  // namespace pbktest
