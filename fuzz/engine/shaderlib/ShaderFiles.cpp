// Standard output silenced, binary shader files in memory, the shared use of a shader, the round-trip check and the seeds.
#include "ShaderLibTargets.h"

#include "engine/shaderlib/NSBImplementation.h"
#include "engine/shaderlib/NSBSelectionCriteria.h"
#include "engine/shaderlib/NSBTextureStage.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiMemoryFile.h"
#include "support/engine/ShaderDescriptionTexts.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace shaderlib_fuzz {

namespace {

fuzz::Bytes Text(const std::string& text)
{
    return fuzz::Bytes(text.begin(), text.end());
}

} // namespace

// The third text has two implementations that share the name A, a vertex program in block form
// beside a pixel program in the short form, and a last pass without a name.
std::vector<fuzz::Bytes> DescriptionSeeds()
{
    return {
        Text(test::kFullShaderDescription),
        Text(test::kTwoShaderDescriptions),
        Text("NSFShader Lit { IMPLEMENTATION A { REQUIREMENTS { VSVERSION = v1.1 PSVERSION = v1.4 PLATFORM = DX9 }\n"
             "PASS P0 { VSPROGRAM { PLATFORM = DX9 | XENON PROGRAM = lit.vsh ENTRYPOINT = main SOFTWAREVP = FALSE }\n"
             "RENDERSTATES { ZWRITEENABLE = FALSE ALPHAREF = <alphaRef> } }\n"
             "PASS P1 { PSPROGRAM lit.psh main ps_1_4 } }\n"
             "IMPLEMENTATION A { PASS { RENDERSTATES { CULLMODE = NONE } } } }\n"),
    };
}

std::vector<fuzz::Bytes> DescriptionRegressions()
{
    // A pass with software vertex processing compiled without the requirement the reader adds for
    // it, so the compiled file grew on its first load and save.
    return {Text("NSFShader S { IMPLEMENTATION I { PASS { VSPROGRAM { PLATFORM = DX9 SOFTWAREVP = TRUE PROGRAM = b.vsh "
                 "} } } }")};
}

// Points descriptor 1 at the null device and keeps a duplicate of the old one for the destructor.
// Working on the descriptor silences whatever writes through it, not just one stream object.
QuietStandardOutput::QuietStandardOutput()
{
    // Text already buffered belongs to the run's own output; flushed later it would go to the null
    // device.
    std::fflush(stdout);
    m_saved = _dup(1);
    const int nowhere = _open("NUL", _O_WRONLY);
    // Redirected only when both descriptors are valid: without the saved copy the destructor could
    // not bring the output back.
    if (m_saved >= 0 && nowhere >= 0) {
        _dup2(nowhere, 1);
    }
    if (nowhere >= 0) {
        // After _dup2 descriptor 1 refers to the device on its own, so this extra descriptor can
        // go.
        _close(nowhere);
    }
}

QuietStandardOutput::~QuietStandardOutput()
{
    // Flushed while descriptor 1 still leads nowhere; otherwise the buffered complaints would show
    // up once it is restored.
    std::fflush(stdout);
    if (m_saved >= 0) {
        _dup2(m_saved, 1);
        _close(m_saved);
    }
}

fuzz::Bytes SaveShader(const NSBShader& shader, bool swap, const char* what)
{
    // The writer never grows its block and fails when the file does not fit: a small block first
    // (every block is filled on allocation and on release), larger ones when it is too small.
    for (unsigned int capacity = 64u << 10; capacity <= (64u << 20); capacity *= 8) {
        // The capacities tried are 64 KiB, 512 KiB, 4 MiB and 32 MiB; the next step, 256 MiB, is
        // past the loop's limit. Each try starts a new file, so nothing of a failed save carries
        // over.
        NiMemoryFile file(NiMemAlloc(capacity), NI_FILE_WRITE, capacity);
        if (shader.SaveBinary(file, swap)) {
            const auto* begin = static_cast<const uint8_t*>(file.GetBuffer());
            // The write position is the length of the file, so the unused rest of the block stays
            // out of the result.
            return fuzz::Bytes(begin, begin + file.GetPosition());
        }
    }
    // Reached when the largest block failed too. No return follows, so this relies on fuzz::Fail
    // not coming back.
    fuzz::Fail("%s does not save", what);
}

