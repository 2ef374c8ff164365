// The platform's table of recorded modules.
#pragma once

#include <string>
#include <vector>

#include "plat/module.h"

namespace plat {

struct Module {
    const PLAT_MODULE_DESC* desc = nullptr;
    std::string path;     // the shared object or program file
    void* dl = nullptr;   // set when loaded at run time by LoadLibrary
    int refs = 0;
    bool attached = false;
    HINSTANCE Instance();
};

Module* FindModule(HMODULE handle);
Module* ProgramModule();
const std::vector<Module*>& AllModules();
std::string ProgramDirectory();

}  // namespace plat
