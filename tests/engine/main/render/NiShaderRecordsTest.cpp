// The shader and material support records: descriptions and their version ranges, library
// descriptions, global-constant buffers, the constant-map base, the mapping and index tables, the
// standard material descriptor's bit fields and the material-graph link.
#include "engine/main/scene/NiAmbientLight.h"
#include "engine/main/scene/NiDirectionalLight.h"
#include "engine/main/render/NiMaterialLink.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/render/NiShaderConstantMap.h"
#include "engine/main/render/NiShaderDescription.h"
#include "engine/main/render/NiShaderGlobalConstant.h"
#include "engine/main/render/NiShaderIndexTables.h"
#include "engine/main/render/NiShaderLibraryDescription.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/scene/NiSpotLight.h"
#include "engine/main/render/NiStandardMaterialDescriptor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// One row per version range, holding pointers to the member functions that add to it and read its
// bounds. The test body below is written once and run against each row, so a further range needs
// only a further row.
struct VersionRange {
    const char* name;
    void (NiShaderDescription::*add)(uint32_t);
    uint32_t (NiShaderDescription::*min)() const;
    uint32_t (NiShaderDescription::*max)() const;
};

const VersionRange kRanges[] = {
    {"vertex", &NiShaderDescription::AddVertexShaderVersion, &NiShaderDescription::GetMinVertexShaderVersion,
     &NiShaderDescription::GetMaxVertexShaderVersion},
    {"geometry", &NiShaderDescription::AddGeometryShaderVersion, &NiShaderDescription::GetMinGeometryShaderVersion,
     &NiShaderDescription::GetMaxGeometryShaderVersion},
    {"pixel", &NiShaderDescription::AddPixelShaderVersion, &NiShaderDescription::GetMinPixelShaderVersion,
     &NiShaderDescription::GetMaxPixelShaderVersion},
    {"user", &NiShaderDescription::AddUserVersion, &NiShaderDescription::GetMinUserVersion,
     &NiShaderDescription::GetMaxUserVersion},
};

} // namespace

TEST(NiShaderDescription, VersionRangesStartEmptyAndWidenOneRangeAtATime)
{
    for (const VersionRange& range : kRanges) {
        SCOPED_TRACE(range.name);
        NiShaderDescriptionPtr description = new NiShaderDescription();
        // An empty range is stored inverted, with the highest value as minimum and 0 as maximum. A
        // plain comparison against either bound then accepts the first version added, with no
        // separate flag for "nothing added yet".
        EXPECT_EQ((description->*range.min)(), 0xFFFFFFFFu);
        EXPECT_EQ((description->*range.max)(), 0u);

        (description->*range.add)(0x0200);
        EXPECT_EQ((description->*range.min)(), 0x0200u) << "the first version sets both bounds";
        EXPECT_EQ((description->*range.max)(), 0x0200u);
        (description->*range.add)(0x0300);
        EXPECT_EQ((description->*range.min)(), 0x0200u);
        EXPECT_EQ((description->*range.max)(), 0x0300u);
        (description->*range.add)(0x0100);
        EXPECT_EQ((description->*range.min)(), 0x0100u) << "a lower version lowers only the minimum";
        EXPECT_EQ((description->*range.max)(), 0x0300u);
        (description->*range.add)(0xFFFE0300);
        // Read as a signed 32-bit number, 0xFFFE0300 is negative. A signed comparison would leave
        // the maximum at 0x0300 and pull the minimum down instead.
        EXPECT_EQ((description->*range.max)(), 0xFFFE0300u) << "versions compare unsigned";

        // The description is new for each row, so the other three ranges must still hold their
        // empty bounds. An accessor wired to a neighbouring field would show up here.
        for (const VersionRange& other : kRanges) {
            if (&other != &range) {
                EXPECT_EQ((description->*other.min)(), 0xFFFFFFFFu) << other.name << " range untouched";
                EXPECT_EQ((description->*other.max)(), 0u) << other.name << " range untouched";
            }
        }
    }
}

