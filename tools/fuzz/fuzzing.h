// What every fuzz target shares: the platform brought up headless once,
// inputs handed to readers that take a path as files of the process's own
// scratch directory, and the platform's recordings cleared after each input
// so that a long run does not grow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzing {

// Brings the platform up once; every target calls it first.
void Start();

// The process's scratch directory (made on first use).
const std::string& Dir();

// Writes the bytes to the named file of the scratch directory; its path.
std::string WriteFile(const char* name, const uint8_t* data, size_t size);

// A file of the generated data directory (VOSK_DATA_DIR, else build/data),
// for targets that need a sound partner file, such as a playbook.
std::string DataFile(const char* name);

// Unlocks and frees the global block that a locked pointer lies in (NULL:
// nothing), as callers of the readers release what they are handed.
void ReleaseBlock(void* p);

// Clears the platform's recordings; every target calls it last.
void Finish();

// A fixed-size split of the input: the first bytes steer a target, the rest
// is the file.
struct Steer {
    const uint8_t* data;
    size_t size;
    uint8_t Next()
    {
        if (!size) return 0;
        --size;
        return *data++;
    }
};

}  // namespace fuzzing

// A promise of the reader that the input broke: ends the run as a crash.
#define FUZZ_CHECK(cond)                                                                         \
    do {                                                                                         \
        if (!(cond)) {                                                                           \
            std::fprintf(stderr, "fuzz check failed: %s at %s:%d\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (0)
