#pragma once
// Hand-made NIF files for the loader tests: every field of the layout can be set, left out by
// version, written big-endian, or broken on purpose; the geometry-data part of a block for any version.

#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace test {

// Writes numbers in the byte order of the file being built.
class NifBytes {
public:
    explicit NifBytes(bool bigEndian = false) : m_bBig(bigEndian) {}

    NifBytes& U8(uint8_t v) { m_kBytes.push_back(v); return *this; }
    NifBytes& U16(uint16_t v) { return Raw(&v, 2); }
    NifBytes& U32(uint32_t v) { return Raw(&v, 4); }
    NifBytes& I32(int32_t v) { return Raw(&v, 4); }
    NifBytes& F32(float v) { return Raw(&v, 4); }
    NifBytes& Text(const std::string& text)  // length, then the bytes
    {
        U32(static_cast<uint32_t>(text.size()));
        m_kBytes.insert(m_kBytes.end(), text.begin(), text.end());
        return *this;
    }
    NifBytes& Bytes(const std::vector<uint8_t>& bytes)
    {
        m_kBytes.insert(m_kBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    bool IsBigEndian() const { return m_bBig; }
    const std::vector<uint8_t>& Data() const { return m_kBytes; }

private:
    NifBytes& Raw(const void* value, size_t size)
    {
        uint8_t raw[4];
        std::memcpy(raw, value, size);
        for (size_t i = 0; i < size; ++i) {
            m_kBytes.push_back(m_bBig ? raw[size - 1 - i] : raw[i]);
        }
        return *this;
    }

    bool m_bBig;
    std::vector<uint8_t> m_kBytes;
};

struct NifFileSpec {
    struct Block {
        uint16_t typeIndex = 0;           // bit 15 included as given
        std::vector<uint8_t> bytes;       // built with a NifBytes of the file's byte order
        std::optional<uint32_t> size;     // the recorded block size, when not the real one
    };

    std::string headerLine = "Brindeck File Format, Version 20.3.0.9\n";
    uint32_t version = NIF_VERSION_CURRENT;
    uint8_t endian = 1;
    uint32_t userVersion = 0;
    std::optional<uint32_t> objectCount;  // when not the number of blocks
    std::vector<std::string> types;
    std::vector<Block> blocks;
    std::vector<std::string> strings;
    std::optional<uint32_t> stringCount;
    std::optional<uint32_t> longestString;
    std::vector<uint32_t> groups;
    std::optional<uint32_t> groupCount;
    std::vector<uint32_t> tops;
    std::optional<uint32_t> topCount;

    bool BigEndian() const { return endian != 1 && version >= NIF_VERSION_20_0_0_3; }
    NifBytes NewBlock() const { return NifBytes(BigEndian()); }
    void AddBlock(uint16_t typeIndex, const NifBytes& bytes) { blocks.push_back({typeIndex, bytes.Data(), {}}); }
};

std::vector<uint8_t> BuildNif(const NifFileSpec& spec);

// The fields of a NiGeometryData block (its part of a hand-made file).
struct GeometryDataFields {
    uint32_t groupId = 0;
    uint16_t count = 0;
    std::vector<float> positions;  // present when not empty
    uint16_t dataFlags = 0;
    std::vector<float> normals;
    std::vector<float> colors;
    std::vector<float> textures;
    uint16_t dirty = 0;

    void Write(NifBytes& out, uint32_t version) const;
};

// The block parts below are written in the layout of the current versions (20.2.0.7 and later):
// names are string-table indices, geometry carries material records.

// The NiObjectNET and NiAVObject parts of a block: no extra data.
struct AVObjectFields {
    uint32_t name = NifStream::NULL_LINK;        // string-table index
    uint32_t controller = NifStream::NULL_LINK;  // first controller
    uint16_t flags = 0x0010;
    float translate[3] = {0.0f, 0.0f, 0.0f};
    float rotate[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};  // row by row
    float scale = 1.0f;
    std::vector<uint32_t> properties = {};  // links
    uint32_t collision = NifStream::NULL_LINK;

    void Write(NifBytes& out) const;
};

// An NiNode block: the NiAVObject part, the child links (null links for holes) and the effect links.
struct NodeFields {
    AVObjectFields object;
    std::vector<uint32_t> children;
    std::vector<uint32_t> effects;

    void Write(NifBytes& out) const;
};

// The NiGeometry part after the NiAVObject part: data and skin links, no material records.
void WriteGeometryPart(NifBytes& out, uint32_t dataLink, uint32_t skinLink = NifStream::NULL_LINK);

// The NiTriBasedGeomData and NiTriShapeData fields after a NiGeometryData part.
struct TriShapeFields {
    uint16_t triangles = 0;
    std::vector<uint16_t> list;                    // written (with its flag) when not empty
    std::vector<std::vector<uint16_t>> sharing;    // normal-sharing groups

    void Write(NifBytes& out) const;
};

// The NiTimeController part that begins a controller block.
struct TimeControllerFields {
    uint32_t next = NifStream::NULL_LINK;
    uint16_t flags = 0x0008;
    float frequency = 1.0f;
    float phase = 0.0f;
    float lowKeyTime = 0.0f;
    float highKeyTime = 0.0f;
    uint32_t target = NifStream::NULL_LINK;

    void Write(NifBytes& out) const;
};

// A file of one block of `type` (written by `write`) as its top object.
template <class F>
std::vector<uint8_t> OneBlockFile(uint32_t version, const std::string& type, F&& write,
                                  const std::vector<uint32_t>& groups = {})
{
    NifFileSpec spec;
    spec.version = version;
    spec.types = {type};
    spec.groups = groups;
    NifBytes block = spec.NewBlock();
    write(block);
    spec.AddBlock(0, block);
    spec.tops = {0};
    return BuildNif(spec);
}

} // namespace test