TEST(NiShaderDescription, PlatformBitsOneThreeAndFiveHaveAccessorsOfTheirOwn)
{
    NiShaderDescriptionPtr description = new NiShaderDescription();
    description->SetPlatformDX9(true);
    // The flags build up one bit at a time: 0x02 is bit 1, adding bit 3 (0x08) gives 0x0A, and
    // adding bit 5 (0x20) gives 0x2A. Each setter must keep the bits set before it.
    EXPECT_EQ(description->GetPlatformFlags(), 0x02u);
    description->SetPlatformXenon(true);
    EXPECT_EQ(description->GetPlatformFlags(), 0x0Au);
    description->SetPlatformD3D10(true);
    EXPECT_EQ(description->GetPlatformFlags(), 0x2Au);
    EXPECT_TRUE(description->GetPlatformDX9());
    EXPECT_TRUE(description->GetPlatformXenon());
    EXPECT_TRUE(description->GetPlatformD3D10());

    // Bit 4 is set through the general call: 0x2A | 0x10 is 0x3A. Clearing bit 3 then takes away
    // 0x08 and leaves 0x32.
    description->AddPlatformFlags(0x10);
    description->SetPlatformXenon(false);
    EXPECT_EQ(description->GetPlatformFlags(), 0x32u);
    EXPECT_FALSE(description->GetPlatformXenon());
    // One mask can clear several bits at once. 0x22 covers bits 1 and 5, so 0x32 drops to 0x10 and
    // both named accessors must then answer false.
    description->RemovePlatformFlags(0x22);
    EXPECT_EQ(description->GetPlatformFlags(), 0x10u);
    EXPECT_FALSE(description->GetPlatformDX9());
    EXPECT_FALSE(description->GetPlatformD3D10());
}

TEST(NiShaderDescription, StartsWithTheDefaultTextureSetAndNoSoftwareProcessing)
{
    NiShaderDescriptionPtr description = new NiShaderDescription();
    EXPECT_EQ(description->GetBinormalTangentUVSource(), 0xFFFF);
    EXPECT_EQ(description->GetSoftwareVPFallback(), 0);
    EXPECT_EQ(description->GetSoftwareVPRequired(), 0);
    EXPECT_EQ(description->GetBonesPerPartition(), 0u);
    EXPECT_EQ(description->GetPlatformFlags(), 0u);
}

TEST(NiShaderDescriptionBase, SetNameKeepsACopyOfNonEmptyTextsOnly)
{
    NiShaderDescriptionPtr description = new NiShaderDescription();
    EXPECT_EQ(description->GetName(), nullptr);
    EXPECT_EQ(description->GetDescription(), nullptr);

    char text[] = "abc";
    description->SetName(text);
    ASSERT_NE(description->GetName(), nullptr);
    // This compares addresses, not text. Overwriting the caller's buffer on the next line then
    // confirms that the stored name does not follow later changes to it.
    EXPECT_NE(description->GetName(), text) << "a separate copy";
    text[0] = 'x';
    EXPECT_STREQ(description->GetName(), "abc");

    // The argument here is the object's own buffer. A setter that released the old text before
    // copying the new one would read freed memory, so the copy has to come first or the call has
    // to be recognised.
    description->SetName(description->GetName());
    EXPECT_STREQ(description->GetName(), "abc") << "setting the held text again keeps it";

    // The name holds "abc" at this point, so an empty text clears an existing name instead of
    // being ignored. Readers have to expect null from GetName, not an empty string.
    description->SetName("");
    EXPECT_EQ(description->GetName(), nullptr) << "an empty text leaves the name null";
    description->SetDescription("free text");
    EXPECT_STREQ(description->GetDescription(), "free text");
    // Null clears the description in the same way as an empty text clears the name.
    description->SetDescription(nullptr);
    EXPECT_EQ(description->GetDescription(), nullptr);
}

