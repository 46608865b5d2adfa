/*
 * Builds small scenes, geometry and images as live engine objects, saves them through NifStream
 * and returns the bytes as fuzz inputs. The builders share helpers for nodes, vertex grids, pixel
 * data, skins and properties, and each ends in Save. The seeds are returned as saved, while the
 * regressions and the huge-count image have chosen fields overwritten afterwards. Those overwrites
 * find their field by counting bytes from the end or the start of the file, so a change to a
 * builder or to the saved layout must be matched in the offsets.
 */
#include "NifSeedGraphs.h"

#include "engine/main/geometry/NiAdditionalGeometryData.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiAmbientLight.h"
#include "engine/main/scene/NiBSPNode.h"
#include "engine/main/scene/NiBillboardNode.h"
#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/main/object/NiBooleanExtraData.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/object/NiColorExtraData.h"
#include "engine/main/scene/NiDefaultAVObjectPalette.h"
#include "engine/main/scene/NiDirectionalLight.h"
#include "engine/main/scene/NiDitherProperty.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiFloatsExtraData.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/object/NiIntegerExtraData.h"
#include "engine/main/object/NiIntegersExtraData.h"
#include "engine/main/geometry/NiLODNode.h"
#include "engine/main/geometry/NiLines.h"
#include "engine/main/geometry/NiLinesData.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/image/NiPalette.h"
#include "engine/main/geometry/NiParticles.h"
#include "engine/main/geometry/NiParticlesData.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/geometry/NiRangeLODData.h"
#include "engine/main/geometry/NiScreenElements.h"
#include "engine/main/geometry/NiScreenElementsData.h"
#include "engine/main/scene/NiShadeProperty.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/main/scene/NiSortAdjustNode.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiSpecularProperty.h"
#include "engine/main/scene/NiSpotLight.h"
#include "engine/main/scene/NiStencilProperty.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/object/NiStringsExtraData.h"
#include "engine/main/scene/NiSwitchNode.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/main/geometry/NiTriShapeDynamicData.h"
#include "engine/main/geometry/NiTriStrips.h"
#include "engine/main/geometry/NiTriStripsData.h"
#include "engine/main/object/NiVectorExtraData.h"
#include "engine/main/scene/NiVertexColorProperty.h"
#include "engine/main/scene/NiWireframeProperty.h"
#include "engine/main/scene/NiZBufferProperty.h"
#include "engine/main/object/NifStream.h"
#include "fuzz/support/FuzzDriver.h"

#include <cstring>
#include <functional>
#include <string>

namespace engine_fuzz {

namespace {

using Bytes = std::vector<uint8_t>;

// An engine-allocated copy, as the data classes take their arrays.
template <class T>
T* EngineArray(const std::vector<T>& values)
{
    // An empty list becomes null, the same value the builders pass for an array they leave out.
    if (values.empty()) {
        return nullptr;
    }
    // Elements are copied as raw bytes with no constructor run, so T must be plain data. Nothing
    // here frees the block; it goes to the data object it is passed to.
    auto* copy = static_cast<T*>(NiMemAlloc(sizeof(T) * values.size()));
    std::memcpy(static_cast<void*>(copy), values.data(), sizeof(T) * values.size());
    return copy;
}

// The order of tops is the order of the top links at the end of the file, which WithTopLink counts
// on. The caller must keep the objects alive through the call, as only raw pointers are passed.
Bytes Save(const std::vector<NiObject*>& tops)
{
    NifStream stream;
    for (NiObject* top : tops) {
        stream.InsertTopObject(top);
    }
    char* buffer = nullptr;
    uint32_t size = 0;
    if (!stream.SaveBuffer(buffer, size)) {
        fuzz::Fail("a seed graph could not be saved");
    }
    // Copied before the engine buffer is freed, so callers hold ordinary memory.
    Bytes bytes(buffer, buffer + size);
    NiMemFree(buffer);
    return bytes;
}

NiPointer<NiNode> Node(const char* name, float x = 0.0f)
{
    NiPointer<NiNode> node = new NiNode();
    node->SetName(name);
    // One number places the node in two axes: Node("bone2", 2.0f) stands at (2, 1, 0).
    node->SetTranslate(NiPoint3(x, 0.5f * x, 0.0f));
    return node;
}

// A grid of (side x side) vertices with two triangles per cell, normals, colours and one texture set.
struct Grid {
    std::vector<NiPoint3> positions;
    std::vector<NiPoint3> normals;
    std::vector<NiColorRGBA> colors;
    std::vector<NiPoint2> textures;
    std::vector<uint16_t> triangles;

