#include "ProjMatrix.h"