TEST(NiShaderLibraryDescription, HoldsEachAddedDescriptionOncePerSlot)
{
    // Declared outside the inner block so that it outlives the library description and its
    // reference count can still be read after the library has gone.
    NiShaderDescriptionPtr shared = new NiShaderDescription();
    {
        NiShaderLibraryDescriptionPtr library = new NiShaderLibraryDescription();
        // A null description is refused and takes no slot, so the count stays at 0.
        EXPECT_FALSE(library->AddShaderDescription(nullptr));
        EXPECT_EQ(library->GetShaderDescriptionCount(), 0u);

        // A raw pointer is used on purpose: it adds no reference, so the count of 1 below belongs
        // to the library alone. The pointer must not be used after the inner block, where the
        // library releases that reference.
        auto* fresh = new NiShaderDescription();
        EXPECT_TRUE(library->AddShaderDescription(fresh));
        EXPECT_EQ(fresh->GetRefCount(), 1u) << "a description made for the call keeps only the array's reference";

        EXPECT_TRUE(library->AddShaderDescription(shared));
        EXPECT_TRUE(library->AddShaderDescription(shared));
        EXPECT_EQ(library->GetShaderDescriptionCount(), 3u) << "the same description twice takes two slots";
        EXPECT_EQ(library->GetShaderDescription(1), shared.Get());
        EXPECT_EQ(library->GetShaderDescription(2), shared.Get());
        // Three slots are filled, 0 to 2, so index 3 is the first one past the end and yields
        // null.
        EXPECT_EQ(library->GetShaderDescription(3), nullptr);
        // One reference comes from the local smart pointer and one from each of the two slots.
        // Duplicates are therefore counted separately and have to be released separately.
        EXPECT_EQ(shared->GetRefCount(), 3u);
    }
    EXPECT_EQ(shared->GetRefCount(), 1u) << "the library description released both slots";
}

TEST(NiShaderGlobalConstant, TheBufferOnlyGrows)
{
    std::vector<uint8_t> first(64);
    // Each byte holds its own index, so any byte that survives a later, shorter write can be
    // recognised by its position.
    for (size_t i = 0; i < first.size(); ++i) {
        first[i] = static_cast<uint8_t>(i);
    }
    NiShaderGlobalConstantPtr constant = new NiShaderGlobalConstant("g_Test", 7, 64, first.data());
    EXPECT_EQ(constant->GetDataSize(), 64u);
    EXPECT_EQ(std::memcmp(constant->GetData(), first.data(), 64), 0);

    const std::vector<uint8_t> small(16, 0xAB);
    // Writing 16 bytes into a 64-byte buffer replaces bytes 0 to 15 only. GetDataSize reports the
    // size of the buffer, not the length of the latest value, so a reader of all 64 bytes sees new
    // data followed by old.
    constant->SetData(16, small.data());
    EXPECT_EQ(constant->GetDataSize(), 64u) << "a smaller value keeps the size";
    auto* bytes = static_cast<const uint8_t*>(constant->GetData());
    EXPECT_EQ(bytes[0], 0xAB);
    EXPECT_EQ(bytes[15], 0xAB);
    EXPECT_EQ(bytes[16], 16) << "bytes past the smaller value keep the old value";
    EXPECT_EQ(bytes[63], 63);

    const std::vector<uint8_t> large(128, 0x5A);
    // 128 bytes exceed the 64 held, so the buffer has to grow. The contents are checked through a
    // new GetData call, not through the bytes pointer taken before the growth.
    constant->SetData(128, large.data());
    EXPECT_EQ(constant->GetDataSize(), 128u);
    EXPECT_EQ(std::memcmp(constant->GetData(), large.data(), 128), 0);

    // With size 0 there is nothing to copy, so a null source is accepted. Callers still get a
    // non-null pointer, but it has no readable bytes behind it.
    NiShaderGlobalConstantPtr empty = new NiShaderGlobalConstant("g_Empty", 4, 0, nullptr);
    EXPECT_EQ(empty->GetDataSize(), 0u);
    EXPECT_NE(empty->GetData(), nullptr) << "size 0 still gets a buffer";
    EXPECT_EQ(empty->GetName(), NiSharedString("g_Empty"));
}