    // Vertices run row by row, so the one at (x, y) has index y * side + x; the triangles below
    // depend on that order.
    explicit Grid(uint16_t side)
    {
        for (uint16_t y = 0; y < side; ++y) {
            for (uint16_t x = 0; x < side; ++x) {
                // The exclusive or makes the surface uneven: height is 0 where x equals y, and 0.3
                // at (1, 2).
                positions.emplace_back(static_cast<float>(x), static_cast<float>(y), 0.1f * (x ^ y));
                normals.emplace_back(0.0f, 0.0f, 1.0f);
                colors.emplace_back(x / 4.0f, y / 4.0f, 0.5f, 1.0f);
                textures.emplace_back(x / float(side), y / float(side));
            }
        }
        // The sum is computed as int, so a side of 0 or 1 gives no triangles instead of wrapping
        // round.
        for (uint16_t y = 0; y + 1 < side; ++y) {
            for (uint16_t x = 0; x + 1 < side; ++x) {
                // For side 3 the first cell gives the triangles 0, 1, 3 and 1, 4, 3, and the whole
                // grid has 9 vertices and 8 triangles.
                const uint16_t v = static_cast<uint16_t>(y * side + x);
                triangles.insert(triangles.end(), {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + side)});
                triangles.insert(triangles.end(), {static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + side + 1),
                                                   static_cast<uint16_t>(v + side)});
            }
        }
    }
    // Both counts are cut to 16 bits. The triangle count is the tighter limit: side 182 gives
    // 65522 triangles, side 183 would give 66248 and wrap.
    uint16_t VertexCount() const { return static_cast<uint16_t>(positions.size()); }
    uint16_t TriangleCount() const { return static_cast<uint16_t>(triangles.size() / 3); }

    // Each call makes fresh engine copies of the arrays, so one grid can feed several data objects
    // without sharing memory between them.
    NiPointer<NiTriShapeData> ShapeData() const
    {
        return new NiTriShapeData(VertexCount(), EngineArray(positions), EngineArray(normals), EngineArray(colors),
                                  EngineArray(textures), 1, 0, TriangleCount(), EngineArray(triangles));
    }
};

// Pixel data of `format` whose bytes follow a pattern.
NiPointer<NiPixelData> Image(uint32_t width, uint32_t height, const NiPixelFormat& format, uint32_t levels,
                             uint32_t faces = 1)
{
    NiPointer<NiPixelData> image = new NiPixelData(width, height, format, levels, faces);
    for (uint32_t face = 0; face < image->GetNumFaces(); ++face) {
        uint8_t* bytes = image->GetPixels(0, face);
        // A face without a pixel pointer is skipped. The pattern starts at face * 7, so the faces
        // of a cube differ.
        for (uint32_t i = 0; bytes && i < image->GetFaceSizeInBytes(); ++i) {
            bytes[i] = static_cast<uint8_t>(i * 13 + face * 7);
        }
    }
    // Palettised formats need a palette to go with their indices. Its 256 entries cover each value
    // a byte can take, and entry 1 becomes {1, 254, 0, 0x5B}.
    if (format.IsPalettized()) {
        std::vector<NiPalette::Entry> entries(256);
        for (uint32_t i = 0; i < entries.size(); ++i) {
            entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2),
                          static_cast<uint8_t>(i ^ 0x5A)};
        }
        image->SetPalette(new NiPalette(true, 256, entries.data()));
    }
    return image;
}

