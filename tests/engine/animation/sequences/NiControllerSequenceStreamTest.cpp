// Controller sequences in NIF files: the newest layout byte for byte, the middle layouts with their
// version gates, target IDs from a string palette, the conversion of the oldest files into
// interpolator entries; entries built from controllers, their growth, and cloning with and without
// an owner.
#include "InterpTestSupport.h"

#include "engine/animation/controllers/NiAlphaController.h"
#include "engine/animation/sequences/NiControllerManager.h"
#include "engine/animation/sequences/NiControllerSequence.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/animation/controllers/NiTransformController.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::NifBytes;
using test::NifFileSpec;

namespace {

using Sequence = NiControllerSequence;

// Links are block indices, so 0 is a real block and "no object" has to be -1.
constexpr int32_t NONE_LINK = -1;
// Used as a palette offset for a target text that is absent. Offset 0 can't serve for that,
// because it is where the first text of the palette starts.
constexpr uint32_t NO_TEXT = 0xFFFFFFFF;

// "Walk": entry 0 plays a float interpolator on "Bip01"'s transform controller, entry 1 is empty;
// text keys "start" and "end"; accumulation root "Bip01"; extra word 7.
NiPointer<Sequence> Walk()
{
    // WalkFile() spells out the same clip by hand, so a value changed here has to change there
    // too, or the byte comparison fails.
    NiPointer<Sequence> sequence(new Sequence());
    sequence->SetName(NiSharedString("Walk"));
    // The entries have to exist before GetEntryAt and GetTargetIDAt can fill them. Entry 1 is
    // deliberately left as allocated, which gives the file one slot made up of none links and null
    // texts.
    sequence->AllocateEntries(2, 1);
    sequence->GetEntryAt(0).m_spInterpolator = new NiFloatInterpolator(2.5f);
    sequence->GetTargetIDAt(0).m_kAVObjectName = "Bip01";
    sequence->GetTargetIDAt(0).m_kCtlrType = "NiTransformController";
    sequence->SetWeight(0.75f);
    auto* keys = new NiTextKeyExtraData();
    keys->SetKeys({NiTextKey(0.0f, NiSharedString("start")), NiTextKey(1.5f, NiSharedString("end"))});
    sequence->SetTextKeys(keys);
    sequence->SetCycleType(Sequence::CLAMP);
    sequence->SetFrequency(1.25f);
    sequence->SetKeyTimes(0.0f, 1.5f);
    sequence->SetAccumRootName(NiSharedString("Bip01"));
    sequence->SetExtraWord(7);
    return sequence;
}

// The file the writer makes of Walk(): the sequence, its interpolator, its text keys.
NifFileSpec WalkFile()
{
    // Texts are stored as indices into the string table and links as block numbers. Both orders
    // count, since the result is compared with the writer's output byte for byte: "Walk" stands
    // last in the table, so the sequence name is index 4.
    NifFileSpec spec;
    spec.types = {"NiControllerSequence", "NiFloatInterpolator", "NiTextKeyExtraData"};
    spec.strings = {"Bip01", "NiTransformController", "start", "end", "Walk"};
    NifBytes sequence = spec.NewBlock();
    sequence.U32(4).U32(2).U32(1);                           // name, entry count, grow-by
    // Seven words per entry: interpolator link 1, controller link none, then the five target
    // texts. Here text 0 is "Bip01" and text 1 is "NiTransformController", with -1 for the three
    // absent ones.
    sequence.I32(1).I32(NONE_LINK).U32(0).I32(-1).U32(1).I32(-1).I32(-1);  // entry 0 and its target ID
    sequence.I32(NONE_LINK).I32(NONE_LINK).I32(-1).I32(-1).I32(-1).I32(-1).I32(-1);
    // Weight 0.75, the link to the text keys in block 2, cycle type 2 (clamp), frequency 1.25, and
    // key times 0 to 1.5.
    sequence.F32(0.75f).I32(2).U32(2).F32(1.25f).F32(0.0f).F32(1.5f);  // weight .. end key time
    sequence.I32(NONE_LINK).U32(0).U32(7);                   // owner, accumulation root, extra word
    spec.AddBlock(0, sequence);
    spec.AddBlock(1, spec.NewBlock().F32(2.5f).I32(NONE_LINK));
    // No name, two keys, then a time and a string index for each: 0.0 with text 2 ("start") and
    // 1.5 with text 3 ("end").
    spec.AddBlock(2, spec.NewBlock().I32(-1).U32(2).F32(0.0f).U32(2).F32(1.5f).U32(3));
    spec.tops = {0};
    return spec;
}

// A failed load is reported with the stream's own error text and gives null, so callers assert on
// the result before using it. They also keep the stream in scope for as long as they use the
// returned raw pointer.
Sequence* LoadSequence(NifStream& stream, const std::vector<uint8_t>& bytes)
{
    if (!test::LoadNif(stream, bytes)) {
        ADD_FAILURE() << stream.GetLastErrorText();
        return nullptr;
    }
    return NiTypeCastTo<Sequence>(stream.GetTopObjectAt(0));
}

// The texts come in the order object name, property type, controller type, controller ID,
// interpolator ID. A null pointer expects a null text. Pass at most five: the loop runs over the
// given list and indexes a five-element array.
void ExpectTargetID(const Sequence& sequence, uint32_t index, std::initializer_list<const char*> texts)
{
    const Sequence::TargetID& id = sequence.GetTargetIDAt(index);
    const NiSharedString* actual[] = {&id.m_kAVObjectName, &id.m_kPropertyType, &id.m_kCtlrType, &id.m_kCtlrID,
                                      &id.m_kInterpolatorID};
    size_t k = 0;
    for (const char* text : texts) {
        EXPECT_EQ(*actual[k], NiSharedString(text)) << "entry " << index << " text " << k;
        ++k;
    }
}

// A sequence block of a middle layout (10.1.0.104 to 20.1.0.0) with one entry naming block 1 (a
// float interpolator) and "Bip01" / "NiAlphaController"; palette files name block 2 as the palette.
// `lastOffset` is the palette offset of the interpolator ID (none by default).
std::vector<uint8_t> MiddleLayoutFile(uint32_t version, uint32_t lastOffset = NO_TEXT)
{
    NifFileSpec spec;
    spec.version = version;
    const bool palette = version >= NifPackVersion(10, 1, 0, 113);
    spec.types = {"NiControllerSequence", "NiFloatInterpolator", "NiStringPalette"};
    NifBytes block = spec.NewBlock();
    if (version <= NifPackVersion(10, 1, 0, 113)) {
        block.U32(0);  // load-group id
    }
    block.Text("Run").U32(1).U32(0);
    block.I32(1).I32(NONE_LINK);
    if (version < NifPackVersion(10, 1, 0, 111)) {
        block.I32(NONE_LINK).U16(0x1234);
    }
    if (palette) {
        // Palette link 2, then five offsets. Offset 0 is "Bip01"; its five letters and terminator
        // take 6 bytes, so "NiAlphaController" starts at 6.
        block.I32(2).U32(0).U32(NO_TEXT).U32(6).U32(NO_TEXT).U32(lastOffset);
    } else {
        block.Text("Bip01").Text("").Text("NiAlphaController").Text("").Text("");
    }
    block.F32(0.5f).I32(NONE_LINK).U32(0).F32(2.0f);
    // The value 99 differs from both key times that follow, so a reader that takes this float for
    // the begin key time fails the checks for 1.0 and 4.0.
    if (version < NifPackVersion(10, 3, 0, 1)) {
        block.F32(99.0f);
    }
    block.F32(1.0f).F32(4.0f);
    if (version < NifPackVersion(10, 1, 0, 107)) {
        block.U8(1);
    }
    block.I32(NONE_LINK).Text("Bip01");
    // The palette is linked a second time at the end of the sequence, besides the link inside the
    // entry.
    if (palette) {
        block.I32(2);
    }
    spec.AddBlock(0, block);
    NifBytes interpolator = spec.NewBlock();
    if (version <= NifPackVersion(10, 1, 0, 113)) {
        interpolator.U32(0);
    }
    spec.AddBlock(1, interpolator.F32(3.0f).I32(NONE_LINK));
    if (palette) {
        // The length is given explicitly because the texts contain terminators; built from the
        // literal alone, the string would end after "Bip01". The sum is 6 + 18 = 24 bytes.
        const std::string texts("Bip01\0NiAlphaController\0", 24);
        NifBytes bytes = spec.NewBlock();
        if (version <= NifPackVersion(10, 1, 0, 113)) {
            bytes.U32(0);
        }
        bytes.U32(static_cast<uint32_t>(texts.size()));
        bytes.Bytes(std::vector<uint8_t>(texts.begin(), texts.end()));
        // The byte count is stored both before and after the texts.
        bytes.U32(static_cast<uint32_t>(texts.size()));
        spec.AddBlock(2, bytes);
    }
    spec.tops = {0};
    return test::BuildNif(spec);
}

// A pre-10.1.0.104 sequence over two alpha controllers (blocks 2 and 3), each with old float data
// (block 4, no keys): "A" with flags `firstFlags`, frequency 2 and keys 0.5..3; "B" with 0..2.
std::vector<uint8_t> OldLayoutFile(uint16_t firstFlags)
{
    NifFileSpec spec;
    spec.version = NifPackVersion(10, 1, 0, 0);
    spec.types = {"NiControllerSequence", "NiTextKeyExtraData", "NiAlphaController", "NiFloatData"};
    NifBytes block = spec.NewBlock();
    // After the group id come the name, a second text "A", the link to the text keys in block 1
    // and the number of controllers. Each controller then follows as a target name and a link,
    // with no interpolators anywhere in the file.
    block.U32(0).Text("Idle").Text("A").I32(1).U32(2);
    block.Text("A").I32(2).Text("B").I32(3);
    spec.AddBlock(0, block);
    NifBytes keys = spec.NewBlock();
    keys.U32(0).Text("").U32(1).F32(0.0f).Text("start");
    spec.AddBlock(1, keys);
    struct Old {
        uint16_t flags;
        float frequency, low, high;
    };
    // The flags hold the active bit 0x8, the cycle type in bits 1 and 2, and the backwards bit
    // 0x10. So 0x000C is active with cycle 2, clamp. B stays clamped at frequency 1 whatever A
    // gets, which lets the tests see that A's settings win.
    for (const Old& c : {Old{firstFlags, 2.0f, 0.5f, 3.0f}, Old{0x000C, 1.0f, 0.0f, 2.0f}}) {
        NifBytes controller = spec.NewBlock();
        controller.U32(0).I32(NONE_LINK).U16(c.flags).F32(c.frequency).F32(0.0f).F32(c.low).F32(c.high);
        controller.I32(NONE_LINK).I32(4);  // target, old data
        spec.AddBlock(2, controller);
    }
    // Block 4, shared by both controllers: the group id and a key count of 0.
    spec.AddBlock(3, spec.NewBlock().U32(0).U32(0));
    spec.tops = {0};
    return test::BuildNif(spec);
}

} // namespace

