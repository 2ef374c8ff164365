// The coach personality files: a 64-byte name and twelve traits in 1..10.
#include <cstring>
#include <string>

#include "datagen.h"
#include "teamtable.h"

namespace {

#pragma pack(push, 1)
struct CoachRecord {
    char szName[64];
    unsigned char traits[12];  // bIntelligence .. bDeepThought
};
#pragma pack(pop)
static_assert(sizeof(CoachRecord) == 76);

bool WriteCoaches(const std::string&)
{
    for (const datagen::CoachFile& c : datagen::kCoaches) {
        CoachRecord r{};
        std::strncpy(r.szName, c.name, sizeof r.szName - 1);
        std::memcpy(r.traits, c.traits, sizeof r.traits);
        if (!datagen::WriteDataFile(std::string(c.file) + ".CPF", &r, sizeof r)) return false;
    }
    return true;
}

}  // namespace

DATAGEN_STEP(coaches, WriteCoaches);
