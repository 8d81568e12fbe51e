#include "Matrix.h"