// --- streams ---

TEST(NiControllerSequenceStream, TheNewestLayoutIsWrittenByteForByteAndReadBack)
{
    const std::vector<uint8_t> expected = test::BuildNif(WalkFile());
    NiPointer<Sequence> walk = Walk();
    // Writing is checked against the handmade bytes rather than against a reload, so an error made
    // alike by writer and reader can't cancel itself out.
    EXPECT_EQ(test::SaveNif({walk}), expected);

    NifStream stream;
    Sequence* loaded = LoadSequence(stream, expected);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsEqualTo(walk));
    EXPECT_EQ(loaded->GetInterpolatorAt(1), nullptr) << "the empty slot's none link";
    EXPECT_EQ(loaded->GetExtraWord(), 7u);
    EXPECT_EQ(loaded->GetAccumRootName(), NiSharedString("Bip01"));
    EXPECT_EQ(loaded->GetState(), Sequence::INACTIVE);
    EXPECT_EQ(loaded->GetOwner(), nullptr);
    // Saving the loaded copy catches a field that was lost on reading but that the equality test
    // doesn't compare.
    EXPECT_EQ(test::SaveNif({loaded}), expected) << "saved again unchanged";
}

TEST(NiControllerSequenceStream, MiddleLayoutsReadEveryVersionGate)
{
    for (const uint32_t version : {NifPackVersion(10, 1, 0, 104), NifPackVersion(10, 1, 0, 106),
                                   NifPackVersion(10, 1, 0, 110), NifPackVersion(10, 1, 0, 112),
                                   NifPackVersion(10, 1, 0, 113), NifPackVersion(10, 2, 0, 0),
                                   NifPackVersion(20, 0, 0, 5), NifPackVersion(20, 1, 0, 0)}) {
        SCOPED_TRACE(testing::Message() << std::hex << version);
        NifStream stream;
        Sequence* sequence = LoadSequence(stream, MiddleLayoutFile(version));
        ASSERT_NE(sequence, nullptr);
        EXPECT_EQ(sequence->GetName(), NiSharedString("Run"));
        ASSERT_EQ(sequence->GetEntryCount(), 1u);
        EXPECT_EQ(sequence->GetGrowBy(), 0u);
        const auto* interpolator = NiTypeCastTo<NiFloatInterpolator>(sequence->GetInterpolatorAt(0));
        ASSERT_NE(interpolator, nullptr);
        EXPECT_EQ(interpolator->GetFloatValue(), 3.0f);
        ExpectTargetID(*sequence, 0, {"Bip01", nullptr, "NiAlphaController", nullptr, nullptr});
        EXPECT_EQ(sequence->GetWeight(), 0.5f);
        EXPECT_EQ(sequence->GetFrequency(), 2.0f);
        EXPECT_EQ(sequence->GetBeginKeyTime(), 1.0f);
        EXPECT_EQ(sequence->GetEndKeyTime(), 4.0f);
        EXPECT_EQ(sequence->GetAccumRootName(), NiSharedString("Bip01"));
        EXPECT_EQ(sequence->GetStringPalette(), nullptr) << "released after the texts were taken";
        // The middle layouts carry no such word, so it has to keep its default.
        EXPECT_EQ(sequence->GetExtraWord(), 0u);
    }
}

