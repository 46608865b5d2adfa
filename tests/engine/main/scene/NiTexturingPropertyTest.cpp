// The texturing property: defaults, old and new stream layouts (apply mode, map records, the move of
// old-layout decals), transforms and their matrices, the lookup names, shader maps, equality,
// cloning, saving and the debug listing.
#include "GeometryTestClasses.h"
#include "NamedTestClasses.h"
#include "support/NifFileBuilder.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <numbers>
#include <optional>
#include <string>
#include <vector>

using test::NifBytes;
using test::NifFileSpec;
using test::TestTexture;
using Tex = NiTexturingProperty;

namespace {

// Three versions that cover the three map record layouts written below: separate words with two
// extra values, separate words alone, and one packed flag word.
constexpr uint32_t V10_2_0_0 = NifPackVersion(10, 2, 0, 0);
constexpr uint32_t V20_1_0_1 = NIF_VERSION_20_1_0_1;
constexpr uint32_t V20_2_0_5 = NIF_VERSION_20_2_0_5;

class TexturingPropertyTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::RegisterGeometryTestClasses();
        Tex::CreateDefault();  // the lookup names; the other tests keep their stand-in default
    }
    static void TearDownTestSuite()
    {
        Tex::ReleaseDefault();
        test::TestTexturingProperty::CreateDefault();
    }
};

// The NiObjectNET part of a block: no name, no extra data, no controller (or the name `nameIndex`).
void WriteNamedPart(NifBytes& out, uint32_t version, uint32_t nameIndex = NifStream::NULL_LINK)
{
    // Files up to this version start the part with a group id, which the loader consumes before
    // the name.
    if (version <= NIF_VERSION_10_1_0_113) {
        out.U32(0);  // group id
    }
    if (version >= NIF_VERSION_20_1_0_1) {
        // From here on a name is an index into the file's string table, and the null link value
        // means no name. Older files store the text in place, where a zero length is an empty
        // name.
        out.U32(nameIndex);
    } else {
        out.U32(0);  // an empty name
    }
    out.U32(0).U32(NifStream::NULL_LINK);
}

// One map record in the layout of `version`.
struct MapRecord {
    // A block number. -1 means the map is present but refers to no texture, which is different
    // from a slot without a map.
    int32_t texture = -1;
    uint32_t clamp = Tex::WRAP_S_WRAP_T;
    uint32_t filter = Tex::FILTER_BILERP;
    uint32_t uvSet = 0;
    uint8_t transformFlag = 0;
    // Needs seven values when transformFlag is 1, because Write then reads indexes 0 to 6. The
    // method is kept apart since it is written as an integer.
    std::vector<float> transform;  // tx, ty, sx, sy, rotate, (method), cx, cy
    uint32_t method = 2;
    std::vector<float> extra;      // bump floats, parallax offset

    void Write(NifBytes& out, uint32_t version) const
    {
        out.I32(texture);
        if (version >= NifPackVersion(20, 1, 0, 2)) {
            // Packs the settings into 16 bits: the uv set in the low byte, the filter from bit 8
            // and the clamp mode from bit 12. The default bilinear filter (1) and wrapping clamp
            // mode (3) with uv set 0 give 0x3100.
            out.U16(static_cast<uint16_t>(uvSet | filter << 8 | clamp << 12));
        } else {
            out.U32(clamp).U32(filter).U32(uvSet);
        }
        if (version < NifPackVersion(10, 3, 0, 4)) {
            // Older layouts carry two more 16-bit values here. Their content is arbitrary; the
            // loader has to step over them to reach the transform flag.
            out.U16(0xDEAD).U16(0xBEEF);
        }
        // Written for every map. Only a value of 1 is followed by transform data.
        out.U8(transformFlag);
        if (transformFlag == 1) {
            out.F32(transform[0]).F32(transform[1]).F32(transform[2]).F32(transform[3]).F32(transform[4]);
            // The method sits between the rotation and the centre, so the seven floats cannot be
            // written in one run.
            out.U32(method).F32(transform[5]).F32(transform[6]);
        }
        // No count is stored. The slot decides how many floats the loader expects, six for the
        // bump map in slot 5 and one for the parallax map in slot 7, so `extra` has to match the
        // slot.
        for (float f : extra) {
            out.F32(f);
        }
    }
};

// The property's block in the layout of a given version. An empty optional is an empty slot: it
// still takes its place in the count and its presence byte, and no record follows it.
struct PropertyRecord {
    uint32_t applyModeOrFlags = 2;  // the old apply mode, or the new flag word
    std::vector<std::optional<MapRecord>> maps;
    std::vector<std::optional<MapRecord>> shaderMaps;  // each with its id as the extra word
    // Runs parallel to shaderMaps and needs an entry at the index of each filled one.
    std::vector<uint32_t> shaderIds;