// Gives each vertex two weights of 0.5, which add up to 1 only with at least two bones; with a
// single bone both tests name the same one and it is pushed once.
NiPointer<NiSkinData> SkinData(uint16_t vertices, uint32_t bones)
{
    NiPointer<NiSkinData> skin = new NiSkinData(bones, NiTransform());
    for (uint32_t b = 0; b < bones; ++b) {
        std::vector<NiSkinData::BoneVertData> weights;
        for (uint16_t v = 0; v < vertices; ++v) {
            // Every vertex takes its two nearest bones.
            if (v % bones == b || (v + 1) % bones == b) {
                // With three bones, vertex 4 goes to bone 1 (4 % 3) and, by the second test, to
                // bone 2 (5 % 3).
                weights.push_back({v, 0.5f});
            }
        }
        NiTransform toBone;
        // Bone b is shifted by -b along x, while its bound is centred at +b.
        toBone.m_Translate = NiPoint3(-1.0f * b, 0.0f, 0.0f);
        skin->SetBoneTransform(b, toBone, NiBound(NiPoint3(1.0f * b, 0, 0), 2.0f));
        skin->SetBoneVertData(b, static_cast<uint16_t>(weights.size()), weights.data());
    }
    return skin;
}

// Puts one property of each of ten kinds on the object, and a texturing property as well when an
// image is given.
void AddProperties(NiAVObject* object, NiPixelData* image)
{
    NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty();
    alpha->SetAlphaBlending(true);
    object->AddProperty(alpha);
    object->AddProperty(new NiMaterialProperty());
    object->AddProperty(new NiZBufferProperty());
    object->AddProperty(new NiVertexColorProperty());
    object->AddProperty(new NiStencilProperty());
    object->AddProperty(new NiFogProperty());
    object->AddProperty(new NiSpecularProperty());
    object->AddProperty(new NiWireframeProperty());
    object->AddProperty(new NiDitherProperty());
    object->AddProperty(new NiShadeProperty());
    if (image) {
        object->AddProperty(new NiTexturingProperty(image));
    }
}

// Covers seven kinds of extra data, each under its own key, so that one object carries the whole
// set.
void AddExtraData(NiObjectNET* object)
{
    object->AddExtraData("label", new NiStringExtraData(NiSharedString("a label")));
    object->AddExtraData("weight", new NiFloatExtraData(2.5f));
    object->AddExtraData("count", new NiIntegerExtraData(7));
    object->AddExtraData("flag", new NiBooleanExtraData(true));
    NiPointer<NiIntegersExtraData> integers = new NiIntegersExtraData();
    const int32_t values[] = {1, -2, 3};
    integers->SetArray(3, values);
    object->AddExtraData("integers", integers);
    NiPointer<NiStringsExtraData> strings = new NiStringsExtraData();
    // The size is set first, because the two values are then stored by index.
    strings->SetSize(2);
    strings->SetValue(0, "left");
    strings->SetValue(1, "right");
    object->AddExtraData("strings", strings);
    NiPointer<NiVectorExtraData> vector = new NiVectorExtraData();
    vector->SetValue(1, 2, 3, 4);
    object->AddExtraData("vector", vector);
}