TEST(NiControllerSequenceStream, ThePaletteLayoutLoadsEqualToTheNewestLayout)
{
    // The clip of MiddleLayoutFile, built in memory and written by the engine in the newest layout.
    NiPointer<Sequence> run(new Sequence());
    run->SetName(NiSharedString("Run"));
    run->AllocateEntries(1, 0);
    run->GetEntryAt(0).m_spInterpolator = new NiFloatInterpolator(3.0f);
    run->GetTargetIDAt(0).m_kAVObjectName = "Bip01";
    run->GetTargetIDAt(0).m_kCtlrType = "NiAlphaController";
    run->SetWeight(0.5f);
    // Matches the cycle type 0 that MiddleLayoutFile writes.
    run->SetCycleType(Sequence::LOOP);
    run->SetFrequency(2.0f);
    run->SetKeyTimes(1.0f, 4.0f);
    run->SetAccumRootName(NiSharedString("Bip01"));
    NifStream newest;
    Sequence* fromNewest = LoadSequence(newest, test::SaveNif({run}));
    NifStream palette;
    Sequence* fromPalette = LoadSequence(palette, MiddleLayoutFile(NifPackVersion(10, 1, 0, 113)));
    ASSERT_NE(fromNewest, nullptr);
    ASSERT_NE(fromPalette, nullptr);
    // Together the two checks tie all three together: the palette file equals the newest file, and
    // the newest file equals the clip built in memory.
    EXPECT_TRUE(fromPalette->IsEqualTo(fromNewest));
    EXPECT_TRUE(fromNewest->IsEqualTo(run));
}