// The base class answers each insert call with the same result code, whatever the key, flags or
// data. A map that accepts entries has to override the calls it supports.
TEST(NiShaderConstantMap, TheBaseSupportsNoEntryOfAnyKind)
{
    NiShaderConstantMapPtr map = new NiShaderConstantMap(1);
    EXPECT_EQ(map->GetProgramType(), 1u);
    const float value = 1.0f;
    const uint32_t kNotSupported = NiShaderConstantMap::RESULT_NOT_SUPPORTED;
    EXPECT_EQ(map->InsertEntry("k", 0x10000007, 0, 0, 1, "v", 4, 4, &value, true), kNotSupported);
    EXPECT_EQ(map->InsertPredefinedEntry("k", 5, 0, "v"), kNotSupported);
    EXPECT_EQ(map->InsertAttributeEntry("k", 0x30000007, 0, 0, 1, "v", 4, 4, &value, true), kNotSupported);
    EXPECT_EQ(map->InsertConstantEntry("k", 0x10000007, 0, 0, 1, "v", 4, 4, &value, true), kNotSupported);
    EXPECT_EQ(map->InsertGlobalEntry("k", 0x40000007, 0, 0, 1, "v", 4, 4, &value, true), kNotSupported);
    EXPECT_EQ(map->InsertOperatorEntry("k", 0x50000007, 0, 0, 1, "v"), kNotSupported);
    EXPECT_EQ(map->InsertObjectEntry("k", 0x60000207, 6, 0, "v"), kNotSupported);
    // Pins the numeric value as well as the name, so renumbering the result codes makes this test
    // fail.
    EXPECT_EQ(kNotSupported, 48u);
    // The kind is read from the flags word alone. 0x60000207 is also the word passed to
    // InsertObjectEntry above.
    EXPECT_EQ(NiShaderConstantMap::GetKind(0x60000207), NiShaderConstantMap::KIND_OBJECT);
}

TEST(NiShaderMappingTable, PredefinedAttributeTypesFollowTheIdentifierRanges)
{
    struct Case {
        uint32_t id;
        uint32_t rows;
        uint32_t type;
    };
    // Most rows sit on either side of a point where the answer changes, such as 36 and 37, 68 and
    // 69, 87 and 88, or 103 and 104. For identifiers like 1, 5, 37 and 88 the row count decides: 3
    // rows give type 8 and 4 rows give 9. Identifier 24 with 0 rows gives 9, so the test there is
    // "exactly 3", not "fewer than 4". Identifiers 0, 118 and 0xFFFFFFFF give 0.
    const Case cases[] = {
        {0, 3, 0},   {0, 4, 0},   {1, 3, 8},   {1, 4, 9},   {5, 3, 8},   {5, 4, 9},   {24, 3, 8},  {24, 0, 9},
        {25, 3, 9},  {32, 3, 9},  {33, 4, 8},  {34, 3, 9},  {35, 4, 8},  {36, 3, 9},  {37, 3, 8},  {37, 4, 9},
        {68, 3, 8},  {68, 4, 9},  {69, 3, 7},  {87, 3, 7},  {88, 3, 8},  {88, 4, 9},  {95, 3, 8},  {96, 3, 9},
        {99, 3, 9},  {100, 3, 7}, {103, 3, 7}, {104, 3, 5}, {105, 3, 4}, {106, 3, 5}, {115, 3, 5}, {116, 3, 6},
        {117, 3, 4}, {117, 4, 4}, {118, 3, 0}, {0xFFFFFFFF, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NiShaderMappingTable::GetPredefinedAttributeType(c.id, c.rows), c.type)
            << "id " << c.id << " rows " << c.rows;
    }
}