// A skinned grid under a root with a bone chain, properties, extra data and a palette over it.
Bytes SkinnedModel()
{
    NiPointer<NiNode> root = Node("Bip01", 1.0f);
    const Grid grid(4);
    NiPointer<NiTriShapeData> data = grid.ShapeData();
    NiPointer<NiNode> bones[3] = {Node("bone0", 0.0f), Node("bone1", 1.0f), Node("bone2", 2.0f)};
    root->AttachChild(bones[0]);
    bones[0]->AttachChild(bones[1]);
    bones[1]->AttachChild(bones[2]);
    // These are bare pointers; the bones are kept alive by the array above and by the chain under
    // the root.
    NiAVObject* bonePointers[3] = {bones[0], bones[1], bones[2]};
    NiPointer<NiSkinData> skin = SkinData(grid.VertexCount(), 3);
    NiPointer<NiSkinInstance> instance = new NiSkinInstance(skin, root, bonePointers);
    NiPointer<NiSkinPartition> partition = new NiSkinPartition();
    // If no partitions can be made, the skin is saved without them and the seed still exists.
    if (partition->MakePartitions(data, skin, 2, 2, true)) {
        instance->SetSkinPartition(partition);
    }
    NiPointer<NiTriShape> shape = new NiTriShape(data);
    shape->SetName("body");
    shape->SetSkinInstance(instance);
    AddProperties(shape, Image(4, 4, NiPixelFormat::RGBA32, 0));
    AddExtraData(shape);
    root->AttachChild(shape);

    NiPointer<NiDefaultAVObjectPalette> palette = new NiDefaultAVObjectPalette(root);
    palette->GetAVObject("bone1");
    // The key differs from the shape's own name, "body", so the palette holds an entry whose name
    // matches no object in the scene.
    palette->SetAVObject("skin", shape);
    return Save({root, palette});
}

// Lights of the four kinds on a room, one with an unaffected node, and a projected texture.
Bytes LitRoom()
{
    NiPointer<NiNode> room = Node("room");
    NiPointer<NiNode> table = Node("table", 2.0f);
    NiPointer<NiNode> shadow = Node("shadow", -2.0f);
    room->AttachChild(table);
    room->AttachChild(shadow);
    NiPointer<NiTriShape> floor = new NiTriShape(Grid(3).ShapeData());
    table->AttachChild(floor);

    NiPointer<NiPointLight> lamp = new NiPointLight();
    lamp->SetDiffuseColor(NiColor(1.0f, 0.8f, 0.6f));
    lamp->SetLinearAttenuation(0.5f);
    // The shadow node is also a child of the room, so the saved file refers to the same object
    // from two places.
    lamp->AttachUnaffectedNode(shadow);
    NiPointer<NiSpotLight> spot = new NiSpotLight();
    spot->SetSpotAngle(30.0f);
    spot->SetInnerSpotAngle(10.0f);
    NiPointer<NiDirectionalLight> sun = new NiDirectionalLight();
    NiPointer<NiAmbientLight> ambient = new NiAmbientLight();
    NiPointer<NiTextureEffect> projector = new NiTextureEffect();
    projector->SetEffectTexture(NiSourceTexture::CreateFromPixelData(Image(8, 8, NiPixelFormat::PAL8, 1)));
    projector->SetTextureType(NiDynamicEffect::PROJECTED_LIGHT);
    // The casts bring five different pointer types to one, which a braced list in a range loop
    // needs.
    for (NiDynamicEffect* effect : {static_cast<NiDynamicEffect*>(lamp), static_cast<NiDynamicEffect*>(spot),
                                    static_cast<NiDynamicEffect*>(sun), static_cast<NiDynamicEffect*>(ambient),
                                    static_cast<NiDynamicEffect*>(projector)}) {
        room->AttachChild(effect);
        // Each effect is linked twice, as a child of the room and in the room's effect list.
        room->AddEffect(effect);
    }
    // The lamp joins a second effect list, so two nodes name the same light.
    table->AddEffect(lamp);
    return Save({room});
}