    void Write(NifBytes& out, uint32_t version) const
    {
        WriteNamedPart(out, version);
        if (version >= NifPackVersion(20, 1, 0, 2)) {
            // Newer files keep the apply mode inside a 16-bit flag word; older ones store it alone
            // in 32 bits.
            out.U16(static_cast<uint16_t>(applyModeOrFlags));
        } else {
            out.U32(applyModeOrFlags);
        }
        out.U32(static_cast<uint32_t>(maps.size()));
        for (const auto& map : maps) {
            out.U8(map ? 1 : 0);
            if (map) {
                map->Write(out, version);
            }
        }
        out.U32(static_cast<uint32_t>(shaderMaps.size()));
        for (size_t j = 0; j < shaderMaps.size(); ++j) {
            out.U8(shaderMaps[j] ? 1 : 0);
            if (shaderMaps[j]) {
                shaderMaps[j]->Write(out, version);
                out.U32(shaderIds[j]);
            }
        }
    }
};

// A file with the property as block 0 and `textures` test textures (named "t0", "t1", ... through
// the string table when the version has one) as blocks 1 on.
std::vector<uint8_t> FileOf(uint32_t version, const PropertyRecord& property, int textures)
{
    NifFileSpec spec;
    spec.version = version;
    spec.types = {"NiTexturingProperty", "TestTexture"};
    NifBytes block = spec.NewBlock();
    property.Write(block, version);
    spec.AddBlock(0, block);
    for (int t = 0; t < textures; ++t) {
        // Texture t gets string t and becomes block t + 1, so link 1 refers to "t0" and link 6 to
        // "t5". The expected names in the tests are one lower than the links for this reason.
        spec.strings.push_back("t" + std::to_string(t));
        NifBytes texture = spec.NewBlock();
        // Versions without a string table ignore the index, so their textures stay unnamed and can
        // be checked for presence but not by name.
        WriteNamedPart(texture, version, static_cast<uint32_t>(t));
        spec.AddBlock(1, texture);
    }
    spec.tops = {0};
    return test::BuildNif(spec);
}

// Gives null when the load fails, when the file has no top object or when the top object is of
// another type. The caller supplies the stream so that it can read the error code afterwards.
NiPointer<Tex> Load(const std::vector<uint8_t>& bytes, NifStream& stream)
{
    if (!stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size())) || stream.GetTopObjectCount() == 0) {
        return nullptr;
    }
    return NiTypeCastTo<Tex>(stream.GetTopObjectAt(0));
}

NiPointer<Tex> Load(const std::vector<uint8_t>& bytes)
{
    NifStream stream;
    // The counted pointer keeps the property alive after the local stream is gone. This form is
    // for files that must load, since a null result already counts as a failure here.
    NiPointer<Tex> property = Load(bytes, stream);
    EXPECT_NE(property, nullptr) << stream.GetLastErrorText();
    return property;
}

// The name of the texture a slot's map refers to ("" for none).
std::string TextureName(const Tex::Map* map)
{
    // The map, its texture and the texture's name can each be null, and a std::string must not be
    // built from a null pointer, so all three are checked first.
    return map && map->GetTexture() && map->GetTexture()->GetName().CStr() ? map->GetTexture()->GetName().CStr() : "";
}

MapRecord Textured(int32_t link)
{
    MapRecord map;
    map.texture = link;
    return map;
}

// Keeps the lines after the property's own header, or the whole listing when the header is
// missing, so that a failed check shows what was printed.
std::vector<std::string> OwnDebugLines(const NiObject* object)
{
    NiDebugStringList list;
    object->CollectDebugStrings(list);
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < list.GetSize(); ++i) {
        lines.emplace_back(list.GetAt(i) ? list.GetAt(i) : "<null>");
    }
    // `lines` holds copies, so the listing can be freed before the search.
    FreeDebugStrings(list);
    const auto header = std::find(lines.begin(), lines.end(), "--- NiTexturingProperty ---");
    return header == lines.end() ? lines : std::vector<std::string>(header + 1, lines.end());
}

// Taking the array by reference fixes its size at 3 by 3 at compile time. The tolerance covers the
// rounding of sine and cosine, since a quarter turn does not give an exact zero.
void ExpectMatrix(const NiMat3& m, const float (&expected)[3][3], const char* what)
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(m.GetEntry(r, c), expected[r][c], 1e-5f) << what << " [" << r << "][" << c << "]";
        }
    }
}

} // namespace

