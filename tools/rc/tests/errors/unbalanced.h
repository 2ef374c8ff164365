// Ids with a conditional block that is never closed.
#define ID_ONE 1
#ifdef SOMETHING
#define ID_TWO 2
