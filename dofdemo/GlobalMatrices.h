#ifndef CORVALE_DOFDEMO_GLOBALMATRICES_H
#define CORVALE_DOFDEMO_GLOBALMATRICES_H

#include "Matrix.h"
#include "ProjMatrix.h"
#include "ViewMatrix.h"

// The program-wide matrices, defined in the entry module: model-view (stack
// depth 4), projection (depth 2) and the shapes' normal matrix (depth 5).
extern ViewMatrix viewm;
extern ProjMatrix projm;
extern Matrix norm;

#endif
