// Shader attribute records: typed values and their sizes, type switches that free what the old type
// owned, type-checked getters and range setters, array ranges, copying.
#include "support/engine/EngineMemory.h"

#include "engine/main/render/NiShaderAttributeInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

using test::LiveEngineBlocks;

namespace {

using Info = NiShaderAttributeInfo;
using InfoPtr = NiShaderAttributeInfoPtr;

// All sixteen values differ, so a byte comparison after a round trip exposes swapped, missing or
// shifted elements.
constexpr float kMatrix4[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr float kPoint4[4] = {1, 2, 3, 4};

// A record of each value type, made by its setter.
struct TypedRecord {
    uint32_t type;
    std::function<void(Info&)> set;
};

// The setters run later, when a test calls set on a fresh record. Values are picked so that none
// equals the sentinel 77 used by EveryGetter and EveryRange; otherwise a getter that wrote its
// output while refusing could go unnoticed.
std::vector<TypedRecord> OneOfEachType()
{
    return {
        {Info::ATTRIB_TYPE_BOOL, [](Info& info) { info.SetBool(true); }},
        {Info::ATTRIB_TYPE_STRING, [](Info& info) { info.SetString("text"); }},
        {Info::ATTRIB_TYPE_UNSIGNEDINT, [](Info& info) { info.SetUnsignedInt(5); }},
        {Info::ATTRIB_TYPE_FLOAT, [](Info& info) { info.SetFloat(0.5f); }},
        {Info::ATTRIB_TYPE_POINT2, [](Info& info) { info.SetPoint2(NiPoint2(1, 2)); }},
        {Info::ATTRIB_TYPE_POINT3, [](Info& info) { info.SetPoint3(NiPoint3(1, 2, 3)); }},
        {Info::ATTRIB_TYPE_POINT4, [](Info& info) { info.SetPoint4(kPoint4); }},
        {Info::ATTRIB_TYPE_MATRIX3, [](Info& info) { info.SetMatrix3(NiMat3(1, 2, 3, 4, 5, 6, 7, 8, 9)); }},
        {Info::ATTRIB_TYPE_MATRIX4, [](Info& info) { info.SetMatrix4(kMatrix4); }},
        {Info::ATTRIB_TYPE_COLOR, [](Info& info) { info.SetColor(NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f)); }},
        {Info::ATTRIB_TYPE_TEXTURE, [](Info& info) { info.SetTexture(3, "Base.dds"); }},
        {Info::ATTRIB_TYPE_ARRAY,
         [](Info& info) {
             // This array is gone once the lambda returns, yet the getters read the record
             // afterwards, so the record must keep its own copy of the 3 x 4 bytes.
             const uint32_t values[3] = {7, 8, 9};
             info.SetArray(values, Info::ATTRIB_TYPE_UNSIGNEDINT, 4, 3);
         }},
    };
}

// Every getter, answering whether it accepted the record; a sentinel output must stay untouched
// when it refuses.
struct Getter {
    uint32_t type;
    // Each lambda tests the getter's answer first. When the getter accepts, the negated answer is
    // false, && stops there, and the output is not compared at all.
    std::function<bool(const Info&)> getKeepsSentinel;  // true: answered false, output unchanged
};

// Pairs each getter with the one record type it should answer for. The outputs are local to each
// lambda, so one call cannot disturb the sentinel of the next.
std::vector<Getter> EveryGetter()
{
    return {
        {Info::ATTRIB_TYPE_BOOL,
         [](const Info& info) {
             // A bool has no spare value to act as sentinel. Starting from true catches a getter
             // that clears its output to false while refusing.
             bool value = true;
             return !info.GetBool(value) && value;
         }},
        {Info::ATTRIB_TYPE_STRING,
         [](const Info& info) {
             const char* value = "sentinel";
             // The strcmp runs after a refusal only. That order matters because GetString can
             // succeed and hand back a null pointer, as it does for an empty text.
             return !info.GetString(value) && std::strcmp(value, "sentinel") == 0;
         }},
        {Info::ATTRIB_TYPE_UNSIGNEDINT,
         [](const Info& info) {
             uint32_t value = 77;
             return !info.GetUnsignedInt(value) && value == 77;
         }},
        {Info::ATTRIB_TYPE_FLOAT,
         [](const Info& info) {
             float value = 77;
             return !info.GetFloat(value) && value == 77;
         }},
        {Info::ATTRIB_TYPE_POINT2,
         [](const Info& info) {
             NiPoint2 value(77, 77);
             return !info.GetPoint2(value) && value.x == 77 && value.y == 77;
         }},
        {Info::ATTRIB_TYPE_POINT3,
         [](const Info& info) {
             NiPoint3 value(77, 77, 77);
             return !info.GetPoint3(value) && value == NiPoint3(77, 77, 77);
         }},
        {Info::ATTRIB_TYPE_POINT4,
         [](const Info& info) {
             float value[4] = {77, 77, 77, 77};
             return !info.GetPoint4(value) && value[3] == 77;
         }},
        {Info::ATTRIB_TYPE_MATRIX3,
         [](const Info& info) {
             NiMat3 value(77, 77, 77, 77, 77, 77, 77, 77, 77);
             return !info.GetMatrix3(value) && value.GetEntry(2, 2) == 77;
         }},
        {Info::ATTRIB_TYPE_MATRIX4,
         [](const Info& info) {
             float value[16];
             // The array is declared without an initialiser, so it has to be filled before
             // value[15] can serve as a sentinel.
             std::fill(std::begin(value), std::end(value), 77.0f);
             return !info.GetMatrix4(value) && value[15] == 77;
         }},
        {Info::ATTRIB_TYPE_COLOR,
         [](const Info& info) {
             NiColorRGBA value(77, 77, 77, 77);
             return !info.GetColor(value) && value.a == 77;
         }},
        {Info::ATTRIB_TYPE_TEXTURE,
         [](const Info& info) {
             uint32_t slot = 77;
             const char* name = "sentinel";
             return !info.GetTexture(slot, name) && slot == 77 && std::strcmp(name, "sentinel") == 0;
         }},
        {Info::ATTRIB_TYPE_ARRAY,
         [](const Info& info) {
             uint32_t type = 77, size = 77, count = 77;
             uint32_t data[3] = {77, 77, 77};
             // A record of another type must be refused by both calls. GetArray is offered 12
             // bytes, exactly what the 3 x 4 byte array of OneOfEachType needs, so the destination
             // is not too small for that array. On an array record GetArrayInfo succeeds and
             // GetArray is not reached.
             return !info.GetArrayInfo(type, size, count) && type == 77 && size == 77 && count == 77 &&
                    !info.GetArray(data, sizeof(data)) && data[0] == 77;
         }},
    };
}

// Every range setter and getter, answering whether it accepted the record; outputs as above.
struct RangeAccess {
    // Holds a list because one range can serve several types: the unsigned range also works on
    // strings. The list must not be empty, since the failure messages print its first element as
    // the name of the range.
    std::vector<uint32_t> acceptedTypes;
    // Changes the record when it is accepted, so call it before getKeepsSentinel and give each
    // range a record of its own.
    std::function<bool(Info&)> setAccepted;
    std::function<bool(const Info&)> getKeepsSentinel;
};

// Types that appear in no acceptedTypes list (bool, both matrices, texture) are expected to refuse
// all of these ranges. The array entry passes 4 and 3 because a range must match the element size
// and count of the array stored by OneOfEachType.
std::vector<RangeAccess> EveryRange()
{
    return {
        {{Info::ATTRIB_TYPE_UNSIGNEDINT, Info::ATTRIB_TYPE_STRING},
         [](Info& info) { return info.SetUnsignedIntRange(1, 9); },
         [](const Info& info) {
             uint32_t low = 77, high = 77;
             return !info.GetUnsignedIntRange(low, high) && low == 77 && high == 77;
         }},
        {{Info::ATTRIB_TYPE_FLOAT},
         [](Info& info) { return info.SetFloatRange(0, 1); },
         [](const Info& info) {
             float low = 77, high = 77;
             return !info.GetFloatRange(low, high) && low == 77 && high == 77;
         }},
        {{Info::ATTRIB_TYPE_POINT2},
         [](Info& info) { return info.SetPoint2Range(NiPoint2(0, 0), NiPoint2(1, 1)); },
         [](const Info& info) {
             NiPoint2 low(77, 77), high(77, 77);
             return !info.GetPoint2Range(low, high) && low.x == 77 && high.y == 77;
         }},
        {{Info::ATTRIB_TYPE_POINT3},
         [](Info& info) { return info.SetPoint3Range(NiPoint3(0, 0, 0), NiPoint3(1, 1, 1)); },
         [](const Info& info) {
             NiPoint3 low(77, 77, 77), high(77, 77, 77);
             return !info.GetPoint3Range(low, high) && low.z == 77 && high.z == 77;
         }},
        {{Info::ATTRIB_TYPE_POINT4},
         [](Info& info) { return info.SetPoint4Range(kPoint4, kPoint4); },
         [](const Info& info) {
             float low[4] = {77, 77, 77, 77}, high[4] = {77, 77, 77, 77};
             return !info.GetPoint4Range(low, high) && low[0] == 77 && high[3] == 77;
         }},
        {{Info::ATTRIB_TYPE_COLOR},
         [](Info& info) { return info.SetColorRange(NiColor(0, 0, 0), NiColor(1, 1, 1)); },
         [](const Info& info) {
             // Alpha is the component to watch: bounds given as three-component colours read back
             // with alpha 1, so a 77 that survives shows nothing was written.
             NiColorRGBA low(77, 77, 77, 77), high(77, 77, 77, 77);
             return !info.GetColorRange(low, high) && low.a == 77 && high.a == 77;
         }},
        {{Info::ATTRIB_TYPE_ARRAY},
         [](Info& info) { return info.SetArrayRange(4, 3, nullptr, nullptr); },
         [](const Info& info) {
             // The address of the record is a handy non-null sentinel. Null would not do, because
             // an array without ranges legitimately answers with null bounds.
             const void* low = &info;
             const void* high = &info;
             return !info.GetArrayRange(low, high) && low == &info && high == &info;
         }},
    };
}

bool Contains(const std::vector<uint32_t>& types, uint32_t type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

TEST(NiShaderAttributeInfo, ValueSizesFollowTheTypeTable)
{
    // The index is the type number, so type 5 must report 8 bytes and type 8 must report 36.
    // Reordering the type values means reordering this list.
    const uint32_t expected[] = {0, 1, 0, 4, 4, 8, 12, 16, 36, 64, 16, 0, 0, 0, 0};
    for (uint32_t type = 0; type < std::size(expected); ++type) {
        EXPECT_EQ(Info::GetValueSize(type), expected[type]) << "type " << type;
    }
    // 15 is the first number past the list above and 0xFFFFFFFF the largest possible one. Both
    // must give 0, which checks the upper bound of the lookup at its edge and at its extreme.
    EXPECT_EQ(Info::GetValueSize(15), 0u);
    EXPECT_EQ(Info::GetValueSize(0xFFFFFFFF), 0u);
}

// Runs 12 records against 12 getters, and for each record exactly one getter may answer. This
// keeps types apart even when their values have the same shape, such as a four-float point and an
// RGBA colour.
TEST(NiShaderAttributeInfo, EachSetterSwitchesToItsTypeAndOnlyItsGetterAnswers)
{
    const std::vector<Getter> getters = EveryGetter();
    for (const TypedRecord& record : OneOfEachType()) {
        // A new record starts undefined, so the type seen after set must come from the setter. The
        // getters take the record as const, which lets one record serve all of them.
        InfoPtr info = new Info();
        EXPECT_EQ(info->GetAttributeType(), Info::ATTRIB_TYPE_UNDEFINED);
        record.set(*info);
        EXPECT_EQ(info->GetAttributeType(), record.type);
        for (const Getter& getter : getters) {
            if (getter.type != record.type) {
                EXPECT_TRUE(getter.getKeepsSentinel(*info))
                    << "the getter of type " << getter.type << " on a record of type " << record.type;
            } else {
                EXPECT_FALSE(getter.getKeepsSentinel(*info)) << "the getter of its own type, " << record.type;
            }
        }
    }
}

// Tries 7 ranges on 12 record types. Of the 84 pairs 8 are accepted: each range on its own type,
// plus the unsigned range on a string.
TEST(NiShaderAttributeInfo, RangeSettersAcceptOnlyTheirTypesAndLeaveOutputsAlone)
{
    for (const TypedRecord& record : OneOfEachType()) {
        for (const RangeAccess& range : EveryRange()) {
            // Built anew for every range, so a range stored in one round cannot influence the
            // next.
            InfoPtr info = new Info();
            record.set(*info);
            const bool accepted = Contains(range.acceptedTypes, record.type);
            EXPECT_EQ(range.setAccepted(*info), accepted) << "range of type " << range.acceptedTypes[0]
                                                          << " set on a record of type " << record.type;
            // Reads after the attempt to set. A refused setter must leave the record refusing the
            // matching getter too, while an accepted one makes the getter answer and the sentinel
            // check false.
            EXPECT_EQ(range.getKeepsSentinel(*info), !accepted) << "range of type " << range.acceptedTypes[0]
                                                                << " read from a record of type " << record.type;
        }
    }
}

// One record passes through colour, matrix, texture and unsigned values in turn, so each setter
// also has to cope with whatever the previous type left behind.
TEST(NiShaderAttributeInfo, ValuesComeBackAsStored)
{
    InfoPtr info = new Info();
    info->SetColor(NiColor(0.1f, 0.2f, 0.3f));
    NiColorRGBA color;
    ASSERT_TRUE(info->GetColor(color));
    EXPECT_EQ(color, NiColorRGBA(0.1f, 0.2f, 0.3f, 1.0f)) << "a three-component colour is opaque";
    EXPECT_TRUE(info->SetColorRange(NiColor(0, 0, 0), NiColor(0.5f, 0.5f, 0.5f)));
    NiColorRGBA low, high;
    ASSERT_TRUE(info->GetColorRange(low, high));
    // Three-component bounds follow the same rule as the value: even the all-zero lower bound
    // comes back with alpha 1.
    EXPECT_EQ(low, NiColorRGBA(0, 0, 0, 1.0f));
    EXPECT_EQ(high, NiColorRGBA(0.5f, 0.5f, 0.5f, 1.0f));

    info->SetMatrix3(NiMat3(1, 2, 3, 4, 5, 6, 7, 8, 9));
    NiMat3 matrix;
    ASSERT_TRUE(info->GetMatrix3(matrix));
    // Entries are addressed as row, column over values given row by row: (0, 1) is 2 and (2, 0) is
    // 7. A transposed matrix would give 4 and 3 here.
    EXPECT_EQ(matrix.GetEntry(0, 1), 2.0f);
    EXPECT_EQ(matrix.GetEntry(2, 0), 7.0f);

    info->SetMatrix4(kMatrix4);
    float matrix4[16] = {};
    ASSERT_TRUE(info->GetMatrix4(matrix4));
    EXPECT_EQ(std::memcmp(matrix4, kMatrix4, sizeof(matrix4)), 0);

    info->SetTexture(2, "Detail.dds");
    uint32_t slot = 0;
    const char* name = nullptr;
    ASSERT_TRUE(info->GetTexture(slot, name));
    EXPECT_EQ(slot, 2u);
    EXPECT_STREQ(name, "Detail.dds");
    info->SetTexture(4, "");
    // The record is still a texture, so the getter answers true and the missing name shows as a
    // null pointer. Callers must check the name even after success.
    ASSERT_TRUE(info->GetTexture(slot, name));
    EXPECT_EQ(name, nullptr) << "an empty texture name frees the name";

    info->SetUnsignedInt(3);
    EXPECT_TRUE(info->SetUnsignedIntRange(1, 8));
    info->SetRanged(true);
    info->SetHidden(true);
    // Compares the whole flags word, so a stray extra bit would fail as well. Clearing the ranged
    // bit below must leave the hidden bit alone.
    EXPECT_EQ(info->GetFlags(), Info::FLAG_RANGED | Info::FLAG_HIDDEN);
    info->SetRanged(false);
    EXPECT_EQ(info->GetFlags(), Info::FLAG_HIDDEN);
}

TEST(NiShaderAttributeInfo, StringsAreCopiedAndFreedWithTheirType)
{
    // Two baselines are taken: this one before the record exists, and the next with a record that
    // holds no string. The first proves the record itself is released, the second isolates the
    // string's own block.
    const uint64_t before = LiveEngineBlocks();
    InfoPtr info = new Info();
    const uint64_t empty = LiveEngineBlocks();
    info->SetString("Ocean");
    EXPECT_EQ(LiveEngineBlocks(), empty + 1);
    const char* text = nullptr;
    ASSERT_TRUE(info->GetString(text));
    EXPECT_STREQ(text, "Ocean");

    info->SetString("Sea");  // fits the buffer it has
    // The text is fetched again after every set, because the pointer refers to storage owned by
    // the record, which a later set may overwrite or free.
    ASSERT_TRUE(info->GetString(text));
    EXPECT_STREQ(text, "Sea");
    EXPECT_EQ(LiveEngineBlocks(), empty + 1);

    info->SetString("");
    ASSERT_TRUE(info->GetString(text));
    EXPECT_EQ(text, nullptr) << "an empty text leaves no string";
    EXPECT_EQ(LiveEngineBlocks(), empty);

    // Stores a string and a range together, so that the switch to float has both to deal with. The
    // count must fall back to that of an empty record.
    info->SetString("Ocean");
    EXPECT_TRUE(info->SetUnsignedIntRange(1, 5)) << "strings take the unsigned range";
    info->SetFloat(2.0f);
    EXPECT_EQ(LiveEngineBlocks(), empty) << "switching to a float frees the string";
    float value = 0;
    ASSERT_TRUE(info->GetFloat(value));
    EXPECT_EQ(value, 2.0f);
    // Dropping the last reference destroys the record, and this must happen before the final count
    // is taken.
    info = nullptr;
    EXPECT_EQ(LiveEngineBlocks(), before);
}

TEST(NiShaderAttributeInfo, ArraysAndTheirRangesShareOneLayout)
{
    const uint64_t before = LiveEngineBlocks();
    InfoPtr info = new Info();
    const float values[4] = {1, 2, 3, 4};
    // Two elements of 8 bytes hold the four floats, 16 bytes in total.
    ASSERT_TRUE(info->SetArray(values, Info::ATTRIB_TYPE_POINT2, 8, 2));
    uint32_t type = 0, size = 0, count = 0;
    ASSERT_TRUE(info->GetArrayInfo(type, size, count));
    EXPECT_EQ(type, uint32_t{Info::ATTRIB_TYPE_POINT2});
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(count, 2u);
    float read[4] = {};
    // 15 is one byte short of the 8 x 2 = 16 bytes needed, the closest size that must be refused.
    EXPECT_FALSE(info->GetArray(read, 15)) << "a destination smaller than the array";
    ASSERT_TRUE(info->GetArray(read, sizeof(read)));
    EXPECT_EQ(std::memcmp(read, values, sizeof(values)), 0);

    const float low[4] = {0, 0, 0, 0};
    const float high[4] = {10, 20, 30, 40};
    // Bounds are stored per element, so they need the exact shape of the array. Accepting a count
    // of 3 would mean reading 24 bytes from bounds that hold 16.
    EXPECT_FALSE(info->SetArrayRange(8, 3, low, high)) << "the count must match";
    EXPECT_FALSE(info->SetArrayRange(4, 2, low, high)) << "the element size must match";
    ASSERT_TRUE(info->SetArrayRange(8, 2, low, high));
    const void* storedLow = nullptr;
    const void* storedHigh = nullptr;
    ASSERT_TRUE(info->GetArrayRange(storedLow, storedHigh));
    ASSERT_NE(storedHigh, nullptr);
    EXPECT_EQ(std::memcmp(storedHigh, high, sizeof(high)), 0) << "element size x count bytes";
    // Counted while both bounds are stored, so replacing them must leave the number of blocks
    // unchanged.
    const uint64_t withRanges = LiveEngineBlocks();
    ASSERT_TRUE(info->SetArrayRange(8, 2, high, low));
    EXPECT_EQ(LiveEngineBlocks(), withRanges) << "the old ranges are freed before new ones are stored";
    ASSERT_TRUE(info->SetArrayRange(8, 2, high, nullptr));
    ASSERT_TRUE(info->GetArrayRange(storedLow, storedHigh));
    EXPECT_EQ(storedLow, nullptr) << "one missing bound clears both";
    EXPECT_EQ(storedHigh, nullptr);

    // Puts valid ranges back, because the previous step cleared them and the next one has to show
    // that SetArray drops them. The shape changes from 2 x 8 to 3 x 4 bytes.
    ASSERT_TRUE(info->SetArrayRange(8, 2, low, high));
    const uint32_t more[3] = {5, 6, 7};
    ASSERT_TRUE(info->SetArray(more, Info::ATTRIB_TYPE_UNSIGNEDINT, 4, 3));
    ASSERT_TRUE(info->GetArrayRange(storedLow, storedHigh));
    EXPECT_EQ(storedLow, nullptr) << "ranges of the old shape do not describe the new elements";

    // Leaves the array type first, so the array made next cannot inherit old elements.
    info->SetBool(false);
    ASSERT_TRUE(info->SetArray(nullptr, Info::ATTRIB_TYPE_FLOAT, 4, 2));
    // The buffer still holds 1, 2, 3, 4 from the earlier read, so a zero in read[0] must have been
    // written by this call. The array is 8 bytes, and a larger destination is accepted.
    ASSERT_TRUE(info->GetArray(read, sizeof(read)));
    EXPECT_EQ(read[0], 0.0f) << "no data gives zeros";
    info = nullptr;
    EXPECT_EQ(LiveEngineBlocks(), before);
}

// Copies a ranged colour over records that own other storage, then checks both the copied state
// and, through the block count, that the old storage went away.
TEST(NiShaderAttributeInfo, CopyFromTakesEverythingAndReleasesWhatTheRecordHeld)
{
    const uint64_t before = LiveEngineBlocks();
    InfoPtr source = new Info();
    source->SetName("Tint");
    source->SetDescription("colour of the water");
    source->SetColor(NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    source->SetColorRange(NiColorRGBA(0, 0, 0, 0), NiColorRGBA(1, 1, 1, 1));
    source->SetRanged(true);

    InfoPtr holdingString = new Info();
    holdingString->SetString("old text");
    // Switches the record from string to texture, so what it holds when CopyFrom runs is the
    // texture name.
    holdingString->SetTexture(1, "Old.dds");
    InfoPtr holdingArray = new Info();
    const float values[3] = {1, 2, 3};
    holdingArray->SetArray(values, Info::ATTRIB_TYPE_FLOAT, 4, 3);
    holdingArray->SetArrayRange(4, 3, values, values);

    // Plain pointers suffice here, as the smart pointers above keep both records alive throughout
    // the loop.
    for (Info* target : {holdingString.Get(), holdingArray.Get()}) {
        EXPECT_EQ(&target->CopyFrom(*source), target);
        EXPECT_STREQ(target->GetName(), "Tint");
        EXPECT_STREQ(target->GetDescription(), "colour of the water");
        EXPECT_EQ(target->GetFlags(), Info::FLAG_RANGED);
        NiColorRGBA color, low, high;
        ASSERT_TRUE(target->GetColor(color));
        EXPECT_EQ(color, NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
        ASSERT_TRUE(target->GetColorRange(low, high));
        EXPECT_EQ(high, NiColorRGBA(1, 1, 1, 1));
    }

    // Copies of owned values are copies, not shared storage.
    InfoPtr text = new Info();
    text->SetString("source");
    // A string carries its unsigned range separately from its text, and the copy must bring both.
    text->SetUnsignedIntRange(2, 6);
    InfoPtr copy = new Info();
    copy->CopyFrom(*text);
    const char* copied = nullptr;
    ASSERT_TRUE(copy->GetString(copied));
    EXPECT_STREQ(copied, "source");
    const char* original = nullptr;
    text->GetString(original);
    // Compares addresses, not text. With shared storage, freeing one record would leave the other
    // with a dangling pointer.
    EXPECT_NE(copied, original);
    uint32_t low = 0, high = 0;
    ASSERT_TRUE(copy->GetUnsignedIntRange(low, high));
    EXPECT_EQ(low, 2u);
    EXPECT_EQ(high, 6u);
    // If CopyFrom released the old string before reading the source, a self-copy would lose its
    // own text, hence the second read below.
    EXPECT_EQ(&copy->CopyFrom(*copy), copy.Get()) << "copying a record onto itself changes nothing";
    ASSERT_TRUE(copy->GetString(copied));
    EXPECT_STREQ(copied, "source");

    // Every record must be released by hand before the count, since the smart pointers would
    // otherwise let go only at the end of the scope, after the check.
    source = nullptr;
    holdingString = nullptr;
    holdingArray = nullptr;
    text = nullptr;
    copy = nullptr;
    EXPECT_EQ(LiveEngineBlocks(), before) << "no string, array, range or name left behind";
}

// The target starts as a texture with a name, so the copy has to change type and also duplicate
// the bounds, which are stored apart from the elements.
TEST(NiShaderAttributeInfo, ArrayCopiesBringTheirRanges)
{
    InfoPtr source = new Info();
    const float values[2] = {1, 2};
    const float low[2] = {0, 0};
    const float high[2] = {5, 6};
    source->SetArray(values, Info::ATTRIB_TYPE_FLOAT, 4, 2);
    source->SetArrayRange(4, 2, low, high);
    InfoPtr copy = new Info();
    copy->SetTexture(0, "Held.dds");
    copy->CopyFrom(*source);
    uint32_t type = 0, size = 0, count = 0;
    ASSERT_TRUE(copy->GetArrayInfo(type, size, count));
    EXPECT_EQ(count, 2u);
    const void* copiedLow = nullptr;
    const void* copiedHigh = nullptr;
    ASSERT_TRUE(copy->GetArrayRange(copiedLow, copiedHigh));
    ASSERT_NE(copiedHigh, nullptr);
    EXPECT_EQ(static_cast<const float*>(copiedHigh)[1], 6.0f);
    const void* sourceLow = nullptr;
    const void* sourceHigh = nullptr;
    source->GetArrayRange(sourceLow, sourceHigh);
    // Distinct addresses show that the copy has its own bounds and does not depend on the source
    // staying alive.
    EXPECT_NE(copiedHigh, sourceHigh);
}
