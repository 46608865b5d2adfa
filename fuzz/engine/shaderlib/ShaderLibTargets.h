#pragma once
// The targets of the shader libraries' fuzz executable and what they share: binary shader files saved
// to and loaded from memory, and the seeds both start from.

#include "fuzz/support/FuzzDriver.h"

#include "engine/shaderlib/NSBShader.h"

#include <vector>

namespace shaderlib_fuzz {

fuzz::Target NsfTarget();  // shader descriptions through the compiler
fuzz::Target NsbTarget();  // binary shader files
fuzz::Target EffectFileTarget();  // effect text through the engine's effect-file parser

// The compiler writes every complaint to standard output: while one of these lives, that goes
// nowhere, so that the run's own lines stay readable.
class QuietStandardOutput {
public:
    QuietStandardOutput();
    ~QuietStandardOutput();
    QuietStandardOutput(const QuietStandardOutput&) = delete;
    QuietStandardOutput& operator=(const QuietStandardOutput&) = delete;

private:
    int m_saved = -1;  // descriptor 1 as it was
};

// The description texts the seeds are made of.
std::vector<fuzz::Bytes> DescriptionSeeds();
// Descriptions that found faults before.
std::vector<fuzz::Bytes> DescriptionRegressions();

// The shader as a binary shader file (the compiler's form, or with `swap` the other byte order);
// a save that fails is a fault.
fuzz::Bytes SaveShader(const NSBShader& shader, bool swap, const char* what);
// Reads a binary shader file from memory; false when it is refused.
bool LoadShader(NSBShader& shader, const fuzz::Bytes& bytes);

// Uses a shader as the binary shader library does before drawing: its shader information, and per
// implementation its requirements, passes, stages and constant maps.
void UseShader(NSBShader& shader);

// Saves the shader, loads the save and saves that again: the two saves must be byte for byte the
// same, in either byte order.
void CheckSavesBackTheSame(const NSBShader& shader, const char* what);

} // namespace shaderlib_fuzz