bool LoadShader(NSBShader& shader, const fuzz::Bytes& bytes)
{
    const auto size = static_cast<unsigned int>(bytes.size());
    // An empty input still gets a block of one byte, while the file is told its size is 0; the
    // copy is skipped because an empty vector's data pointer may be null.
    void* block = NiMemAlloc(size ? size : 1);
    if (size) {
        std::memcpy(block, bytes.data(), size);
    }
    NiMemoryFile file(block, NI_FILE_READ, size);
    return shader.LoadBinary(file);
}

// Compares two saves in the same byte order, never one order with the other. LoadShader is not
// told which order was used, so the reader has to find that out from the bytes.
void CheckSavesBackTheSame(const NSBShader& shader, const char* what)
{
    for (bool swap : {false, true}) {
        const fuzz::Bytes saved = SaveShader(shader, swap, what);
        // Kept before the load, so the bytes are already there if loading them fails.
        fuzz::KeepForInspection(swap ? "saved-swapped" : "saved", saved);
        NSBShaderPtr loaded = new NSBShader;
        if (!LoadShader(*loaded, saved)) {
            fuzz::Fail("%s saves into a file that does not load (%s byte order)", what, swap ? "other" : "own");
        }
        const fuzz::Bytes again = SaveShader(*loaded, swap, "a reloaded shader");
        if (again != saved) {
            fuzz::KeepForInspection(swap ? "saved-swapped-again" : "saved-again", again);
            size_t at = 0;
            // Stops at the first difference or at the end of the shorter save: if 100 and 104
            // bytes agree as far as both go, the offset reported is 100.
            while (at < again.size() && at < saved.size() && again[at] == saved[at]) {
                ++at;
            }
            fuzz::Fail("%s saved, loaded and saved again takes %zu bytes instead of %zu, first differing at %zu",
                       what, again.size(), saved.size(), at);
        }
    }
}

// The answers are thrown away, since the calls matter for the code they run through. Both shader
// targets call this after the round-trip check, so the check sees the shader before it is used.
void UseShader(NSBShader& shader)
{
    (void)shader.GetShaderInfo();
    NSBSelectionCriteria criteria;
    criteria.vertex = {0xFFFE0300, 0xFFFE0101, 0xFFFE0200};
    criteria.pixel = {0xFFFF0300, 0xFFFF0101, 0xFFFF0200};
    criteria.user = {0xFFFE0100, 0, 0xFFFE0100};
    criteria.platforms = 2;
    for (unsigned int i = 0; i < shader.GetImplementationCount(); ++i) {
        NSBImplementation* implementation = shader.GetImplementationByIndex(i);
        // An index below the count may still give no implementation, and that is not treated as a
        // fault.
        if (!implementation) {
            continue;
        }
        (void)NSBSelectionCriteria::EffectiveVersions(implementation->FindRequirements());
        // The same criteria are tried with and without software vertex processing, so both answers
        // are worked out for each implementation.
        for (bool software : {false, true}) {
            criteria.softwareVertexProcessing = software;
            (void)NSBShader::IsImplementationValid(implementation, criteria);
        }
        for (unsigned int p = 0; p < implementation->GetPassCount(); ++p) {
            NSBPass* pass = implementation->GetPass(p, false);
            // A null pass ends this loop before its stage count is asked for.
            for (unsigned int s = 0; pass && s < pass->GetStageCount(); ++s) {
                if (NSBTextureStage* stage = pass->GetStage(s, false)) {
                    (void)stage->GetName();
                }
            }
        }
    }
}

} // namespace shaderlib_fuzz
