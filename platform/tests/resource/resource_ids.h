// Ids of the test program's resources, shared by its script and its tests.
#pragma once

#define IDS_TITLE 500
#define IDS_LONG 591
#define IDS_QUOTED 592
#define IDS_EMPTY 593

#define IDD_TINY 100
#define IDD_TINYEX 101
#define IDD_CONTROLS 102
#define IDD_DEFAULTS 103

#define IDM_GAME 200
#define IDA_GAME 20

#define IDB_SWATCH 9021
#define IDB_GAP 9022
#define IDI_BALL 56

#define IDR_MIXED 300
#define IDR_BLOB 301

#define IDC_NAME (1000 + 77)

#ifndef RC_INVOKED
// C declarations the compiler must pass over.
struct ResourceIds {
    int unused;
};
#endif