TEST(NiShaderMappingTable, ObjectMappingsAreValidOnlyForTheirObjectTypes)
{
    struct Case {
        uint32_t id;
        uint32_t objectType;
        bool valid;
    };
    // Validity depends on the pair, not on either number alone. Mapping 1 takes object types 1 and
    // 7 but not 0 or 8, mappings 12 and 16 take 8, and mappings 13 and 24 take 11 but not 12.
    // Mapping 30 lies past the last entry and is refused.
    const Case cases[] = {
        {26, 3, false}, {8, 11, true},  {16, 4, false}, {1, 8, false},  {30, 1, false}, {0, 1, false},
        {1, 1, true},   {1, 7, true},   {1, 0, false},  {9, 1, true},   {12, 8, true},  {13, 11, true},
        {13, 12, false}, {16, 8, true}, {24, 11, true}, {24, 12, false}, {10, 8, false}, {25, 7, true},
        {29, 1, true},  {29, 8, false}, {26, 8, false}, {15, 7, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NiShaderMappingTable::IsObjectMappingValid(c.id, c.objectType), c.valid)
            << "mapping " << c.id << " object type " << c.objectType;
    }
}

TEST(NiShaderMappingTable, ObjectMappingInfoGivesSizeAndTypeOfEveryMapping)
{
    // Fills the table that GetObjectMappingInfo reads, so it has to run before the first lookup.
    NiShaderMappingTable::InitObjectMappingInfo();
    struct Case {
        uint32_t id;
        uint32_t values;
        uint32_t registers;
        uint32_t type;
    };
    // A register holds four values. A 16-value mapping therefore takes 4 registers and a 12-value
    // one takes 3, while a single value still occupies a whole register, as mappings 1 and 22
    // show.
    const Case cases[] = {
        {0, 4, 1, 0},  {1, 1, 1, 4},   {7, 4, 1, 7},   {8, 4, 1, 7},  {12, 16, 4, 9}, {13, 16, 4, 9},
        {16, 12, 3, 13}, {17, 12, 3, 13}, {22, 1, 1, 4}, {23, 16, 4, 9}, {25, 16, 4, 9}, {26, 4, 1, 0},
        {27, 4, 1, 5}, {28, 4, 1, 4},  {29, 4, 1, 5},
    };
    for (const Case& c : cases) {
        const NiShaderMappingTable::ObjectMappingInfo* info = NiShaderMappingTable::GetObjectMappingInfo(c.id);
        // Stops the test at a missing entry, since the lines below dereference the pointer.
        ASSERT_NE(info, nullptr) << c.id;
        EXPECT_EQ(info->m_uiValueCount, c.values) << c.id;
        EXPECT_EQ(info->m_uiRegisterCount, c.registers) << c.id;
        EXPECT_EQ(info->m_uiAttributeType, c.type) << c.id;
    }
    // The table above names only some identifiers. This loop applies the size rule to the rest as
    // well, so an entry that claims more values than its registers can hold is caught wherever it
    // is.
    for (uint32_t id = 0; id < NiShaderMappingTable::OBJECT_MAPPING_COUNT; ++id) {
        const auto* info = NiShaderMappingTable::GetObjectMappingInfo(id);
        EXPECT_LE(info->m_uiValueCount, 4 * info->m_uiRegisterCount) << "mapping " << id << " fits its registers";
    }
    EXPECT_EQ(NiShaderMappingTable::GetObjectMappingInfo(30), nullptr) << "only identifiers 0-29 have entries";
}

