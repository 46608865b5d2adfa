#pragma once
// Shader-description (".NSF") texts for the compiler's tests and fuzz seeds.

namespace test {

// Two shaders of one file: "Ripple" (description, attributes, an object, packing definition "Water")
// and "Calm" (a global attribute).
extern const char kTwoShaderDescriptions[];

// Every construct of the text format in one shader, "Full": attributes of several types, global
// attributes, objects, a packing definition, user-defined data, an implementation "Skinned" with class
// name, requirements, render states, constant maps of every kind, two passes with programs, stages,
// samplers, a texture and user data, and an implementation "Fallback".
extern const char kFullShaderDescription[];

} // namespace test
