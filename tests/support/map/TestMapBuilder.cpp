/*
 * Assembles terrain maps for tests and writes them with their side files, in the current layout or
 * in older ones. A test fills in leaves, heights and the movement grid through the builder; Build
 * then hangs a template mesh and named binary blocks on one root node, with AddNode walking the
 * quadtree down to the leaves. Save streams that root and adds the ground, the movement grid and
 * three image streams. m_version decides the byte layout of many blocks, so their writers have to
 * agree on the same version limits.
 */
#include "support/map/TestMapBuilder.h"

#include "client/map/CsGBObject.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBTerrainNode.h"
#include "client/map/MapSideFiles.h"

#include "support/ByteWriter.h"

#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiDirectionalLight.h"
#include "engine/system/NiMemObject.h"
#include "platform/pathfinding/GroundFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace test {

namespace {

// Makes a flat square of side by side vertices that spans one leaf. A side of 3 gives 9 vertices
// and 8 triangles. The side must be at least 2, as the step divides by side - 1, and at most 255,
// because the vertex count is stored in 16 bits.
NiTriShape* TemplateMesh(int32_t side)
{
    const int32_t count = side * side;
    auto* vertices = static_cast<NiPoint3*>(NiMemAlloc(count * sizeof(NiPoint3)));
    const float step = TestMapBuilder::LEAF_SIZE / static_cast<float>(side - 1);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            vertices[y * side + x] = NiPoint3(x * step, y * step, 0.0f);
    const int32_t triangles = 2 * (side - 1) * (side - 1);
    auto* list = static_cast<uint16_t*>(NiMemAlloc(3 * triangles * sizeof(uint16_t)));
    uint16_t* out = list;
    for (int32_t y = 0; y + 1 < side; ++y)
        for (int32_t x = 0; x + 1 < side; ++x)
        {
            // The square's corners: a and b on this row, c and d on the next. With a side of 3 the
            // first square is 0, 1, 3, 4 and gives the triangles 0-1-4 and 0-4-3, both
            // counter-clockwise seen from above.
            const auto a = static_cast<uint16_t>(y * side + x);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + side);
            const auto d = static_cast<uint16_t>(c + 1);
            *out++ = a; *out++ = b; *out++ = d;
            *out++ = a; *out++ = d; *out++ = c;
        }
    return new NiTriShape(static_cast<uint16_t>(count), vertices, nullptr, nullptr, nullptr, 0, 0,
                          static_cast<uint16_t>(triangles), list);
}

// Attaches bytes to the root under a name. Callers pass locals, so this relies on SetValue taking
// its own copy.
void AddBlock(CsNiNode& root, const std::string& name, const void* bytes, size_t size)
{
    auto* block = new NiBinaryExtraData;
    block->SetValue(static_cast<uint32_t>(size), bytes);
    root.AddExtraData(name.c_str(), block);
}

bool WriteBytes(const std::string& path, const void* bytes, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

} // namespace

// Takes the colour as 0xAARRGGBB and stores it as R, G, B, A: 0x80FF4020 becomes the bytes FF 40
// 20 80 in all 16 pixels.
NiPixelData* SolidImage(uint32_t color)
{
    auto* image = new NiPixelData(4, 4, NiPixelFormat::RGBA32);
    uint8_t* pixels = image->GetPixels();
    for (uint32_t i = 0; i < 16; ++i)
    {
        pixels[4 * i + 0] = static_cast<uint8_t>(color >> 16);
        pixels[4 * i + 1] = static_cast<uint8_t>(color >> 8);
        pixels[4 * i + 2] = static_cast<uint8_t>(color);
        pixels[4 * i + 3] = static_cast<uint8_t>(color >> 24);
    }
    return image;
}

// Fills a real CsGBObject and lets its own Save produce the bytes, so the record layout is not
// repeated here.
std::vector<uint8_t> ObjectRecordBytes(const TestMapObject& object)
{
    CsGBObject record;
    CsGBObject::sINFO& info = record.GetInfo();
    info.nID = object.id;
    std::strncpy(info.szPath, object.path.c_str(), sizeof(info.szPath) - 1);
    info.fAniSpeed = 1.0f;
    info.afRotate[0] = info.afRotate[4] = info.afRotate[8] = 1.0f;
    std::copy(object.position.begin(), object.position.end(), info.afTranslate);
    info.fScale = object.scale;
    std::copy(object.bound.begin(), object.bound.end(), info.rcBound);
    info.nSaveFlags = object.flags;
    record.m_bVisit = object.reference ? 0 : 1;
    std::vector<uint8_t> bytes(static_cast<size_t>(record.GetSaveSize()));
    size_t position = 0;
    record.Save(reinterpret_cast<char*>(bytes.data()), position);
    bytes.resize(position);
    return bytes;
}