TEST(NiControllerSequenceStream, APaletteOffsetOutsideItsTextsFailsTheLoad)
{
    // The palette holds 24 bytes: "Bip01\0NiAlphaController\0". Offset 23 is the last terminator,
    // an empty text; 24 is the end; anything beyond lies outside.
    for (const uint32_t version : {NifPackVersion(10, 1, 0, 113), NifPackVersion(20, 1, 0, 0)}) {
        NifStream good;
        Sequence* sequence = LoadSequence(good, MiddleLayoutFile(version, 23));
        ASSERT_NE(sequence, nullptr);
        EXPECT_EQ(sequence->GetTargetIDAt(0).m_kInterpolatorID, NiSharedString(""));
        // 24 is the first offset past the texts. 0xFFFFFFFE is one below the "no text" marker, so
        // it has to be refused as an offset and not taken for an absent text.
        for (const uint32_t offset : {24u, 999u, 0xFFFFFFFEu}) {
            NifStream stream;
            // Calls LoadNif directly, because LoadSequence would record the expected refusal as a
            // test failure.
            EXPECT_FALSE(test::LoadNif(stream, MiddleLayoutFile(version, offset))) << offset;
        }
    }
}

TEST(NiControllerSequenceStream, TheOldestLayoutBecomesInterpolatorEntries)
{
    NifStream stream;
    // Controller A: reverse (cycle 1), playing backwards, active.
    Sequence* sequence = LoadSequence(stream, OldLayoutFile(0x001A));
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->GetName(), NiSharedString("Idle"));
    EXPECT_EQ(sequence->GetAccumRootName(), NiSharedString("A"));
    ASSERT_NE(sequence->GetTextKeys(), nullptr);
    EXPECT_FLOAT_EQ(sequence->KeyTime(NiSharedString("start")), 0.0f);
    EXPECT_EQ(sequence->GetCycleType(), static_cast<uint32_t>(Sequence::LOOP)) << "reverse becomes loop";
    EXPECT_EQ(sequence->GetFrequency(), 2.0f) << "from the first controller";
    // The span has to cover both controllers: A runs 0.5 to 3 and B runs 0 to 2, so neither range
    // alone gives 0 to 3.
    EXPECT_EQ(sequence->GetBeginKeyTime(), 0.0f);
    EXPECT_EQ(sequence->GetEndKeyTime(), 3.0f);
    EXPECT_EQ(sequence->GetGrowBy(), 12u);
    ASSERT_EQ(sequence->GetEntryCount(), 2u);

    const char* names[] = {"A", "B"};
    for (uint32_t i = 0; i < 2; ++i) {
        auto* controller = NiTypeCastTo<NiAlphaController>(sequence->GetControllerAt(i));
        ASSERT_NE(controller, nullptr) << names[i];
        // The entry and the controller share one interpolator, made during the load from the old
        // data. That holds even though this data has no keys.
        EXPECT_EQ(sequence->GetInterpolatorAt(i), controller->GetInterpolator()) << names[i];
        EXPECT_NE(sequence->GetInterpolatorAt(i), nullptr) << names[i];
        ExpectTargetID(*sequence, i, {names[i], nullptr, "NiAlphaController", nullptr, nullptr});
        // Both controllers take over the sequence's timing. A changes from reverse to loop and
        // loses its backwards flag, while B changes from clamp to loop and from frequency 1 to 2.
        EXPECT_EQ(controller->GetCycleType(), NiTimeController::LOOP) << names[i];
        EXPECT_FALSE(controller->GetPlayBackwards()) << names[i];
        EXPECT_TRUE(controller->GetActive()) << names[i];
        EXPECT_EQ(controller->GetFrequency(), 2.0f) << names[i];
    }
}

