/*
 * Writes shader files field by field into a ByteWriter, comparing `version` with NSBStream
 * constants to decide which later fields to include. OlderFile chains the start, implementation
 * and pass pieces in file order. No state is kept between calls, so each piece of one file must
 * get the same version.
 */
#include "support/engine/OlderShaderFiles.h"

#include "engine/shaderlib/NSBStream.h"

namespace test::nsb {

void Str(ByteWriter& w, std::string_view text)
{
    // "Old" becomes the number 3 and three bytes, while an empty text is just the number 0.
    w.U32(static_cast<uint32_t>(text.size())).Bytes(text);
}

void Header(ByteWriter& w, uint32_t version)
{
    w.U8(0x6E).U8(0x73).U8(0x62).U8(0).U32(version);
    if (version >= NSBStream::VERSION_BYTE_ORDER) {
        w.U8(1);
    }
}

void ShaderStart(ByteWriter& w, uint32_t version)
{
    Header(w, version);
    Str(w, "Old");
    Str(w, "");
    if (version >= NSBStream::VERSION_USER_DATA) {
        w.U32(0);
    }
    w.U32(0).U32(0).U32(0);
}

void Requirements(ByteWriter& w, uint32_t version)
{
    w.U32(0xFFFF0200).U32(0xFFFE0200);
    if (version >= NSBStream::VERSION_GEOMETRY) {
        w.U32(0xFFFD0400);
    }
    w.U32(5).U32(2).U32(1).U32(0).U32(20).U32(3).U32(1).U32(2);
    if (version >= NSBStream::VERSION_BINORMAL_TANGENT_UV) {
        w.U32(1);
    }
    if (version >= NSBStream::VERSION_SOFTWARE_VP) {
        w.U32(1).U32(0);
    }
}

void ImplementationStart(ByteWriter& w, uint32_t version, bool withRequirements)
{
    Str(w, "Impl");
    Str(w, "");
    if (version >= NSBStream::VERSION_CLASS_NAME) {
        Str(w, "");
    }
    // The second number announces the requirements block, so it must agree with whether the block
    // follows.
    w.U32(0).U32(withRequirements ? 1 : 0);
    if (withRequirements) {
        Requirements(w, version);
    }
    if (version >= NSBStream::VERSION_USER_DATA) {
        w.U32(0);
    }
    Str(w, "");
    w.U32(0);
}

void OlderPass(ByteWriter& w, uint32_t version, const std::vector<std::string_view>& pixelFiles,
               const std::vector<std::string_view>& vertexFiles)
{
    Str(w, "Pass");
    if (version >= NSBStream::VERSION_USER_DATA) {
        w.U32(0);
    }
    w.U32(0);
    // No count goes before these texts, so the caller must pass as many as the layout of `version`
    // holds.
    for (std::string_view text : pixelFiles) {
        Str(w, text);
    }
    // Before this version the pixel program has neither entry point nor target, while the vertex
    // program below gets both in every version.
    if (version >= NSBStream::VERSION_PIXEL_ENTRY_POINT) {
        Str(w, "PSMain");
        Str(w, "ps_1_1");
    }
    w.U32(0);
    for (std::string_view text : vertexFiles) {
        Str(w, text);
    }
    Str(w, "VSMain");
    Str(w, "vs_1_1");
    w.U32(0);
    w.U32(0).U32(0);  // software vertex processing, stages
}

std::vector<uint8_t> OlderFile(uint32_t version, const std::vector<std::string_view>& pixelFiles,
                               const std::vector<std::string_view>& vertexFiles)
{
    ByteWriter w;
    ShaderStart(w, version);
    w.U32(1);
    ImplementationStart(w, version, true);
    w.U32(0).U32(0);  // one pixel and one vertex map slot, both empty
    w.U32(1);
    OlderPass(w, version, pixelFiles, vertexFiles);
    if (version >= NSBStream::VERSION_SOFTWARE_VP) {
        w.U32(0);
    }
    return w.Data();
}

} // namespace test::nsb
