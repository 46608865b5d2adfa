#pragma once
// Reads the effect level of a preprocessed effect text: parameter declarations with their semantics,
// annotations and initial values, sampler_state blocks, techniques and passes with their annotations
// and state assignments, and the `compile <profile> <entry>()` shader assignments. What it reads is
// blanked out of a copy of the text (line breaks kept, so that the shader compiler's line numbers
// stay right); that copy is what the passes' shaders are compiled from.

#include "platform/d3dxfx/FxEffectData.h"

#include <string>

namespace fx {

// True on success. On failure `error` is "file(line): text" for the first unsupported or malformed
// construct. Line markers (FxLineMarks.h) give file and line, `fileNames` the names of the file
// indices; the markers are blanked out of the shader text.
bool ParseEffectText(const std::string& text, const std::vector<std::string>& fileNames, FxEffectData& data,
                     std::string& error);

}  // namespace fx
