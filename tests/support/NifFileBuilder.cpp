/*
 * Assembles NIF files for tests from a spec and writes the leading fields of common block types. A
 * test fills blocks through the Write methods into a NifBytes of the file's byte order, adds them
 * to a NifFileSpec and passes that to BuildNif. Counts and sizes come from the actual contents
 * unless the spec overrides them, which is how a file can be made to lie about itself.
 */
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
    // The object count still belongs to the little-endian head, even when the rest of the file is
    // big-endian.
    head.U32(spec.objectCount.value_or(static_cast<uint32_t>(spec.blocks.size())));

    // From here on numbers follow the file's byte order, which is big-endian only when the version
    // has an endian byte and that byte is not 1.
    NifBytes body(spec.BigEndian());
    body.U16(static_cast<uint16_t>(spec.types.size()));
    for (const std::string& type : spec.types) {
        body.Text(type);
    }
    // Type indices for all blocks come first, then all sizes, then the strings and groups; the
    // block contents follow only after these tables, in the same block order.
    for (const auto& block : spec.blocks) {
        body.U16(block.typeIndex);
    }
    if (spec.version >= NIF_VERSION_20_2_0_5) {
        for (const auto& block : spec.blocks) {
            body.U32(block.size.value_or(static_cast<uint32_t>(block.bytes.size())));
        }
    }
    if (spec.version >= NIF_VERSION_20_1_0_1) {
        // Length of the longest string in bytes, 0 when there are none: "ab" and "cde" give 3.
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
    // Block bytes are copied as they are, so they must already have been written in the file's
    // byte order, as NewBlock() arranges.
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
    // The count above is written on its own and not derived from the positions; this byte alone
    // says whether they follow.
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
    // Texture coordinates get no presence byte, unlike the arrays before them, so an empty list
    // leaves no trace here.
    for (float f : textures) {
        out.F32(f);
    }
    out.U16(dirty);
    if (version >= NifPackVersion(10, 3, 0, 7)) {
        out.I32(-1);  // no additional geometry data
    }
}

namespace {

void WriteLinks(NifBytes& out, const std::vector<uint32_t>& links)
{
    out.U32(static_cast<uint32_t>(links.size()));
    for (uint32_t link : links) {
        out.U32(link);
    }
}

// Name, extra-data links (none) and the first controller.
void WriteObjectNETPart(NifBytes& out, uint32_t name, uint32_t controller)
{
    out.U32(name).U32(0).U32(controller);
}

} // namespace

void AVObjectFields::Write(NifBytes& out) const
{
    WriteObjectNETPart(out, name, controller);
    out.U16(flags);
    for (float f : translate) {
        out.F32(f);
    }
    for (float f : rotate) {
        out.F32(f);
    }
    out.F32(scale);
    WriteLinks(out, properties);
    out.U32(collision);
}

void NodeFields::Write(NifBytes& out) const
{
    // The order is fixed: the common object part, then the children, then the effects, each link
    // list led by its 32-bit count.
    object.Write(out);
    WriteLinks(out, children);
    WriteLinks(out, effects);
}

void WriteGeometryPart(NifBytes& out, uint32_t dataLink, uint32_t skinLink)
{
    out.U32(dataLink).U32(skinLink);
    out.U32(0);          // material records
    out.U32(NifStream::NULL_LINK);  // active material: none
    out.U8(1);           // the default material needs an update
}

void TriShapeFields::Write(NifBytes& out) const
{
    out.U16(triangles);
    out.U32(static_cast<uint32_t>(list.size()));
    out.U8(list.empty() ? 0 : 1);
    for (uint16_t index : list) {
        out.U16(index);
    }
    // Each group is led by its own 16-bit length: the groups {0, 3} and {1} are written as 2, 2,
    // 0, 3, 1, 1.
    out.U16(static_cast<uint16_t>(sharing.size()));
    for (const std::vector<uint16_t>& group : sharing) {
        out.U16(static_cast<uint16_t>(group.size()));
        for (uint16_t index : group) {
            out.U16(index);
        }
    }
}

void TimeControllerFields::Write(NifBytes& out) const
{
    out.U32(next).U16(flags).F32(frequency).F32(phase).F32(lowKeyTime).F32(highKeyTime).U32(target);
}

} // namespace test
