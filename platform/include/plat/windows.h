// Everything the system's code sees of the platform.
#pragma once

#include "plat/wintypes.h"
#include "plat/kernel.h"
#include "plat/mmsystem.h"
#include "plat/user.h"
#include "plat/dialogs.h"
#include "plat/commdlg.h"
#include "plat/gdi.h"
#include "plat/wing.h"
#include "plat/dsound.h"
#include "plat/vfw.h"
#include "plat/crt.h"
#include "plat/platform.h"
