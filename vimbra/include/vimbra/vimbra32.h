// Everything vimbra32 exports.
#pragma once

#include "vimbra/animate.h"
#include "vimbra/anx.h"
#include "vimbra/canvas.h"
#include "vimbra/dib.h"
#include "vimbra/palette.h"
#include "vimbra/pixels.h"
#include "vimbra/scene.h"
