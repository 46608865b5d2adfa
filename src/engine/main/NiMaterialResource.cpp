/*
 * Defines the destructor out of line; the member's own destructor does the work.
 */
#include "engine/main/NiMaterialResource.h"

NiMaterialResource::~NiMaterialResource() = default;
