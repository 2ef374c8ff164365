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
    const void* base = nullptr;  // where the loader mapped its object
    // Its last reference went, but windows still call into its object: it
    // stays mapped, detached, until they are gone.
    bool held = false;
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

// Where the loader mapped the object holding `address` (null when none).
const void* ObjectBaseOf(const void* address);

// True when `code` lies in a module kept mapped only for its windows.
bool HeldModuleCode(const void* code);

// The window manager's side of unloading (user/class.cpp). Whether a live
// window's procedure, its class's or its dialog's lies in the object mapped
// at `base`; and dropping the classes whose procedure lies there and that
// have no windows left, since their code is about to leave.
bool WindowCodeIn(const void* base);
void DropClassesIn(const void* base);

}  // namespace plat