// Takes the current record and turns it into the layout of the asked version: rebuilt before
// 1.0.7, patched in place before 1.0.16, otherwise kept. References come back unchanged and
// without the tail, whatever the version.
std::vector<uint8_t> ObjectRecordBytesAt(const TestMapObject& object, uint32_t version)
{
    std::vector<uint8_t> record = ObjectRecordBytes(object);
    if (object.reference)
        return record;
    constexpr size_t head = 8;
    if (version < MapVersion(1, 0, 7))
    {
        // The body's first 332 bytes (id, a 260-byte path text, transform and bound) then the old words:
        // a vertex count (16 bits) before 1.0.5, obstacle counts n and m and three slots after.
        const size_t body = version < MapVersion(1, 0, 5) ? 352 : 356;
        // Starts from zeros, so the old counts read as none. A 1.0.4 record is 8 + 352 = 360 bytes
        // long, a 1.0.6 record 364.
        std::vector<uint8_t> old(head + body, 0);
        std::memcpy(old.data(), record.data(), head);
        // Takes the id and the first 160 path bytes. The next 100 belong to the longer old path
        // text but hold other fields in the current record, such as the animation bytes patched
        // below, so they stay zero.
        std::memcpy(old.data() + head, record.data() + head, 164);
        std::memcpy(old.data() + head + 264, record.data() + head + 264, 332 - 264);
        record = old;
    }
    else if (version < MapVersion(1, 0, 16))
    {
        record[head + 164] = 0; // not animated, posed at 0.5, speed 0
        const float fixedTime = 0.5f;
        const float speed = 0.0f;
        std::memcpy(record.data() + head + 168, &fixedTime, 4);
        std::memcpy(record.data() + head + 172, &speed, 4);
    }
    // The tail has to be in place before the size is taken, since the size at offset 4 counts the
    // whole record: 360 bytes with a tail of 10 store 370.
    record.insert(record.end(), object.tail.begin(), object.tail.end());
    const auto size = static_cast<uint32_t>(record.size());
    std::memcpy(record.data() + 4, &size, 4);
    return record;
}

// Lays the obstacles out as separate arrays after a 28-byte header: all kinds, one byte each, then
// all positions, then the coordinates. Two obstacles with 8 coordinates take 28 + 2 + 16 + 32 = 78
// bytes.
std::vector<uint8_t> PathExtraBytes(const std::vector<PathObstacle>& obstacles,
                                    const std::vector<int32_t>& coordinates)
{
    ByteWriter writer;
    writer.U32(static_cast<uint32_t>(obstacles.size())).Zeros(20).U32(static_cast<uint32_t>(coordinates.size()));
    for (const PathObstacle& obstacle : obstacles)
        writer.U8(obstacle.kind);
    for (const PathObstacle& obstacle : obstacles)
        writer.I32(obstacle.x).I32(obstacle.y);
    for (int32_t value : coordinates)
        writer.I32(value);
    return writer.Data();
}

// A depth outside 0 to 15 gives no leaves instead of an oversized shift, but is still stored in
// the info. The side must not be 1, because the cell size divides by side - 1.
TestMapBuilder::TestMapBuilder(int32_t depth, int32_t side)
    : m_depth(depth), m_side(side), m_leavesPerSide(depth >= 0 && depth < 16 ? 1 << depth : 0)
{
    m_leaves.resize(static_cast<size_t>(m_leavesPerSide) * m_leavesPerSide);
    m_info.dwVersion = 65555;
    m_info.nLeafVertexX = m_info.nLeafVertexY = side;
    m_info.nTreeDepth = depth;
    m_info.nLeavesPerSide = m_leavesPerSide;
    m_info.nLeafCount = m_leavesPerSide * m_leavesPerSide;
    m_info.dwMaxObjectID = 10001;
    m_info.fObjectViewDistance = 15000.0f;
    m_info.fTerrainViewDistance = 25000.0f;
    // Neighbouring leaves share their edge vertices, hence side - 1 per leaf and one more at the
    // end: depth 3 and side 5 give 8 * 4 + 1 = 33.
    m_info.nGridX = m_info.nGridY = m_leavesPerSide * (side - 1) + 1;
    m_info.nCellSize = static_cast<int32_t>(LEAF_SIZE) / (side - 1);
    m_grid.extentX = m_grid.extentY = static_cast<uint32_t>(m_leavesPerSide * LEAF_SIZE);
    m_grid.cell = 100;
}