// Strips with additional vertex data, lines and particles.
Bytes StripsLinesParticles()
{
    NiPointer<NiNode> root = Node("geometry");
    const Grid grid(3);
    const std::vector<uint16_t> lengths = {4, 4};
    // Two strips of four indices, two triangles each: the first covers the grid cell of vertices
    // 0, 1, 3, 4 and the second that of 4, 5, 7, 8. The 4 and 2 passed below are the triangle and
    // strip counts and must follow any change here.
    const std::vector<uint16_t> lists = {0, 3, 1, 4, 4, 7, 5, 8};
    NiPointer<NiTriStripsData> stripsData =
        new NiTriStripsData(grid.VertexCount(), EngineArray(grid.positions), EngineArray(grid.normals), nullptr,
                            EngineArray(grid.textures), 1, 0, 4, 2, EngineArray(lengths), EngineArray(lists));
    NiPointer<NiAdditionalGeometryData> extra = new NiAdditionalGeometryData();
    extra->SetVertexCount(grid.VertexCount());
    extra->SetDataStreamCount(2);
    const uint32_t n = grid.VertexCount();
    // Both streams lie interleaved in block 0 with a stride of 16: 12 bytes at offset 0, then 4 at
    // offset 12. With 9 vertices the block has 144 bytes, and the last element of this stream ends
    // at 8 * 16 + 12 = 140, the 16 * n - 4 given.
    extra->SetDataStream(0, NiAdditionalGeometryData::AGD_NITYPE_FLOAT3, 12, 16 * n - 4, 16, 0, 0);
    extra->SetDataStream(1, NiAdditionalGeometryData::AGD_NITYPE_UBYTE4, 4, 16 * n - 4, 16, 0, 12,
                         NiAdditionalGeometryData::DataStream::AGD_STATIC);
    std::vector<uint8_t> block(16 * n);
    for (size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<uint8_t>(i);
    }
    extra->SetDataBlock(0, 16 * n, block.data());
    stripsData->SetAdditionalGeometryData(extra);
    root->AttachChild(new NiTriStrips(stripsData));

    // One flag for each of the four vertices taken from the grid; the count, the positions and
    // this list must agree.
    const std::vector<uint8_t> joins = {1, 1, 0, 1};
    NiPointer<NiLinesData> linesData = new NiLinesData(4, EngineArray(std::vector<NiPoint3>(grid.positions.begin(),
                                                                                            grid.positions.begin() + 4)),
                                                       nullptr, nullptr, nullptr, 0, 0, EngineArray(joins));
    root->AttachChild(new NiLines(linesData));

    NiPointer<NiParticlesData> particlesData =
        new NiParticlesData(3, EngineArray(std::vector<NiPoint3>{{0, 0, 0}, {1, 1, 1}, {2, 0, 1}}), nullptr,
                            EngineArray(std::vector<NiColorRGBA>(3, NiColorRGBA(1, 1, 1, 1))), nullptr, 0, 0);
    particlesData->SetRadii(EngineArray(std::vector<float>{0.5f, 1.0f, 1.5f}));
    particlesData->SetSizes(EngineArray(std::vector<float>{1.0f, 2.0f, 3.0f}));
    particlesData->SetRotationAngles(EngineArray(std::vector<float>{0.1f, 0.2f, 0.3f}));
    particlesData->SetRotationAxes(EngineArray(std::vector<NiPoint3>(3, NiPoint3(0, 0, 1))));
    root->AttachChild(new NiParticles(particlesData));

    // Carries positions and triangles only; normals, colours and textures are null, so the
    // optional arrays are saved as absent.
    NiPointer<NiTriShapeDynamicData> dynamicData =
        new NiTriShapeDynamicData(grid.VertexCount(), EngineArray(grid.positions), nullptr, nullptr, nullptr, 0, 0,
                                  grid.TriangleCount(), EngineArray(grid.triangles));
    root->AttachChild(new NiTriShape(dynamicData));
    return Save({root});
}

