// Kept for code that includes the engine header by its short name.
#pragma once

#include "brennic/brennic.h"