TEST_F(TexturingPropertyTest, DefaultHasNineEmptySlotsAndApplyModeTwo)
{
    NiPointer<Tex> property = new Tex();
    EXPECT_EQ(property->GetMapCount(), 9u);
    // The nine slots exist but none is filled, so the effective size differs from the map count.
    EXPECT_EQ(property->GetMaps().GetEffectiveSize(), 0u);
    EXPECT_EQ(property->GetShaderMaps(), nullptr);
    // Bit 0 is the multi-texture flag and the apply mode sits just above it, so mode 2 alone gives
    // 2 << 1 = 4.
    EXPECT_EQ(property->GetFlags(), 0x0004);
    EXPECT_EQ(property->GetApplyMode(), Tex::APPLY_MODULATE);
    EXPECT_EQ(property->Type(), NiProperty::TYPE_TEXTURING);
    ASSERT_NE(Tex::GetDefault(), nullptr);
    EXPECT_EQ(Tex::GetDefault()->GetFlags(), 0x0004);

    Tex::Map map;
    // The same packing that MapRecord::Write uses: clamp mode 3 from bit 12, filter 1 from bit 8
    // and texture coordinate set 0.
    EXPECT_EQ(map.GetFlags(), 0x3100);
    EXPECT_EQ(map.GetFilterMode(), Tex::FILTER_BILERP);
    EXPECT_EQ(map.GetClampMode(), Tex::WRAP_S_WRAP_T);
    Tex::BumpMap bump;
    EXPECT_EQ(bump.m_fLumaScale, 1.0f);
    EXPECT_EQ(bump.m_fBumpMat00, 0.5f);
    EXPECT_EQ(bump.m_fBumpMat11, 0.5f);
    EXPECT_EQ(Tex::ParallaxMap().m_fParallaxOffset, 0.5f);
}

TEST_F(TexturingPropertyTest, OldApplyModesThreeAndFourLoadAsTwo)
{
    // Pairs of the stored mode and the mode expected after loading. Modes 0 to 2 pass through
    // unchanged, while 3 and 4 fall back to modulate.
    const uint32_t cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}};
    for (const auto& c : cases) {
        PropertyRecord record;
        record.applyModeOrFlags = c[0];
        NiPointer<Tex> property = Load(FileOf(V20_1_0_1, record, 0));
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->GetApplyMode(), c[1]) << "stored " << c[0];
    }
}

TEST_F(TexturingPropertyTest, OldLayoutDecalsMoveToTheDecalSlots)
{
    // base, dark, detail, gloss, glow, bump, then two decals where old files keep them.
    PropertyRecord record;
    record.applyModeOrFlags = 3;
    for (int32_t slot = 0; slot < 8; ++slot) {
        // Slot n links block n + 1, the texture named "tn", so the name tells which stored slot a
        // map came from.
        MapRecord map = Textured(1 + slot);
        // The uv set repeats the slot number, which lets the moved map be recognised by its
        // settings as well as by its texture.
        map.uvSet = static_cast<uint32_t>(slot);
        if (slot == 5) {
            // Slot 5 is the bump map and carries six floats of its own. The last one, 7, has to
            // arrive in m_fBumpMat11; a value read short or long would shift it.
            map.extra = {2, 3, 4, 5, 6, 7};
        }
        record.maps.push_back(map);
    }
    NiPointer<Tex> property = Load(FileOf(V20_1_0_1, record, 8));
    ASSERT_NE(property, nullptr);
    // Slots 6 and 7 hold the normal and parallax maps in the current layout, so they must be empty
    // once the old decals have moved out of them.
    EXPECT_EQ(property->GetMap(Tex::NORMAL_INDEX), nullptr);
    EXPECT_EQ(property->GetMap(Tex::PARALLAX_INDEX), nullptr);
    EXPECT_EQ(TextureName(property->GetDecalMap(0)), "t6");
    EXPECT_EQ(TextureName(property->GetDecalMap(1)), "t7");
    EXPECT_EQ(property->GetDecalMap(1)->GetKind(), Tex::Map::KIND_MAP) << "old slot 7 is a plain map";
    EXPECT_EQ(property->GetDecalMap(1)->GetTextureIndex(), 7u);
    EXPECT_EQ(property->GetDecalMapCount(), 2u);
    EXPECT_EQ(property->GetApplyMode(), Tex::APPLY_MODULATE);
    EXPECT_TRUE(property->GetMultiTexture());
    ASSERT_NE(property->GetBumpMap(), nullptr);
    EXPECT_EQ(property->GetBumpMap()->m_fBumpMat11, 7.0f);
    EXPECT_EQ(TextureName(property->GetMap(Tex::GLOW_INDEX)), "t4");
}