// The special nodes: switch, level of detail, billboard, BSP, sort adjust; a camera.
Bytes SpecialNodes()
{
    NiPointer<NiNode> root = Node("special");
    NiPointer<NiSwitchNode> choice = new NiSwitchNode();
    choice->AttachChild(Node("first"));
    choice->AttachChild(Node("second"));
    // Selects the second child, so the saved index is not the first.
    choice->SetIndex(1);
    root->AttachChild(choice);
    NiPointer<NiLODNode> lod = new NiLODNode();
    NiPointer<NiRangeLODData> ranges = new NiRangeLODData();
    // One range for each of the two children attached below, in the same order: the grid up to 10,
    // the empty node from 10 to 100.
    ranges->AddRange(0.0f, 10.0f);
    ranges->AddRange(10.0f, 100.0f);
    lod->SetLODData(ranges);
    lod->AttachChild(new NiTriShape(Grid(3).ShapeData()));
    lod->AttachChild(Node("far"));
    root->AttachChild(lod);
    NiPointer<NiBillboardNode> billboard = new NiBillboardNode();
    billboard->SetMode(NiBillboardNode::ROTATE_ABOUT_UP);
    billboard->AttachChild(Node("sprite"));
    root->AttachChild(billboard);
    NiPointer<NiBSPNode> bsp = new NiBSPNode();
    bsp->SetModelPlane(NiPlane(NiPoint3(0, 0, 1), 0.5f));
    // The two children are told apart by their order, so the front one must be attached first.
    bsp->AttachChild(Node("front"));
    bsp->AttachChild(Node("back"));
    root->AttachChild(bsp);
    NiPointer<NiSortAdjustNode> sorted = new NiSortAdjustNode();
    sorted->AttachChild(Node("sortedChild"));
    root->AttachChild(sorted);
    root->AttachChild(new NiCamera());
    // The extra data goes on the root here, where SkinnedModel puts it on a shape, so both kinds
    // of owner are saved.
    AddExtraData(root);
    return Save({root});
}