TEST(NiControllerSequenceStream, TheOldestLayoutKeepsAClampedClip)
{
    NifStream stream;
    Sequence* sequence = LoadSequence(stream, OldLayoutFile(0x000C));  // clamp, active
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->GetCycleType(), static_cast<uint32_t>(Sequence::CLAMP));
    EXPECT_EQ(sequence->GetControllerAt(1)->GetCycleType(), NiTimeController::CLAMP);
}

TEST(NiControllerSequenceStream, AMalformedEntryCountOrLinkFailsTheLoad)
{
    NifFileSpec spec = WalkFile();
    NifBytes huge = spec.NewBlock();
    // The name index 4 stays valid, so the count is what must stop the load. At 28 bytes per
    // entry, 0x10000000 entries would need about 7.5 billion bytes, while the block ends right
    // after the grow-by.
    huge.U32(4).U32(0x10000000).U32(1);
    spec.blocks[0].bytes = huge.Data();
    NifStream stream;
    EXPECT_FALSE(test::LoadNif(stream, test::BuildNif(spec)));

    // Name, count and grow-by take 12 bytes, so byte 12 is the low byte of entry 0's interpolator
    // link. Changing it from 1 to 2 keeps the link in range but makes it point at an object of the
    // wrong type.
    NifFileSpec wrong = WalkFile();
    // Entry 0's interpolator link names the text keys.
    wrong.blocks[0].bytes[12] = 2;
    NifStream second;
    EXPECT_FALSE(test::LoadNif(second, test::BuildNif(wrong)));
}

// --- building entries ---

