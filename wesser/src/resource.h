// The field demo's resources and commands.
#pragma once

#define IDB_PALETTE 101
#define IDM_VIEW 2000
#define IDM_CONTROL 2001
