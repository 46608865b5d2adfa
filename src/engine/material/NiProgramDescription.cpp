/*
 * Destroying a description drops its counted references to the program and uniforms.
 */
#include "engine/material/NiProgramDescription.h"

NiProgramDescription::~NiProgramDescription() = default;