TEST_F(TexturingPropertyTest, OldLayoutDecalMoveKeepsEveryDecal)
{
    struct Case {
        const char* what;
        // -2 is this table's own marker for an empty slot. It cannot be -1, which as a link means
        // a map without a texture.
        std::vector<int32_t> slots;     // texture link per stored slot, -2 for an empty slot
        std::vector<std::string> decals;  // expected textures of the decal slots
    };
    // The stored decals start at slot 6, and the order has to survive the move. In the first case
    // slots 6 to 9 link blocks 2 to 5, so the decal slots must read "t1" to "t4" with none
    // overwritten by its neighbour.
    const Case cases[] = {
        {"both old decals and two later ones", {1, -2, -2, -2, -2, -2, 2, 3, 4, 5}, {"t1", "t2", "t3", "t4"}},
        {"only slot 6", {1, -2, -2, -2, -2, -2, 2}, {"t1"}},
        {"only slot 7, with a later decal", {1, -2, -2, -2, -2, -2, -2, 2, 3}, {"t1", "t2"}},
        {"no old decals", {1, -2, -2, -2, -2, -2, -2, -2, 2}, {"t1"}},
    };
    for (const Case& c : cases) {
        PropertyRecord record;
        int textures = 0;
        for (int32_t link : c.slots) {
            if (link == -2) {
                // Adds an empty optional, which is written as a slot without a map.
                record.maps.emplace_back();
            } else {
                record.maps.push_back(Textured(link));
                ++textures;
            }
        }
        NiPointer<Tex> property = Load(FileOf(V20_1_0_1, record, textures + 1));
        ASSERT_NE(property, nullptr) << c.what;
        std::vector<std::string> decals;
        unsigned int filled = 0;
        // Walks the slots from the first decal slot to the end and skips the empty ones, so the
        // comparison covers which decals survive and in what order, not the exact slot of each.
        for (unsigned int slot = Tex::DECAL_BASE; slot < property->GetMapCount(); ++slot) {
            if (property->GetMap(slot)) {
                decals.push_back(TextureName(property->GetMap(slot)));
                ++filled;
            }
        }
        EXPECT_EQ(decals, c.decals) << c.what;
        // The decal count kept in the property has to agree with the slots that are actually
        // filled.
        EXPECT_EQ(property->GetDecalMapCount(), filled) << c.what;
        EXPECT_EQ(property->GetMap(Tex::NORMAL_INDEX), nullptr) << c.what;
        EXPECT_EQ(property->GetMap(Tex::PARALLAX_INDEX), nullptr) << c.what;
    }
}

TEST_F(TexturingPropertyTest, MapRecordsOfEachVersionLoad)
{
    // 10.2.0.0: three words and two ignored values per map; a transform flag of 2 means none.
    PropertyRecord old;
    // The clamp mode, filter and uv set differ from the defaults, so reading the three words in
    // the wrong order or size would show.
    MapRecord base = Textured(1);
    base.clamp = Tex::CLAMP_S_WRAP_T;
    base.filter = Tex::FILTER_TRILERP;
    base.uvSet = 3;
    base.transformFlag = 2;
    old.maps = {base};
    NiPointer<Tex> loaded = Load(FileOf(V10_2_0_0, old, 1));
    ASSERT_NE(loaded, nullptr);
    const Tex::Map* map = loaded->GetBaseMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetClampMode(), Tex::CLAMP_S_WRAP_T);
    EXPECT_EQ(map->GetFilterMode(), Tex::FILTER_TRILERP);
    EXPECT_EQ(map->GetTextureIndex(), 3u);
    EXPECT_EQ(map->GetTextureTransform(), nullptr) << "a flag of 2 consumes no transform bytes";
    EXPECT_NE(map->GetTexture(), nullptr);

    // 20.2.0.5: the flag word, a transform, and slot 7 as a parallax map.
    PropertyRecord current;
    // The bits set in 0xFF0 are the stored decal count. They are dropped because the count is
    // rebuilt from the slots; no decal slot is filled here, so 0x0FF4 becomes 0x0004, and slot 7
    // adds the multi-texture bit to make 0x0005.
    current.applyModeOrFlags = 0x0FF4;  // a stale decal count is dropped on load
    MapRecord withTransform = Textured(1);
    withTransform.transformFlag = 1;
    withTransform.transform = {0.25f, 0.5f, 2.0f, 3.0f, 0.75f, 0.1f, 0.2f};
    withTransform.method = 0;
    MapRecord parallax = Textured(1);
    parallax.extra = {0.125f};
    // The braces stand for empty slots 1 to 6 and put the parallax map at slot 7. Both maps link
    // the same texture block.
    current.maps = {withTransform, {}, {}, {}, {}, {}, {}, parallax};
    // Releases the first property, so `map` from above must not be used past this point.
    loaded = Load(FileOf(V20_2_0_5, current, 1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetFlags(), 0x0005) << "decal count cleared, multi-texture set by slot 7";
    const NiTextureTransform* transform = loaded->GetBaseMap()->GetTextureTransform();
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->GetTranslate(), NiPoint2(0.25f, 0.5f));
    EXPECT_EQ(transform->GetScale(), NiPoint2(2.0f, 3.0f));
    EXPECT_EQ(transform->GetRotate(), 0.75f);
    EXPECT_EQ(transform->GetTransformMethod(), 0u);
    EXPECT_EQ(transform->GetCenter(), NiPoint2(0.1f, 0.2f));
    ASSERT_NE(loaded->GetParallaxMap(), nullptr);
    EXPECT_EQ(loaded->GetParallaxMap()->m_fParallaxOffset, 0.125f);
    // The map array takes its size from the file, which stores eight slots, and not from the nine
    // of a new property.
    EXPECT_EQ(loaded->GetMapCount(), 8u);
}

