#include "Scene.h"

// The program's one scene, as the entry module defines it; the facade
// forwards to it.
Scene scene;
