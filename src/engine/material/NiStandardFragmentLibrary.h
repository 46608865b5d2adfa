#pragma once
// The standard fragment library: the 68 HLSL fragments from which the standard material builds its
// vertex and pixel programs (transforms, skinning, projection, texture coordinates and sampling,
// fog, lighting, shading, colour arithmetic and shadow maps). The renderer builds one for each
// renderer object and hands it to its default standard material; materials take clones of its
// fragments by name and never change the library.

#include "engine/material/NiFragmentLibrary.h"

#include <cstdint>

// How many fragments the standard library holds.
constexpr uint32_t STANDARD_FRAGMENT_COUNT = 68;

// A new library of version 1 holding the standard fragments in their fixed order. No reference is
// taken for the caller: the caller keeps the library alive with its own NiPointer.
NiFragmentLibrary* CreateStandardFragmentLibrary();
