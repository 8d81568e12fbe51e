#include "Shaderprogram.h"