TEST_F(TexturingPropertyTest, MalformedRecordsFailTheLoad)
{
    PropertyRecord notATexture;
    // Link 0 is a valid block number but the object there is no texture, so it is the type of the
    // target that has to be rejected.
    notATexture.maps = {Textured(0)};  // links the property itself
    NifStream stream;
    EXPECT_EQ(Load(FileOf(V20_2_0_5, notATexture, 0), stream), nullptr);
    EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);

    NifFileSpec spec;
    spec.version = V20_2_0_5;
    spec.types = {"NiTexturingProperty"};
    NifBytes block = spec.NewBlock();
    WriteNamedPart(block, V20_2_0_5);
    // The 16-bit flag word, then a count of 2147483647 with no data behind it. The load has to end
    // with an error because of the count.
    block.U16(4).U32(0x7FFFFFFF);  // a map count the file cannot hold
    spec.AddBlock(0, block);
    spec.tops = {0};
    // A fresh stream, so the error code checked below can come from this load alone.
    NifStream huge;
    EXPECT_EQ(Load(test::BuildNif(spec), huge), nullptr);
    EXPECT_EQ(huge.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
}

TEST_F(TexturingPropertyTest, TransformMatricesFollowTheirMethod)
{
    const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (float centre : {0.0f, 0.5f, 3.0f}) {
        // Nothing moves, turns or scales, so the step to the centre and the step back must cancel
        // out whatever the centre is.
        NiTextureTransform t({0, 0}, 0, {1, 1}, {centre, -centre}, NiTextureTransform::METHOD_CENTERED);
        ExpectMatrix(t.GetMatrix(), identity, "method 0, no change");
    }
    NiTextureTransform flipped({0, 0}, 0, {1, 1}, {0.5f, 0.5f}, NiTextureTransform::METHOD_FLIPPED_V);
    // The second row gives v' = 1 - v, so v = 0.25 becomes 0.75 while u is unchanged.
    const float flip[3][3] = {{1, 0, 0}, {0, -1, 1}, {0, 0, 1}};
    ExpectMatrix(flipped.GetMatrix(), flip, "method 2 flips v");

    // A quarter turn with translation, scale and centre, for every method.
    const float tx = 0.25f, ty = 0.5f, sx = 2.0f, sy = 3.0f, cx = 0.1f, cy = 0.2f;
    const float rotate = std::numbers::pi_v<float> / 2;  // c = 0, s = 1
    // The centre is taken off before the scale and put back at the end. The last column comes to
    // -(0.5 - 0.2) + 0.1 = -0.2 and (0.25 - 0.1) + 0.2 = 0.35.
    const float method0[3][3] = {{0, -sy, -(ty - cy) + cx}, {sx, 0, (tx - cx) + cy}, {0, 0, 1}};
    // Here the scale also applies to the offsets: 2 * (0.5 - 0.2) + 0.1 = 0.7 and 3 * (0.25 + 0.1)
    // + 0.2 = 1.25. The translation and centre of u add up, while those of v are subtracted.
    const float method1[3][3] = {{0, sx, sx * (ty - cy) + cx}, {-sy, 0, sy * (-(-tx - cx)) + cy}, {0, 0, 1}};
    // The flipped v offset, 1 - (0.5 + 0.2) = 0.3. The last column of method 2 is then 0.3 + 0.1 =
    // 0.4 and (0.1 - 0.25) + 0.2 = 0.05.
    const float m = 1 - (ty + cy);
    const float method2[3][3] = {{0, -sy, m + cx}, {-sx, 0, (cx - tx) + cy}, {0, 0, 1}};
    const struct {
        uint32_t method;
        const float (*expected)[3][3];
    } cases[] = {{0, &method0}, {1, &method1}, {2, &method2}};
    for (const auto& c : cases) {
        NiTextureTransform t({tx, ty}, rotate, {sx, sy}, {cx, cy}, c.method);
        ExpectMatrix(t.GetMatrix(), *c.expected, ("method " + std::to_string(c.method)).c_str());
    }

    // Setters mark the matrix dirty and it is rebuilt when asked for; an unknown method leaves it.
    NiTextureTransform t({0, 0}, 0, {1, 1}, {0.5f, 0.5f}, NiTextureTransform::METHOD_CENTERED);
    t.SetScale({2, 2});
    EXPECT_TRUE(t.IsMatrixDirty());
    // GetMatrix does the rebuild, which is why the dirty flag is clear on the next line.
    EXPECT_FLOAT_EQ(t.GetMatrix().GetEntry(0, 0), 2.0f);
    EXPECT_FALSE(t.IsMatrixDirty());
    t.SetTransformMethod(7);
    t.SetScale({5, 5});
    // With no formula for method 7 the matrix keeps its 2 from the earlier rebuild although the
    // scale is now 5. The flag is cleared all the same, so later calls do not try again.
    EXPECT_FLOAT_EQ(t.GetMatrix().GetEntry(0, 0), 2.0f) << "method 7 keeps the old matrix";
    EXPECT_FALSE(t.IsMatrixDirty());
}

