// The packaged tinyobjloader compiled from its header, for the builds whose
// sanitizers and fuzzer coverage must see inside the parser.
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
