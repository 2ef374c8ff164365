// Wave files read through mmio, for the layer's own players (MCI music and
// the simple sound player) and for checking what the mixer is given.
#pragma once

#include <string>
#include <vector>

#include "plat/mmsystem.h"

namespace plat::mm {

struct Wave {
    // The format block: the file's "fmt " record, always at least a whole
    // WAVEFORMATEX (cbSize 0 for a 16-byte record) plus its extra bytes.
    std::vector<BYTE> format;
    std::vector<BYTE> data;
    const WAVEFORMATEX& Format() const { return *reinterpret_cast<const WAVEFORMATEX*>(format.data()); }
};

enum class WaveError {
    None,
    CannotOpen,    // missing or unreadable
    NotWave,       // not a RIFF "WAVE" form
    BadFormat,     // no "fmt ", or one under 16 bytes, or extra bytes past its end
    NoData,        // no "data" chunk
    ShortData,     // the data chunk runs past the end of the file
};

WaveError LoadWave(const char* name, Wave* out);

// A PCM format the mixer can play: 8 or 16 bits, 1 or 2 channels, a rate
// in the mixer's range and a block alignment that matches.
bool PlayablePcm(const WAVEFORMATEX& f);

}  // namespace plat::mm
