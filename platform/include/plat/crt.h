// Run-time library calls that must go through the platform: random numbers,
// wall time, and files opened or listed by name.
#pragma once

#include <cstdio>
#include <ctime>

#include "plat/kernel.h"

extern "C" {

#define PLAT_RAND_MAX 0x7FFF

PLATAPI int plat_rand(void);
PLATAPI void plat_srand(unsigned int seed);

PLATAPI time_t plat_time(time_t* out);
PLATAPI struct tm* plat_localtime(const time_t* t);

// As fopen, with the platform's name rules (both separators, case-insensitive
// fallback); only files open (not folders, FIFOs or sockets), and the open
// never waits. A failure sets the last error.
PLATAPI FILE* plat_fopen(const char* name, const char* mode);
// The system error (ERROR_DISK_FULL, ERROR_WRITE_PROTECT...) of the last
// run-time call on a file that failed (a stream's write, flush or close):
// asked right after it, as the run-time library's _doserrno.
PLATAPI unsigned long plat_doserrno(void);

#define PLAT_A_NORMAL 0x00
#define PLAT_A_RDONLY 0x01
#define PLAT_A_SUBDIR 0x10

struct plat_finddata_t {
    unsigned attrib;
    time_t time_write;
    unsigned long size;
    char name[MAX_PATH];
};

// Returns a search handle, or -1 (errno ENOENT) when nothing matches.
PLATAPI intptr_t plat_findfirst(const char* pattern, struct plat_finddata_t* data);
// 0 with the next match, -1 when there is none.
PLATAPI int plat_findnext(intptr_t handle, struct plat_finddata_t* data);
PLATAPI int plat_findclose(intptr_t handle);

}  // extern "C"
