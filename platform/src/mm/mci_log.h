// The record of MCI commands and notifications shared by the command
// strings and the video window.
#pragma once

#include <string>

#include "plat/mmsystem.h"

namespace plat::mm {

void LogMci(const std::string& text, MCIERROR result);

}  // namespace plat::mm
