// The platform's table of recorded modules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plat/module.h"

namespace plat {

struct Module {
    const PLAT_MODULE_DESC* desc = nullptr;
    std::string path;     // the shared object or program file
    void* dl = nullptr;   // our own dlopen handle, for modules loaded at run time
    bool runtime = false; // recorded by a LoadLibrary, so it may leave the process again
    int refs = 0;
    bool attached = false;
    std::vector<Module*> owned;  // modules first brought in by this one's load, released with it
    HINSTANCE Instance();
};

Module* FindModule(HMODULE handle);
Module* ProgramModule();
const std::vector<Module*>& AllModules();
std::string ProgramDirectory();

// Changes whenever a module is recorded or leaves the table, so that tables
// built from the descriptors know when to rebuild.
uint64_t ModulesGeneration();

// True once PlatInit has brought the layer up.
bool LayerUp();

}  // namespace plat