TEST(NiShaderIndexTables, ConvertFlagsWordsAndAnswerZeroBeyondTheTables)
{
    // Fills the attribute and the object tables together; the conversions below look their answers
    // up in them.
    NiShaderIndexTables::Create();
    EXPECT_TRUE(NiShaderIndexTables::AreAttributeTablesFilled());
    EXPECT_TRUE(NiShaderIndexTables::AreObjectTablesFilled());
    struct Case {
        uint32_t flags;
        uint32_t attributeType;
        uint32_t objectType;
    };
    // The low byte selects the attribute type and the next byte the object type, so 0x60000209
    // gives 9 and 2, and the top bits play no part. Each byte is limited on its own: 14 is the
    // last value that converts and 15 gives 0. In 0x00000F04 the attribute type 4 is kept although
    // the object byte is out of range.
    const Case cases[] = {
        {0x00000000, 0, 0}, {0x60000209, 9, 2}, {0x0000000E, 14, 0}, {0x00000E0D, 13, 14},
        {0x0000000F, 0, 0}, {0x00000F04, 4, 0}, {0x0000FFFF, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NiShaderIndexTables::AttributeTypeFromFlags(c.flags), c.attributeType) << std::hex << c.flags;
        EXPECT_EQ(NiShaderIndexTables::ObjectTypeFromFlags(c.flags), c.objectType) << std::hex << c.flags;
    }
    EXPECT_EQ(NiShaderIndexTables::FlagsFromAttributeType(9), 9);
    // The reverse lookup has the same limit. Since type 0 also stands for a flags word of 0, a
    // result of 0 does not tell a caller whether the input was out of range.
    EXPECT_EQ(NiShaderIndexTables::FlagsFromAttributeType(15), 0);
    // The object type goes back to the second byte: 11 * 256 is 0x0B00, which can be combined with
    // an attribute type in the low byte without overlap.
    EXPECT_EQ(NiShaderIndexTables::FlagsFromObjectType(11), 11 * 256);
    EXPECT_EQ(NiShaderIndexTables::FlagsFromObjectType(200), 0);
}

namespace {

using Descriptor = NiStandardMaterialDescriptor;

} // namespace

TEST(NiStandardMaterialDescriptor, TextureSlotsHoldTheSetAndTheTransformBit)
{
    struct Case {
        uint32_t slot;
        uint32_t set;
        bool transform;
        uint32_t word;
        uint32_t bits;  // the whole word afterwards, from an empty descriptor
    };
    // Each slot takes four bits: the set in the low three and the transform flag in the fourth.
    // Slots 0 to 5 start at bit 8 of word 2 and slots 6 to 11 at bit 0 of word 3. Slot 5 with set
    // 2 and a transform is 2 | 8 = 0xA at bit 8 + 5 * 4 = 28, which gives 0xA0000000.
    const Case cases[] = {
        {0, 1, false, 2, 0x00000100}, {0, 7, true, 2, 0x00000F00}, {5, 2, true, 2, 0xA0000000},
        {6, 3, false, 3, 0x00000003}, {7, 5, true, 3, 0x000000D0}, {11, 4, true, 3, 0x00C00000},
        {7, 13, false, 3, 0x00000050},  // sets above 7 keep their low three bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        Descriptor descriptor;
        descriptor.SetTextureUsage(c.slot, c.set, c.transform);
        EXPECT_EQ(descriptor.GetWord(c.word), c.bits);
        for (uint32_t other = 0; other < 4; ++other) {
            if (other != c.word) {
                EXPECT_EQ(descriptor.GetWord(other), 0u);
            }
        }
        // Both outputs start with values that differ from the expected ones, so a getter that
        // writes nothing cannot pass by chance.
        uint32_t set = 99;
        bool transform = !c.transform;
        descriptor.GetTextureUsage(c.slot, set, transform);
        // The set is masked as it was on storing: 13 is 1101 in binary, and its low three bits
        // leave 5. The lost bit must not spill into the transform flag.
        EXPECT_EQ(set, c.set & 7);
        EXPECT_EQ(transform, c.transform);
    }

    Descriptor descriptor;
    // Slots run from 0 to 11, so 12 is the first one out of range. Setter and getter both return
    // without a sign of failure, and a caller has to check the slot itself.
    descriptor.SetTextureUsage(12, 5, true);
    for (uint32_t word = 0; word < 4; ++word) {
        EXPECT_EQ(descriptor.GetWord(word), 0u) << "slot 12 is ignored";
    }
    uint32_t set = 99;
    bool transform = true;
    descriptor.GetTextureUsage(12, set, transform);
    EXPECT_EQ(set, 99u) << "outputs untouched for slot 12";
    EXPECT_TRUE(transform);

    // Slot 6 first holds 1 | 8 = 9 and slot 7 holds 2, so word 3 is 0x29. Rewriting slot 6 with 0
    // must clear its old four bits, not just add new ones, which leaves 0x20.
    descriptor.SetTextureUsage(6, 1, true);
    descriptor.SetTextureUsage(7, 2, false);
    descriptor.SetTextureUsage(6, 0, false);
    EXPECT_EQ(descriptor.GetWord(3), 0x00000020u) << "rewriting a slot leaves its neighbour alone";
}