// Sized with zeros on first use; if it is never called, the writers pad a copy with zeros instead.
std::vector<float>& TestMapBuilder::FieldHeights()
{
    if (m_field.empty())
        m_field.resize(static_cast<size_t>(m_info.nGridX) * m_info.nGridY);
    return m_field;
}

MoveGrid& TestMapBuilder::Grid()
{
    if (m_grid.cells.empty())
        m_grid.MakePassable();
    return m_grid;
}

TestMapLeaf& TestMapBuilder::Leaf(int32_t column, int32_t row)
{
    return m_leaves.at(static_cast<size_t>(row) * m_leavesPerSide + column);
}

bool TestMapBuilder::AnyContent(int32_t column, int32_t row, int32_t span) const
{
    for (int32_t y = row; y < row + span; ++y)
        for (int32_t x = column; x < column + span; ++x)
            if (m_leaves[static_cast<size_t>(y) * m_leavesPerSide + x].content)
                return true;
    return false;
}

// Writes the bounds block of one quadtree square, then either the leaf's data or the four
// quarters. The key grows by one digit per level, so _5_3 is the last quarter of the root _5.
// Squares without content are written too, with bContent 0.
void TestMapBuilder::AddNode(CsNiNode& root, const std::string& key, int32_t column, int32_t row, int32_t span,
                             bool leaf) const
{
    CsGBTerrainNode::sBLOCK block{};
    block.bContent = AnyContent(column, row, span) ? 1 : 0;
    block.fMinX = column * LEAF_SIZE;
    block.fMinY = row * LEAF_SIZE;
    block.fMaxX = (column + span) * LEAF_SIZE;
    block.fMaxY = (row + span) * LEAF_SIZE;
    block.fCenterX = (block.fMinX + block.fMaxX) / 2;
    block.fCenterY = (block.fMinY + block.fMaxY) / 2;
    block.fRadius = span * LEAF_SIZE * std::sqrt(2.0f) / 2;
    AddBlock(root, key, &block, sizeof(block));

    if (leaf)
    {
        const TestMapLeaf& kLeaf = m_leaves[static_cast<size_t>(row) * m_leavesPerSide + column];
        if (!kLeaf.content)
            return;
        std::vector<float> heights = kLeaf.heights;
        if (heights.empty())
            for (int32_t i = 0; i < VertexCount(); ++i)
                heights.push_back(10.0f * i);
        CsGBTerrainLeaf::sDATA data{};
        data.fOriginX = column * LEAF_SIZE;
        data.fOriginY = row * LEAF_SIZE;
        data.nVertexCount = static_cast<int32_t>(heights.size());
        data.nTextureNumber = kLeaf.texture;
        data.nObjectCount = kLeaf.objectCount.value_or(static_cast<uint32_t>(kLeaf.objects.size()));
        data.nLayerCode = 10000;
        for (size_t i = 0; i < kLeaf.layers.size() && i < std::size(data.aszLayer); ++i)
            std::strncpy(data.aszLayer[i], kLeaf.layers[i].c_str(), sizeof(data.aszLayer[i]) - 1);
        std::vector<uint8_t> bytes = DataBytes(data, heights);
        // Shortens the block from its end; the min keeps the size from wrapping below zero.
        bytes.resize(bytes.size() - std::min(kLeaf.cutBytes, bytes.size()));
        AddBlock(root, key + "_data", bytes.data(), bytes.size());

        std::vector<uint8_t> objects;
        for (const TestMapObject& object : kLeaf.objects)
        {
            const std::vector<uint8_t> record = ObjectRecordBytesAt(object, m_version);
            objects.insert(objects.end(), record.begin(), record.end());
        }
        objects.insert(objects.end(), kLeaf.rawObjectBytes.begin(), kLeaf.rawObjectBytes.end());
        if (!objects.empty())
            AddBlock(root, key + "_object", objects.data(), objects.size());
        return;
    }
    const int32_t half = span / 2;
    // Bit 0 of q picks the column half, bit 1 the row half: with a span of 4, q = 3 starts at
    // column 2, row 2. A span of 1 would halve to 0 and never reach a leaf, so Build must not
    // start the tree at depth 0.
    for (int32_t q = 0; q < 4; ++q)
        AddNode(root, key + "_" + std::to_string(q), column + (q & 1) * half, row + (q >> 1) * half, half,
                half == 1);
}

