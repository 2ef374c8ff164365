// SHA-256, for the data directory's manifest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace genlib {

class Sha256 {
public:
    Sha256();
    void Add(const void* data, size_t size);
    std::array<uint8_t, 32> Finish();
    // Lower-case hex of the digest.
    std::string FinishHex();

private:
    void Block(const uint8_t* p);
    uint32_t h_[8];
    uint8_t buf_[64];
    size_t used_ = 0;
    uint64_t total_ = 0;
};

std::string Sha256Hex(const void* data, size_t size);

}  // namespace genlib
