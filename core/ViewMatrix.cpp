#include "ViewMatrix.h"
