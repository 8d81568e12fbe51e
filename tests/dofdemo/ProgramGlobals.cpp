// The program-wide matrices, which the entry module defines in the program.
#include "GlobalMatrices.h"

ViewMatrix viewm(4);
ProjMatrix projm(2);
Matrix norm(5);