// From 1.0.11 the struct is written as it stands. Older layouts keep its first 28 bytes, followed
// by 1048 others, so the heights start at byte 1076; layer code 10000 becomes 1000.
std::vector<uint8_t> TestMapBuilder::DataBytes(const CsGBTerrainLeaf::sDATA& data,
                                               const std::vector<float>& heights) const
{
    ByteWriter writer;
    if (m_version >= MapVersion(1, 0, 11))
        writer.Bytes(&data, sizeof(data));
    else // four layer names and the layer code / 10
        writer.Bytes(&data, 28).Zeros(4 * 260).I32(data.nLayerCode / 10).Zeros(4);
    writer.Bytes(heights.data(), 4 * heights.size());
    return writer.Data();
}

// Cuts the path at 259 characters so its 260-byte field ends in a zero; with the offset the block
// is 264 bytes.
std::vector<uint8_t> SkyBoxInfoBytes(const std::string& modelPath, float heightOffset)
{
    std::vector<uint8_t> path(260, 0);
    std::copy_n(modelPath.begin(), std::min<size_t>(modelPath.size(), 259), path.begin());
    ByteWriter writer;
    writer.Bytes(path.data(), path.size()).F32(heightOffset);
    return writer.Data();
}

// Writes no count; RootInfoBytes stores it for 1.0.8 and 1.0.9, AddVersionedBlocks from 1.0.10.
std::vector<uint8_t> TestMapBuilder::OldPathBytes() const
{
    ByteWriter writer;
    for (const OldPathObstacle& obstacle : m_oldObstacles)
        writer.I32(obstacle.x).I32(obstacle.y);
    for (const OldPathObstacle& obstacle : m_oldObstacles)
        for (int32_t value : obstacle.vertices)
            writer.I32(value);
    return writer.Data();
}

// Before 1.0.10 the layout grew by appending, so the checks below add up and their order is the
// byte order. A 1.0.5 info has 600 + 8 + 260 + 24 = 892 bytes before the heights.
std::vector<uint8_t> TestMapBuilder::RootInfoBytes() const
{
    CsGBTerrainRoot::sINFO info = m_info;
    info.dwVersion = m_version;
    if (m_version < MapVersion(1, 0, 17))
        info.nCellObjectRange = info.nCellObjectSize = 0;
    if (m_version >= MapVersion(1, 0, 10))
        return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&info),
                                    reinterpret_cast<const uint8_t*>(&info) + sizeof(info));
    ByteWriter writer;
    writer.Bytes(&info, 600).Zeros(8);
    if (m_version >= MapVersion(1, 0, 3))
        writer.Zeros(260); // the sky-box path
    if (m_version >= MapVersion(1, 0, 4))
        writer.Bytes(info.afFogColor, 24);
    if (m_version >= MapVersion(1, 0, 6))
        writer.F32(info.fObjectViewDistance).F32(info.fTerrainViewDistance);
    if (m_version >= MapVersion(1, 0, 7))
        writer.U32(info.dwMapID);
    if (m_version >= MapVersion(1, 0, 8))
        writer.U32(static_cast<uint32_t>(m_oldObstacles.size())).Zeros(16);
    // These versions keep the heights inside the root info, followed by 12 zero bytes per vertex;
    // later ones use Build's FieldExtra block.
    std::vector<float> field = m_field;
    field.resize(static_cast<size_t>(m_info.nGridX) * m_info.nGridY);
    writer.Bytes(field.data(), 4 * field.size()).Zeros(12 * field.size());
    return writer.Data();
}

void TestMapBuilder::AddVersionedBlocks(CsNiNode& root) const
{
    const std::vector<uint8_t> info = RootInfoBytes();
    AddBlock(root, "RootInfo", info.data(), info.size());
    std::vector<uint8_t> path = OldPathBytes();
    // From this version the obstacles have a 20-byte header, so the block is written even without
    // any; earlier an empty one is left out.
    if (m_version >= MapVersion(1, 0, 10))
    {
        ByteWriter header;
        header.U32(static_cast<uint32_t>(m_oldObstacles.size())).Zeros(16);
        path.insert(path.begin(), header.Data().begin(), header.Data().end());
        const std::vector<uint8_t> sky(264, 0);
        AddBlock(root, "SkyBoxInfo", sky.data(), sky.size());
    }
    if (!path.empty())
        AddBlock(root, "PathExtra", path.data(), path.size());
}