TEST_F(TexturingPropertyTest, LookupNamesMatchInAnyCase)
{
    unsigned int index = 99;
    EXPECT_TRUE(Tex::GetMapIndexFromName(NiSharedString("PaRaLLaX"), index));
    EXPECT_EQ(index, 7u);
    // The shader maps have a name and an index, 9, but no slot of their own in a new property's
    // nine maps, which end at 8.
    EXPECT_TRUE(Tex::GetMapIndexFromName(Tex::GetMapName(Tex::SHADER_NAME_INDEX), index));
    EXPECT_EQ(index, 9u);
    EXPECT_TRUE(Tex::GetMapIndexFromName(NiSharedString("decal"), index));
    EXPECT_EQ(index, 8u);
    EXPECT_TRUE(Tex::GetMapIndexFromName(NiSharedString("Base"), index));
    EXPECT_EQ(index, 0u);
    // Reset to a value no lookup returns, so the check after the two failed lookups shows that
    // neither wrote to it.
    index = 99;
    EXPECT_FALSE(Tex::GetMapIndexFromName(NiSharedString("Specular"), index));
    EXPECT_FALSE(Tex::GetMapIndexFromName(NiSharedString(), index));
    EXPECT_EQ(index, 99u);
}

TEST_F(TexturingPropertyTest, ShaderMapsGrowOnlyForRealMaps)
{
    NiPointer<Tex> property = new Tex();
    // Succeeds although nothing is stored: the array comes into being with no entries.
    EXPECT_TRUE(property->SetShaderMap(3, nullptr));
    ASSERT_NE(property->GetShaderMaps(), nullptr) << "the array is created";
    EXPECT_EQ(property->GetShaderMapCount(), 0u) << "a null map beyond the size changes nothing";

    NiPointer<TestTexture> texture = new TestTexture("s");
    EXPECT_TRUE(property->SetShaderMap(3, new Tex::ShaderMap(texture, 1, 42)));
    // Storing at index 3 grows the array to four entries, and the ones before it are null fillers,
    // as the check of entry 0 below shows.
    EXPECT_EQ(property->GetShaderMapCount(), 4u);
    EXPECT_EQ(property->GetShaderMap(3)->m_uiID, 42u);
    EXPECT_TRUE(property->SetShaderMap(3, new Tex::ShaderMap(texture, 1, 43)));  // replaces and deletes
    EXPECT_EQ(property->GetShaderMap(3)->m_uiID, 43u);
    EXPECT_EQ(property->GetShaderMap(0), nullptr);
    // This index is refused even for a null map, which elsewhere is accepted.
    EXPECT_FALSE(property->SetShaderMap(0xFFFF, nullptr));
}

TEST_F(TexturingPropertyTest, EqualityComparesMapsTransformsAndShaderArrays)
{
    NiPointer<TestTexture> texture = new TestTexture("a");
    // Each call builds a separate map and transform with equal contents but shares the texture, so
    // equality cannot come from comparing the map or transform pointers.
    const auto make = [&]() {
        NiPointer<Tex> p = new Tex();
        p->SetMap(Tex::BASE_INDEX, new Tex::Map(texture, 0, Tex::CLAMP_S_CLAMP_T, Tex::FILTER_NEAREST,
                                                new NiTextureTransform({0, 0}, 1, {1, 1}, {0, 0}, 0)));
        return p;
    };
    NiPointer<Tex> a = make();
    NiPointer<Tex> b = make();
    EXPECT_TRUE(a->IsEqualTo(b));

    b->SetShaderMap(0, nullptr);  // an empty array
    EXPECT_FALSE(a->IsEqualTo(b)) << "an empty shader-map array and none differ";
    EXPECT_FALSE(b->IsEqualTo(a));

    NiPointer<Tex> c = make();
    // The method is the one difference, buried in the transform of the base map, so the comparison
    // has to reach down that far.
    c->GetBaseMap()->GetTextureTransform()->SetTransformMethod(1);
    EXPECT_FALSE(a->IsEqualTo(c));

    NiPointer<Tex> d = make();
    // One side has a texture and the other has none. It is tried in both directions because the
    // null may be on either side of the comparison.
    d->GetBaseMap()->SetTexture(nullptr);
    EXPECT_FALSE(a->IsEqualTo(d));
    EXPECT_FALSE(d->IsEqualTo(a));

    NiPointer<Tex> e = make();
    // A map with default settings still fills a slot, so it must not compare equal to an empty
    // one.
    e->SetMap(Tex::DARK_INDEX, new Tex::Map());
    EXPECT_FALSE(a->IsEqualTo(e));
}

