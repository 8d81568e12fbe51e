/*
 * Returns the folder that the build passes in as the string macro MESHVIEW_RESOURCE_ROOT.
 */
#include "ResourceRoot.h"

const char* ResourceRoot::Folder() { return MESHVIEW_RESOURCE_ROOT; }