NiPointer<CsNiNode> TestMapBuilder::Build() const
{
    NiPointer<CsNiNode> root = new CsNiNode;
    root->SetName("MapRoot");
    root->AttachChild(TemplateMesh(m_side));
    if (m_version == CURRENT)
    {
        AddBlock(*root, "RootInfo", &m_info, sizeof(m_info));
        if (!m_pathExtra.empty())
            AddBlock(*root, "PathExtra", m_pathExtra.data(), m_pathExtra.size());
        if (!m_skyBoxInfo.empty())
            AddBlock(*root, "SkyBoxInfo", m_skyBoxInfo.data(), m_skyBoxInfo.size());
    }
    else
        AddVersionedBlocks(*root);
    for (const auto& [name, bytes] : m_rootBlocks)
        AddBlock(*root, name, bytes.data(), bytes.size());
    if (m_cellKinds)
    {
        const size_t kindSize = m_version >= MapVersion(1, 0, 18) ? 176 : 160;
        ByteWriter cells;
        cells.U32(*m_cellKinds);
        for (uint32_t kind = 0; kind < *m_cellKinds; ++kind)
        {
            // Fills each record with its kind's index plus one: the first holds only 1s, the
            // second only 2s.
            std::vector<uint8_t> record(kindSize, static_cast<uint8_t>(kind + 1));
            cells.Bytes(record.data(), record.size());
        }
        cells.Bytes(m_cellPlacement.data(), m_cellPlacement.size());
        AddBlock(*root, "CellObjectInfo", cells.Data().data(), cells.Data().size());
    }
    // Without a usable depth the map ends here: the root info still carries the value, but no
    // FieldExtra block and no squares follow.
    if (m_depth < 1 || m_depth > CsGBTerrainNode::MAX_DEPTH)
        return root;
    std::vector<float> field = m_field;
    field.resize(static_cast<size_t>(m_info.nGridX) * m_info.nGridY);
    if (m_version >= MapVersion(1, 0, 10) && m_version < CURRENT)
        field.resize(4 * field.size(), 0.0f); // the heights, then three values per vertex
    if (m_version >= MapVersion(1, 0, 10))
        AddBlock(*root, "FieldExtra", field.data(), 4 * field.size());
    AddNode(*root, "_5", 0, 0, m_leavesPerSide, false);
    return root;
}

bool TestMapBuilder::Save(const std::string& mapPath) const
{
    std::filesystem::path folder = std::filesystem::path(mapPath).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder);
    NifStream map;
    // The light goes in before the map root, which makes the root the second top object in such a
    // map.
    if (m_legacyLight && m_version < MapVersion(1, 0, 12))
    {
        auto* light = new NiDirectionalLight;
        const LegacyLight& legacy = *m_legacyLight;
        light->SetDiffuseColor(NiColor(legacy.diffuse[0], legacy.diffuse[1], legacy.diffuse[2]));
        light->SetAmbientColor(NiColor(legacy.ambient[0], legacy.ambient[1], legacy.ambient[2]));
        NiMat3 rotation;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                rotation.SetEntry(row, column, legacy.rotation[3 * row + column]);
        light->SetRotate(rotation);
        map.InsertTopObject(light);
    }
    map.InsertTopObject(Build());
    if (!map.SaveFile(mapPath.c_str()))
        return false;

    const auto extent = static_cast<int32_t>(m_leavesPerSide * LEAF_SIZE);
    const std::string ground = pathfinding::WriteGround(pathfinding::MakeRectangleGround(0, 0, extent, extent));
    if (!WriteBytes(MakeMapSideFileName(mapPath.c_str(), "xml"), ground.data(), ground.size()))
        return false;
    MoveGrid grid = m_grid;
    if (grid.cells.empty())
        grid.MakePassable();
    const std::vector<uint8_t> gridBytes = grid.Bytes();
    if (!WriteBytes(MakeMapSideFileName(mapPath.c_str(), "emr"), gridBytes.data(), gridBytes.size()))
        return false;

    // Each stream holds one image per leaf with content, in row order. Empty leaves add none: if
    // only leaves 0 and 2 have content, leaf 2's image is the second.
    const std::pair<const char*, bool> streams[] = {{"_BM.cst", true}, {"_SM.cst", false}, {"_AM.cst", false}};
    for (const auto& [suffix, colored] : streams)
    {
        NifStream stream;
        for (const TestMapLeaf& leaf : m_leaves)
            if (leaf.content)
                stream.InsertTopObject(SolidImage(colored ? leaf.color : 0xFFFFFFFF));
        if (!stream.SaveFile(MakeMapStreamFileName(mapPath.c_str(), suffix).c_str()))
            return false;
    }
    return true;
}

} // namespace test
