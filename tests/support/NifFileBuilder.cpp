#include "support/NifFileBuilder.h"

#include <algorithm>

namespace test {

std::vector<uint8_t> BuildNif(const NifFileSpec& spec)
{
    NifBytes head(false);  // the first fields are always little-endian
    for (char c : spec.headerLine) {
        head.U8(static_cast<uint8_t>(c));
    }
    head.U32(spec.version);
    if (spec.version >= NIF_VERSION_20_0_0_3) {
        head.U8(spec.endian);
    }
    if (spec.version >= NIF_VERSION_10_0_1_8) {
        head.U32(spec.userVersion);
    }
    head.U32(spec.objectCount.value_or(static_cast<uint32_t>(spec.blocks.size())));

    NifBytes body(spec.BigEndian());
    body.U16(static_cast<uint16_t>(spec.types.size()));
    for (const std::string& type : spec.types) {
        body.Text(type);
    }
    for (const auto& block : spec.blocks) {
        body.U16(block.typeIndex);
    }
    if (spec.version >= NIF_VERSION_20_2_0_5) {
        for (const auto& block : spec.blocks) {
            body.U32(block.size.value_or(static_cast<uint32_t>(block.bytes.size())));
        }
    }
    if (spec.version >= NIF_VERSION_20_1_0_1) {
        uint32_t longest = 0;
        for (const std::string& text : spec.strings) {
            longest = std::max(longest, static_cast<uint32_t>(text.size()));
        }
        body.U32(spec.stringCount.value_or(static_cast<uint32_t>(spec.strings.size())));
        body.U32(spec.longestString.value_or(longest));
        for (const std::string& text : spec.strings) {
            body.Text(text);
        }
    }
    if (spec.version >= NIF_VERSION_5_0_0_6) {
        body.U32(spec.groupCount.value_or(static_cast<uint32_t>(spec.groups.size())));
        for (uint32_t size : spec.groups) {
            body.U32(size);
        }
    }
    for (const auto& block : spec.blocks) {
        body.Bytes(block.bytes);
    }
    body.U32(spec.topCount.value_or(static_cast<uint32_t>(spec.tops.size())));
    for (uint32_t top : spec.tops) {
        body.U32(top);
    }

    std::vector<uint8_t> file = head.Data();
    file.insert(file.end(), body.Data().begin(), body.Data().end());
    return file;
}

void GeometryDataFields::Write(NifBytes& out, uint32_t version) const
{
    out.U32(groupId);  // the NiObject part up to 10.1.0.113, the data's own field after that
    out.U16(count).U8(0).U8(0);
    out.U8(positions.empty() ? 0 : 1);
    for (float f : positions) {
        out.F32(f);
    }
    out.U16(dataFlags);
    out.U8(normals.empty() ? 0 : 1);
    for (float f : normals) {
        out.F32(f);
    }
    for (int i = 0; i < 4; ++i) {
        out.F32(0.0f);  // bound
    }
    out.U8(colors.empty() ? 0 : 1);
    for (float f : colors) {
        out.F32(f);
    }
    for (float f : textures) {
        out.F32(f);
    }
    out.U16(dirty);
    if (version >= NifPackVersion(10, 3, 0, 7)) {
        out.I32(-1);  // no additional geometry data
    }
}

} // namespace test