// A quad and a triangle of screen elements with colours and texture coordinates.
Bytes ScreenElements()
{
    NiPointer<NiScreenElementsData> data = new NiScreenElementsData(false, true, 1, 2, 1, 8, 4, 4, 2);
    // AddPolygon returns the index by which the calls below address the polygon.
    const int quad = data->AddPolygon(4);
    data->SetRectangle(quad, 0.1f, 0.1f, 0.5f, 0.25f);
    data->SetTextures(quad, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    data->SetColors(quad, NiColorRGBA(1, 0, 0, 1));
    // The three indices of one triangle, matching the counts 3 and 1 in the call. They count from
    // the polygon's own first vertex, as the vertex numbers 0 to 2 below do.
    const uint16_t fan[] = {0, 1, 2};
    const int triangle = data->AddPolygon(3, 1, fan);
    data->SetVertex(triangle, 0, NiPoint2(0.7f, 0.7f));
    data->SetVertex(triangle, 1, NiPoint2(0.9f, 0.7f));
    data->SetVertex(triangle, 2, NiPoint2(0.8f, 0.9f));
    NiPointer<NiScreenElements> elements = new NiScreenElements(data);
    AddProperties(elements, Image(2, 2, NiPixelFormat::RGB24, 1));
    return Save({elements});
}

// Images on their own: mipmapped colour, palettised, DXT and a six-face cube.
Bytes Images()
{
    NiPointer<NiPixelData> dxt = new NiPixelData(8, 8, NiPixelFormat::DXT1, 0, 1);
    for (uint32_t i = 0; i < dxt->GetFaceSizeInBytes(); ++i) {
        dxt->GetPixels()[i] = static_cast<uint8_t>(i * 29);
    }
    // This array owns the images while tops holds bare pointers to them, so it must stay in scope
    // until Save has run.
    NiPointer<NiPixelData> images[] = {Image(8, 4, NiPixelFormat::RGBA32, 0), Image(4, 4, NiPixelFormat::PAL8, 1),
                                       dxt, Image(2, 2, NiPixelFormat::RGB24, 1, 6),
                                       Image(4, 2, NiPixelFormat::RGBA16, 2)};
    std::vector<NiObject*> tops;
    for (const NiPointer<NiPixelData>& image : images) {
        tops.push_back(image);
    }
    NiPointer<NiSourceTexture> texture = NiSourceTexture::CreateFromPixelData(Image(4, 4, NiPixelFormat::PALA8, 1));
    // The last top object is a texture, whose pixel data is reached through it and has no top link
    // of its own.
    tops.push_back(texture);
    return Save(tops);
}

// Additional data a writer may hold in memory: a padded stride (the block is larger than its run),
// a block no stream uses and a stream whose offset lies beyond its block.
Bytes AdditionalData()
{
    const Grid grid(3);
    const uint32_t n = grid.VertexCount();
    NiPointer<NiTriShapeData> data = grid.ShapeData();
    NiPointer<NiAdditionalGeometryData> extra = new NiAdditionalGeometryData();
    extra->SetVertexCount(grid.VertexCount());
    extra->SetDataStreamCount(2);
    extra->SetDataStream(0, NiAdditionalGeometryData::AGD_NITYPE_FLOAT3, 12, 16 * n, 16, 0, 0);
    // The 4 * n bytes (36 for 9 vertices) would fit in the 64 of block 1, but the offset of 4096
    // puts the stream far past its end.
    extra->SetDataStream(1, NiAdditionalGeometryData::AGD_NITYPE_FLOAT1, 4, 4 * n, 4, 1, 4096);
    // The blocks are given a size but no source bytes.
    extra->SetDataBlock(0, 16 * n, nullptr);
    extra->SetDataBlock(1, 64, nullptr);
    // Neither stream names block 2.
    extra->SetDataBlock(2, 256, nullptr);
    data->SetAdditionalGeometryData(extra);
    // The temporary pointer lives to the end of the full expression, which keeps the shape alive
    // while Save works on its bare pointer.
    return Save({NiPointer<NiTriShape>(new NiTriShape(data))});
}

// A saved graph with the link of top object `top` (of `count`) set to `link`.
Bytes WithTopLink(Bytes bytes, uint32_t count, uint32_t top, uint32_t link)
{
    // The file ends with one 4-byte link per top object. For top 1 of 2 the link starts 4 bytes
    // before the end, for top 0 of 2 it starts 8 before; top must be below count.
    std::memcpy(bytes.data() + bytes.size() - 4 * (count - top), &link, 4);
    return bytes;
}

// A skinned triangle as the first child (object 1) of a root whose other children are its bones.
Bytes SkinnedTriangle()
{
    NiPointer<NiNode> root = Node("root");
    NiPointer<NiNode> bones[2] = {Node("b0"), Node("b1")};
    const Grid grid(2);
    NiPointer<NiTriShapeData> data = grid.ShapeData();
    NiAVObject* bonePointers[2] = {bones[0], bones[1]};
    NiPointer<NiTriShape> shape = new NiTriShape(data);
    shape->SetSkinInstance(new NiSkinInstance(SkinData(grid.VertexCount(), 2), root, bonePointers));
    // The shape is attached before the bones so that it is saved as object 1, the number the
    // regression links to.
    root->AttachChild(shape);
    root->AttachChild(bones[0]);
    root->AttachChild(bones[1]);
    return Save({root});
}

// A palette (object 0) over a scene root (object 1), both top objects.
Bytes PaletteAndScene()
{
    NiPointer<NiNode> root = Node("body");
    root->AttachChild(Node("arm"));
    NiPointer<NiDefaultAVObjectPalette> palette = new NiDefaultAVObjectPalette(root);
    palette->GetAVObject("arm");
    // The order gives the palette object number 0 and the first top link, and the root the second;
    // the regression rewrites the second.
    return Save({palette, root});
}

// A light (object 1, the first child) with its sibling as an unaffected node.
Bytes LightAndShadow()
{
    NiPointer<NiNode> room = Node("room");
    NiPointer<NiPointLight> light = new NiPointLight();
    NiPointer<NiNode> shadow = Node("shadow");
    // Attached before its sibling so that the light becomes object 1.
    room->AttachChild(light);
    room->AttachChild(shadow);
    light->AttachUnaffectedNode(shadow);
    return Save({room});
}

// One object alone, with `patch` applied to the saved bytes (offsets counted from the end of its
// block, which the 8 bytes of the top-object list follow).
Bytes Patched(NiObject* object, const std::function<void(Bytes&, size_t blockEnd)>& patch)
{
    // With one top object the tail is a 4-byte count and a 4-byte link. The object's block is the
    // last one only if it saves no other objects with it, which the patches below rely on.
    Bytes bytes = Save({object});
    patch(bytes, bytes.size() - 8);
    return bytes;
}

} // namespace