TEST(NiControllerSequenceStream, AddInterpolatorFillsHolesThenGrowsByItsStep)
{
    NiPointer<Sequence> sequence(new Sequence());
    Sequence::TargetID id;
    id.m_kAVObjectName = "A";
    // The pointer is kept here so that the reference count can be read after the refusals. A count
    // of 1 then shows that the sequence kept no reference.
    const NiPointer<NiInterpolator> refused(new NiFloatInterpolator(9.0f));  // a refused one stays the caller's
    EXPECT_EQ(sequence->AddInterpolator(refused, id), -1) << "no room, grow-by 0";

    sequence->AllocateEntries(2, 0);
    // Refused although both slots are free, so the cause is the null interpolator and not a lack
    // of room.
    EXPECT_EQ(sequence->AddInterpolator(nullptr, id), -1);
    EXPECT_EQ(sequence->AddInterpolator(new NiFloatInterpolator(1.0f), id), 0);
    EXPECT_EQ(sequence->AddInterpolator(new NiFloatInterpolator(2.0f), id), 1);
    EXPECT_EQ(sequence->AddInterpolator(refused, id), -1) << "full";
    EXPECT_EQ(refused->GetRefCount(), 1u);
    // Leaves a hole in front of a used slot. With the grow-by still 0, the next add can succeed
    // only by reusing index 0.
    sequence->GetEntryAt(0).Clear();
    EXPECT_EQ(sequence->AddInterpolator(new NiFloatInterpolator(3.0f), id), 0) << "the hole first";

    sequence->SetGrowBy(3);
    // Both slots are taken, so the arrays grow from 2 to 5 and the new entry lands at index 2.
    // Slots 3 and 4 stay empty, with an invalid blend index and null target texts.
    EXPECT_EQ(sequence->AddInterpolator(new NiFloatInterpolator(4.0f), id), 2);
    EXPECT_EQ(sequence->GetEntryCount(), 5u);
    EXPECT_EQ(sequence->GetBlendIndexAt(4), Sequence::INVALID_BLEND_INDEX);
    EXPECT_TRUE(sequence->GetTargetIDAt(4).m_kAVObjectName.IsNull());
    EXPECT_EQ(sequence->GetTargetIDAt(2).m_kAVObjectName, NiSharedString("A"));
}