TEST(NiStandardMaterialDescriptor, TextureCountAddsThePresenceBitsAndTheDecals)
{
    Descriptor descriptor;
    EXPECT_EQ(descriptor.GetTextureCount(), 0u);
    descriptor.SetField(Descriptor::BASEMAPCOUNT, 1);
    descriptor.SetField(Descriptor::NORMALMAPCOUNT, 1);
    descriptor.SetField(Descriptor::DECALMAPCOUNT, 2);
    // The two presence fields add 1 each and the decal field adds its value: 1 + 1 + 2 = 4.
    EXPECT_EQ(descriptor.GetTextureCount(), 4u);

    Descriptor full;
    for (Descriptor::BitField field :
         {Descriptor::PARALLAXMAPCOUNT, Descriptor::BASEMAPCOUNT, Descriptor::NORMALMAPCOUNT, Descriptor::DARKMAPCOUNT,
          Descriptor::DETAILMAPCOUNT, Descriptor::BUMPMAPCOUNT, Descriptor::GLOSSMAPCOUNT, Descriptor::GLOWMAPCOUNT,
          Descriptor::CUSTOMMAP00COUNT, Descriptor::CUSTOMMAP01COUNT, Descriptor::CUSTOMMAP02COUNT,
          Descriptor::CUSTOMMAP03COUNT, Descriptor::CUSTOMMAP04COUNT}) {
        full.SetField(field, 1);
    }
    full.SetField(Descriptor::DECALMAPCOUNT, 3);
    // Thirteen presence fields and three decals make 16. The words below have only 15 bits set,
    // because the decal count of 3 is a two-bit number; counting set bits would give the wrong
    // total.
    EXPECT_EQ(full.GetTextureCount(), 16u);
    EXPECT_EQ(full.GetWord(0), 0xF1F38000u);
    EXPECT_EQ(full.GetWord(1), 0x00000007u);
}

TEST(NiStandardMaterialDescriptor, ProjectionsSetTheClippedAndPerspectiveMasks)
{
    Descriptor descriptor;
    descriptor.SetProjectedLight(1, false, Descriptor::PROJECTION_PERSPECTIVE);
    EXPECT_EQ(descriptor.GetWord(1), 1u << 27);
    // The second call for the same index rewrites both of its bits. Bit 27 marks perspective for
    // light 1 and bit 30 marks clipping, so changing to a clipped parallel projection sets one and
    // clears the other.
    descriptor.SetProjectedLight(1, true, Descriptor::PROJECTION_PARALLEL);
    EXPECT_EQ(descriptor.GetWord(1), 1u << 30) << "bit 30 set, bit 27 cleared";
    descriptor.SetProjectedLight(2, true, Descriptor::PROJECTION_PERSPECTIVE);
    // The masks hold one bit per light index. Lights 1 and 2 are clipped, giving 2 | 4 = 6, while
    // only light 2 is perspective, giving 4.
    EXPECT_EQ(descriptor.GetField(Descriptor::PROJLIGHTMAPCLIPPED), 0x6u);
    EXPECT_EQ(descriptor.GetField(Descriptor::PROJLIGHTMAPTYPES), 0x4u);

    descriptor.SetProjectedShadow(0, true, Descriptor::PROJECTION_PERSPECTIVE);
    EXPECT_EQ(descriptor.GetWord(2), (1u << 5) | (1u << 2));
    descriptor.SetProjectedShadow(0, false, Descriptor::PROJECTION_PARALLEL);
    EXPECT_EQ(descriptor.GetWord(2), 0u);
    // The masks cover indices 0 to 2. With one bit per index, index 3 would reach bits 5 and 8,
    // which belong to the neighbouring mask and to texture slot 0, so it has to be refused.
    descriptor.SetProjectedShadow(3, true, Descriptor::PROJECTION_PERSPECTIVE);
    EXPECT_EQ(descriptor.GetWord(2), 0u) << "an index past the masks changes nothing";
}