TEST_F(TexturingPropertyTest, SaveAndReloadKeepMapsAndRecountDecals)
{
    NiPointer<TestTexture> base = new TestTexture("base");
    NiPointer<TestTexture> decal = new TestTexture("decal");
    NiPointer<Tex> property = new Tex();
    property->SetApplyMode(Tex::APPLY_DECAL);
    property->SetMap(Tex::BASE_INDEX, new Tex::Map(base, 1, Tex::CLAMP_S_WRAP_T, Tex::FILTER_TRILERP,
                                                   new NiTextureTransform({1, 2}, 0.5f, {3, 4}, {5, 6}, 1)));
    auto* bump = new Tex::BumpMap();
    bump->m_fLumaOffset = 9;
    property->SetMap(Tex::BUMP_INDEX, bump);
    auto* parallax = new Tex::ParallaxMap();
    parallax->m_fParallaxOffset = 0.25f;
    property->SetMap(Tex::PARALLAX_INDEX, parallax);
    // The second decal slot is filled while the first stays empty, and the array grows from nine
    // to ten. After the reload the decal must still be in the second slot, with a decal count of
    // 1.
    property->SetMap(Tex::DECAL_BASE + 1, new Tex::Map(decal, 0));
    // Uses the texture of the base map again, so the reload can show that both maps still point to
    // one object.
    property->SetShaderMap(1, new Tex::ShaderMap(base, 2, 77));
    EXPECT_EQ(property->GetDecalMapCount(), 1u);
    EXPECT_EQ(property->GetMapCount(), 10u);

    NiObjectPtr copy = property->StreamCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqualTo(property));
    auto* loaded = static_cast<Tex*>(copy.Get());
    EXPECT_EQ(loaded->GetFlags(), property->GetFlags());
    EXPECT_EQ(TextureName(loaded->GetDecalMap(1)), "decal");
    EXPECT_EQ(TextureName(loaded->GetShaderMap(1)), "base");
    EXPECT_EQ(loaded->GetShaderMap(1)->GetTexture(), loaded->GetBaseMap()->GetTexture()) << "one texture, one block";

    // Maps of the wrong kind for their slot are written in the slot's own form, so the file reloads.
    NiPointer<Tex> odd = new Tex();
    // A plain map has no bump values, but the loader always reads six floats in this slot, so the
    // writer has to supply them. The reloaded luma scale of 1 is the default.
    odd->SetMap(Tex::BUMP_INDEX, new Tex::Map(base, 0));
    odd->SetMap(Tex::PARALLAX_INDEX, new Tex::Map(base, 1));
    // The opposite case: the gloss slot has no room for bump values, so they are left out and the
    // map comes back as a plain one.
    odd->SetMap(Tex::GLOSS_INDEX, new Tex::BumpMap());
    NiObjectPtr oddCopy = odd->StreamCopy();
    ASSERT_NE(oddCopy, nullptr);
    auto* oddLoaded = static_cast<Tex*>(oddCopy.Get());
    ASSERT_NE(oddLoaded->GetBumpMap(), nullptr);
    EXPECT_EQ(oddLoaded->GetBumpMap()->m_fLumaScale, 1.0f);
    ASSERT_NE(oddLoaded->GetParallaxMap(), nullptr);
    EXPECT_EQ(oddLoaded->GetParallaxMap()->GetTextureIndex(), 1u);
    EXPECT_EQ(oddLoaded->GetMap(Tex::GLOSS_INDEX)->GetKind(), Tex::Map::KIND_MAP);
}