TEST(NiControllerSequenceStream, ControllerTargetTextsNameObjectAndProperty)
{
    struct Case {
        const char* text;
        bool ok;
        const char* object;
        const char* property;
    };
    // Has to outlive the table below, which stores a pointer into its buffer.
    const std::string tooLong(260, 'x');
    // A target is an object name, optionally followed by "PROP" and a property type on lines of
    // their own. The keyword is case-sensitive: "prop" is accepted, but its property is dropped.
    // Two lines without the keyword are refused, and so is the 260-character name.
    const Case cases[] = {
        {"Bip01", true, "Bip01", nullptr},
        {"Bip01\nPROP\nNiMaterialProperty", true, "Bip01", "NiMaterialProperty"},
        {"Bip01\nprop\nNiMaterialProperty", true, "Bip01", nullptr},
        {"Bip01\nNiMaterialProperty", false, nullptr, nullptr},
        {tooLong.c_str(), false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        NiPointer<Sequence> sequence(new Sequence());
        sequence->AllocateEntries(0, 1);
        NiPointer<NiAlphaController> controller(new NiAlphaController());
        controller->PutInterpolator(new NiFloatInterpolator(1.0f), 0);
        ASSERT_EQ(sequence->AddControllerInterpolators(c.text, controller), c.ok) << c.text;
        if (!c.ok) {
            // A refused text must leave the sequence as it was, with no half-filled entry.
            EXPECT_EQ(sequence->GetEntryCount(), 0u);
            continue;
        }
        ASSERT_EQ(sequence->GetEntryCount(), 1u);
        EXPECT_EQ(sequence->GetControllerAt(0), controller.Get());
        EXPECT_EQ(sequence->GetInterpolatorAt(0), controller->GetInterpolator());
        ExpectTargetID(*sequence, 0, {c.object, c.property, "NiAlphaController", nullptr, nullptr});
    }
}

TEST(NiControllerSequenceStream, AddControllerHandsTheClipTimingToTheController)
{
    NiPointer<Sequence> sequence(new Sequence());
    sequence->AllocateEntries(0, 1);
    // The clip's timing is set before the controller is added, since that call is what passes it
    // on. The controller below starts with different values, so each of them has to be overwritten
    // for the test to pass.
    sequence->SetCycleType(Sequence::CLAMP);
    sequence->SetFrequency(0.5f);
    NiPointer<NiAlphaController> controller(new NiAlphaController());
    controller->PutInterpolator(new NiFloatInterpolator(1.0f), 0);
    controller->SetCycleType(NiTimeController::REVERSE);
    controller->SetPlayBackwards(true);

    EXPECT_FALSE(sequence->AddController(nullptr, controller));
    EXPECT_FALSE(sequence->AddController("A", nullptr));
    ASSERT_TRUE(sequence->AddController("A", controller));
    EXPECT_EQ(controller->GetCycleType(), NiTimeController::CLAMP);
    EXPECT_FALSE(controller->GetPlayBackwards());
    EXPECT_EQ(controller->GetFrequency(), 0.5f);
    // One entry in total also shows that the two refused calls above added nothing.
    EXPECT_EQ(sequence->GetEntryCount(), 1u);
}

// --- cloning ---

TEST(NiControllerSequenceStream, CloneWithoutOwnerCopiesInterpolatorsAndControllers)
{
    NiPointer<Sequence> walk = Walk();
    NiPointer<NiAlphaController> controller(new NiAlphaController());
    // The controller and the entry share one interpolator in the source. The clone has to keep
    // that sharing among its own copies, instead of leaving its controller on the source's
    // interpolator.
    controller->PutInterpolator(walk->GetInterpolatorAt(0), 0);
    walk->GetEntryAt(0).m_spInterpCtlr = controller;
    // The source is made active so that the inactive state and invalid blend index expected of the
    // copy are proper resets, not values carried over from an idle source.
    ASSERT_TRUE(walk->Activate(0, true, 1.0f, 0.0f, nullptr, false));

    NiPointer<Sequence> copy = static_cast<Sequence*>(walk->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqualTo(walk));
    EXPECT_EQ(copy->GetState(), Sequence::INACTIVE);
    EXPECT_NE(copy->GetInterpolatorAt(0), walk->GetInterpolatorAt(0));
    ASSERT_NE(copy->GetControllerAt(0), nullptr);
    EXPECT_NE(copy->GetControllerAt(0), controller.Get());
    EXPECT_EQ(copy->GetControllerAt(0)->InterpolatorAt(0), copy->GetInterpolatorAt(0))
        << "the copied controller plays the copied interpolator";
    EXPECT_EQ(copy->GetTextKeys(), walk->GetTextKeys()) << "text keys are shared";
    EXPECT_EQ(copy->GetTargetIDAt(0).m_kCtlrType, walk->GetTargetIDAt(0).m_kCtlrType);
    EXPECT_EQ(copy->GetBlendIndexAt(0), Sequence::INVALID_BLEND_INDEX);
}

TEST(NiControllerSequenceStream, CloneWithOwnerMapsBoundObjectsThroughTheContext)
{
    NiPointer<Sequence> walk = Walk();
    NiPointer<NiControllerManager> owner(new NiControllerManager());
    NiPointer<NiControllerManager> ownerCopy(new NiControllerManager());
    NiPointer<NiAlphaController> controller(new NiAlphaController());
    // Having an owner changes how cloning treats controllers and blend indices: the controller is
    // kept rather than copied, and the blend index is carried over instead of reset.
    walk->SetOwner(owner);
    walk->GetEntryAt(0).m_spInterpCtlr = controller;
    // Set by hand, as this test never activates the sequence. A value other than
    // INVALID_BLEND_INDEX is needed to tell copying from resetting.
    walk->GetEntryAt(0).m_ucBlendIdx = 3;

    NiCloneContext context;
    // The mapping has to be in the context before CloneWith looks the owner up. The controller is
    // deliberately not registered, so the copy falls back to the original one.
    context.RegisterClone(owner, ownerCopy);
    NiPointer<Sequence> copy = static_cast<Sequence*>(walk->CloneWith(context));
    EXPECT_EQ(copy->GetOwner(), ownerCopy.Get()) << "mapped";
    EXPECT_EQ(copy->GetControllerAt(0), controller.Get()) << "not copied: the same controller";
    EXPECT_EQ(copy->GetBlendIndexAt(0), 3);
    // Interpolators are copied with or without an owner, so the two clips don't share playback
    // objects.
    EXPECT_NE(copy->GetInterpolatorAt(0), walk->GetInterpolatorAt(0));
    EXPECT_EQ(copy->GetState(), Sequence::INACTIVE);
}
