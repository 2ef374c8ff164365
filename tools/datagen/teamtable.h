// The 32 schools of the default data directory, in catalogue order.
#pragma once

namespace datagen {

struct School {
    const char* file;         // base name of the .TDF
    const char* schoolName;   // set-up lists
    const char* shortName;    // season lists and score displays
    const char* initials;
    const char* teamName;
    const char* state;        // as in the state table
    int climateZone;
    int primary;              // genlib::SchoolColour
    int secondary;
    const char* playbook;     // base names
    const char* coach;
    int song;                 // FIGHTk.WAV
};

extern const School kSchools[32];

struct CoachFile {
    const char* file;
    const char* name;
    unsigned char traits[12];
};

extern const CoachFile kCoaches[8];

struct PlaybookFile {
    const char* file;
    const char* name;
};

extern const PlaybookFile kPlaybooks[3];

}  // namespace datagen