TEST_F(TexturingPropertyTest, CloneCopiesMapsAndSharesTextures)
{
    NiPointer<TestTexture> texture = new TestTexture("t");
    NiPointer<Tex> property = new Tex();
    property->SetMap(Tex::BASE_INDEX, new Tex::Map(texture, 0, Tex::WRAP_S_CLAMP_T, Tex::FILTER_NEAREST,
                                                   new NiTextureTransform({1, 1}, 0, {2, 2}, {0, 0}, 2)));
    auto* bump = new Tex::BumpMap();
    bump->m_fBumpMat01 = 4;
    property->SetMap(Tex::BUMP_INDEX, bump);
    property->SetShaderMap(0, new Tex::ShaderMap(texture, 0, 5));

    NiCloneContext context;
    NiPointer<NiObject> copy = property->CloneWith(context);
    auto* clone = NiTypeCastTo<Tex>(copy);
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEqualTo(property));
    // Maps and their transforms are copied, so changing the clone leaves the original alone.
    // Textures are shared.
    EXPECT_NE(clone->GetBaseMap(), property->GetBaseMap());
    EXPECT_EQ(clone->GetBaseMap()->GetTexture(), texture.Get());
    EXPECT_NE(clone->GetBaseMap()->GetTextureTransform(), property->GetBaseMap()->GetTextureTransform());
    ASSERT_NE(clone->GetBumpMap(), nullptr);
    // The bump map has to be cloned as its own type; copied as a plain map it would lose these
    // values.
    EXPECT_EQ(clone->GetBumpMap()->m_fBumpMat01, 4.0f);
    ASSERT_NE(clone->GetShaderMap(0), nullptr);
    EXPECT_EQ(clone->GetShaderMap(0)->m_uiID, 5u);
}

TEST_F(TexturingPropertyTest, FirstMapHelpersCreateTheBaseMap)
{
    NiPointer<TestTexture> texture = new TestTexture("t");
    NiPointer<Tex> property = new Tex();
    // There is no base map yet, so the call creates one. Filter 2 together with the default clamp
    // mode 3 packs to 0x3200.
    property->SetFirstMapMode(Tex::FILTER_TRILERP);
    ASSERT_NE(property->GetBaseMap(), nullptr);
    EXPECT_EQ(property->GetBaseMap()->GetFlags(), 0x3200);
    // The base map now exists, and this call sets the texture on it.
    property->SetFirstMapTexture(texture);
    EXPECT_EQ(property->GetBaseMap()->GetTexture(), texture.Get());
    EXPECT_FALSE(property->GetMultiTexture()) << "the base slot alone is not multi-texture";

    property->SetMap(Tex::DARK_INDEX, new Tex::Map());
    // A map in any slot after the base sets the flag, even one without a texture. Clearing the
    // slot again takes the flag back, so it follows the slots in both directions.
    EXPECT_TRUE(property->GetMultiTexture());
    property->SetMap(Tex::DARK_INDEX, nullptr);
    EXPECT_FALSE(property->GetMultiTexture());
}

TEST_F(TexturingPropertyTest, DebugListingNamesFilledSlotsAndShaderMaps)
{
    NiPointer<TestTexture> texture = new TestTexture("t");
    NiPointer<Tex> property = new Tex();
    auto* bump = new Tex::BumpMap();
    bump->m_fLumaScale = 1.5f;
    property->SetMap(Tex::BUMP_INDEX, bump);
    property->SetMap(Tex::DECAL_BASE + 2, new Tex::Map(texture, 4, Tex::CLAMP_S_CLAMP_T, Tex::FILTER_NEAREST));
    property->SetShaderMap(1, new Tex::ShaderMap(texture, 0, 9));

    const std::vector<std::string> lines = OwnDebugLines(property);
    // Fatal, since the checks below index into the list and would read past its end if it were
    // shorter.
    ASSERT_GE(lines.size(), 21u);
    // The number at the end is the slot. The decal title further down shows 10 for decal 2,
    // because the decal slots start at 8.
    EXPECT_EQ(lines[0], "MultiTexture Bump Map = 5");
    EXPECT_EQ(lines[1], "m_fLumaScale = 1.5");
    EXPECT_EQ(lines[6], "m_fBumpMat11 = 0.5");
    // The rest of this line varies, so only its beginning is compared: rfind from position 0 gives
    // 0 exactly when the line starts with the text.
    EXPECT_EQ(lines[7].rfind("m_spTexture  = ", 0), 0u);
    EXPECT_EQ(lines[8], "Clamp Mode  = WRAP_S_WRAP_T");
    EXPECT_EQ(lines[9], "Filter Mode = FILTER_BILERP");
    EXPECT_EQ(lines[10], "Texture Coord Index  = 0");
    EXPECT_EQ(lines[11], "MultiTexture Decal Map 2 = 10");
    EXPECT_EQ(lines[13], "Clamp Mode  = CLAMP_S_CLAMP_T");
    EXPECT_EQ(lines[14], "Filter Mode = FILTER_NEAREST");
    EXPECT_EQ(lines[15], "Texture Coord Index  = 4");
    EXPECT_EQ(lines[16], "Shader Map = 1");
    EXPECT_EQ(lines[17], "m_uiID = 9");
    // The bump map takes 11 lines: a title, six bump values and four map lines. The decal takes 5,
    // and the shader map 6 with its id, which makes 22.
    EXPECT_EQ(lines.size(), 22u);
}