TEST(NiStandardMaterialDescriptor, AddLightCountsEachLightByItsKind)
{
    NiPointer<NiLight> spot = new NiSpotLight();
    NiPointer<NiLight> point = new NiPointLight();
    NiPointer<NiLight> directional = new NiDirectionalLight();
    NiPointer<NiLight> ambient = new NiAmbientLight();

    Descriptor descriptor;
    EXPECT_TRUE(descriptor.AddLight(spot, 0));
    EXPECT_EQ(descriptor.GetField(Descriptor::SPOTLIGHTCOUNT), 1u);
    EXPECT_EQ(descriptor.GetField(Descriptor::POINTLIGHTCOUNT), 0u) << "a spot light is not counted as a point light";
    EXPECT_TRUE(descriptor.AddLight(point, 1));
    // The same light object is added a second time under another index and counted again. The
    // descriptor counts calls by kind and does not look for duplicates.
    EXPECT_TRUE(descriptor.AddLight(point, 2));
    EXPECT_TRUE(descriptor.AddLight(directional, 3));
    EXPECT_EQ(descriptor.GetField(Descriptor::POINTLIGHTCOUNT), 2u);
    EXPECT_EQ(descriptor.GetField(Descriptor::DIRLIGHTCOUNT), 1u);

    // Kept to show that the three refused calls below leave the word as it was.
    const uint32_t before = descriptor.GetWord(1);
    EXPECT_FALSE(descriptor.AddLight(ambient, 4)) << "no count for ambient lights";
    // Only four lights have been counted so far, so it is the index 8 that is refused, not the
    // number of lights.
    EXPECT_FALSE(descriptor.AddLight(spot, 8)) << "only eight lights";
    EXPECT_FALSE(descriptor.AddLight(nullptr, 0));
    EXPECT_EQ(descriptor.GetWord(1), before);
    EXPECT_EQ(descriptor.GetIdentifier(), NiSharedString("NiStandardMaterialDescriptor"));
}

TEST(NiMaterialLink, HoldsBothResourcesAndNodesUntilItGoes)
{
    NiMaterialResourcePtr output = new NiMaterialResource();
    NiMaterialResourcePtr input = new NiMaterialResource();
    NiMaterialNodePtr producer = new NiMaterialNode();
    NiMaterialNodePtr consumer = new NiMaterialNode();
    producer->AddOutputResource(output);
    consumer->AddInputResource(input);
    {
        NiMaterialLinkPtr link = new NiMaterialLink(output, producer, input, consumer);
        EXPECT_EQ(link->GetSourceResource(), output.Get());
        EXPECT_EQ(link->GetTargetResource(), input.Get());
        EXPECT_EQ(link->GetSourceNode(), producer.Get());
        EXPECT_EQ(link->GetTargetNode(), consumer.Get());
        EXPECT_TRUE(link->GetVariableName().IsNull());
        // The three references are the local pointer, the producer's output list and the link. The
        // consumer has two, the local pointer and the link, because adding a resource to a node
        // does not make the resource hold the node.
        EXPECT_EQ(output->GetRefCount(), 3u);
        EXPECT_EQ(consumer->GetRefCount(), 2u);
        link->SetVariableName("Normal_0");
        EXPECT_EQ(link->GetVariableName(), NiSharedString("Normal_0"));
    }
    // Only the link's own references are gone. The resources keep the one from their node's list,
    // while the nodes are back to the local pointer alone.
    EXPECT_EQ(output->GetRefCount(), 2u);
    EXPECT_EQ(input->GetRefCount(), 2u);
    EXPECT_EQ(producer->GetRefCount(), 1u);
    EXPECT_EQ(consumer->GetRefCount(), 1u);

    // A link may be made with nothing at either end; the constructor and the destructor both have
    // to cope with null.
    NiMaterialLinkPtr loose = new NiMaterialLink(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(loose->GetSourceResource(), nullptr);
}