// Runs the seven builders anew on each call. They allocate and save engine objects, so the engine
// has to be running.
std::vector<std::vector<uint8_t>> MakeNifSeeds()
{
    return {SkinnedModel(), LitRoom(),        StripsLinesParticles(), SpecialNodes(),
            ScreenElements(), Images(), AdditionalData()};
}

std::vector<std::vector<uint8_t>> MakeNifRegressions()
{
    // The links are changed so that the root is no longer a top object: the file names the skinned
    // shape, the palette (twice) or the light instead, while that object still refers to nodes of
    // the scene.
    std::vector<Bytes> inputs = {WithTopLink(SkinnedTriangle(), 1, 0, 1), WithTopLink(PaletteAndScene(), 2, 1, 0),
                                 WithTopLink(LightAndShadow(), 1, 0, 1)};

    // Triangle list flagged absent: the block ends with the list length, the flag, the list and an
    // empty sharing-group count.
    const Grid grid(3);
    // Counting back from the block end: 2 bytes of group count, 48 bytes for the 24 indices of
    // this grid, then the flag at end - 51. The list's bytes stay in the file behind a flag that
    // says there is none.
    inputs.push_back(Patched(grid.ShapeData(), [&grid](Bytes& bytes, size_t end) {
        bytes[end - 2 - 2 * grid.triangles.size() - 1] = 0;
    }));
    // Strip list flagged absent: the block ends with the flag and the list.
    const std::vector<uint16_t> lengths = {4};
    const std::vector<uint16_t> lists = {0, 3, 1, 4};
    NiPointer<NiTriStripsData> strips =
        new NiTriStripsData(grid.VertexCount(), EngineArray(grid.positions), nullptr, nullptr, nullptr, 0, 0, 2, 1,
                            EngineArray(lengths), EngineArray(lists));
    // Four indices take 8 bytes, so the flag is at end - 9; here too the list itself stays.
    inputs.push_back(Patched(strips, [&lists](Bytes& bytes, size_t end) { bytes[end - 2 * lists.size() - 1] = 0; }));

    // One level of 4 x 4 RGBA32, six faces: the block ends with the level table, the end offset, the
    // face count and the pixels.
    const size_t pixels = 4 * 4 * 4 * 6;
    // One object serves both patches below, since Patched changes only the saved bytes.
    NiPointer<NiPixelData> cube = Image(4, 4, NiPixelFormat::RGBA32, 1, 6);
    inputs.push_back(Patched(cube, [](Bytes& bytes, size_t end) {
        const uint32_t side[2] = {33554433u, 0u};
        // The pixels take 384 bytes, so the level table starts at end - 404. Its first two words,
        // the level's width and height, become 33554433 (2 to the 25th, plus 1) and 0; the third
        // word of the entry keeps its saved value.
        std::memcpy(bytes.data() + end - pixels - 4 - 4 - 12, side, sizeof side);
    }));
    inputs.push_back(Patched(cube, [](Bytes& bytes, size_t end) {
        const uint32_t noFace = 0;
        // The face count sits right before the pixels, at end - 388. It becomes 0 while the level
        // table and all six faces of pixels stay as saved.
        std::memcpy(bytes.data() + end - pixels - 4, &noFace, 4);
    }));
    return inputs;
}

// Saves one small image, then claims 67108864 objects in the header, far more than the file has
// bytes for.
std::vector<uint8_t> MakeHugeObjectCountImage()
{
    Bytes bytes = Save({Image(4, 4, NiPixelFormat::RGBA32, 1)});
    // Header line (39 bytes), version, endian byte, user version, then the object count.
    const uint32_t count = 0x04000000;
    // The count starts at byte 48. A header line of another length would move it, and the 39 must
    // change with that.
    std::memcpy(bytes.data() + 39 + 4 + 1 + 4, &count, 4);
    return bytes;
}

} // namespace engine_fuzz
