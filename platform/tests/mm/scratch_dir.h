// Files the multimedia tests write for themselves, in a directory of their own.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plat/wintypes.h"

namespace mmtest {

inline std::string Le32(DWORD v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
inline std::string Le16(WORD v)
{
    return {char(v), char(v >> 8)};
}
inline std::string Chunk(const std::string& id, const std::string& body)
{
    return id + Le32(DWORD(body.size())) + body + (body.size() & 1 ? std::string(1, '\0') : "");
}

// The "fmt " body of a PCM format, cut to `size` bytes or padded with zeros.
inline std::string PcmFormat(DWORD rate, WORD channels, WORD bits, size_t size = 16)
{
    WORD align = WORD(channels * bits / 8);
    std::string f = Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
    f.resize(size, '\0');
    return f;
}

inline std::string WaveFile(const std::string& fmtBody, const std::string& data)
{
    return "RIFF" + Le32(DWORD(4 + 8 + fmtBody.size() + (fmtBody.size() & 1) + 8 + data.size())) + "WAVE" +
           Chunk("fmt ", fmtBody) + Chunk("data", data);
}

// `frames` frames of one constant 16-bit value on every channel.
inline std::string Constant16(size_t frames, int16_t value, WORD channels = 1)
{
    std::string d;
    for (size_t i = 0; i < frames * channels; ++i) d += Le16(WORD(value));
    return d;
}

class ScratchDir {
public:
    explicit ScratchDir(const char* tag)
        : dir_(std::filesystem::temp_directory_path() / (std::string(tag) + "_" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~ScratchDir() { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Put(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return Path(name);
    }

private:
    std::filesystem::path dir_;
};

}  // namespace mmtest
