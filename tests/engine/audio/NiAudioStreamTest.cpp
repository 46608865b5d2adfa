// NIF blocks of the audio classes: the source's 22 fields (with the older files' trailing string), the
// listener and system blocks loading into the existing objects.
#include "engine/audio/NiMilesAudioSystem.h"
#include "engine/audio/NiMilesSource.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"
#include "engine/system/NiMemObject.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t NULL_LINK = 0xFFFFFFFFu;
constexpr uint32_t V20_2_1_8 = NifPackVersion(20, 2, 1, 8);
constexpr uint32_t V20_2_1_9 = NifPackVersion(20, 2, 1, 9);

// An NiAVObject block without name, extra data, controller, properties or collision object.
void AVObjectPart(test::NifBytes& block)
{
    block.U32(NULL_LINK).U32(0).U32(NULL_LINK).U16(0);
    block.F32(0).F32(0).F32(0);
    for (int i = 0; i < 9; ++i) {
        // Indices 0, 4 and 8 are the diagonal of a 3x3 matrix, so this writes the identity
        // rotation.
        block.F32(i % 4 == 0 ? 1.0f : 0.0f);
    }
    block.F32(1.0f).U32(0).U32(NULL_LINK);
}

// Writes a source block field by field in the order the loader reads it. Nothing in the block
// names its fields, so inserting or swapping a value shifts everything after it. Only the type and
// the trailing string vary between calls; the tests check several of the fixed values after
// loading.
test::NifBytes SourceBlock(const test::NifFileSpec& spec, int32_t type, bool trailing)
{
    test::NifBytes block = spec.NewBlock();
    AVObjectPart(block);
    block.U16(0x0001).I32(type).Text("Data\\NP\\Sound\\bell.wav").U8(1).U8(1);
    block.F32(-1).F32(0).F32(0).F32(0).F32(1).F32(0);  // direction, up
    block.F32(30).F32(90).F32(0.5f);                   // cone
    block.F32(300).F32(4000);                          // distances
    // The first two values are the gain, 0.75, and the loop count, 3, which the version test reads
    // back.
    block.F32(0.75f).I32(3).I32(22050).F32(0.5f).I32(100);
    block.F32(0.1f).F32(0.2f).F32(0.3f);               // room effect, occlusion, obstruction
    block.F32(1).F32(0).F32(-1).F32(0);                 // fade
    block.F32(1).F32(2).F32(3);                         // velocity
    if (trailing) {
        block.Text("legacy");
    }
    return block;
}

struct Loaded {
    bool ok = false;
    std::string error;
    NiObjectPtr top;
};

// Loads from memory and keeps the top object in a smart pointer, so it stays alive after the local
// stream is gone. The error text is copied in either case, because callers also inspect it after a
// successful load.
Loaded LoadBytes(const std::vector<uint8_t>& file)
{
    NifStream stream;
    Loaded loaded;
    loaded.ok = stream.LoadBuffer(file.data(), static_cast<uint32_t>(file.size()));
    loaded.error = stream.GetLastErrorText();
    if (loaded.ok && stream.GetTopObjectCount() > 0) {
        loaded.top = stream.GetTopObjectAt(0);
    }
    return loaded;
}

std::vector<uint8_t> SaveObject(NiObject* top)
{
    NifStream stream;
    stream.InsertTopObject(top);
    char* buffer = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(stream.SaveBuffer(buffer, size));
    std::vector<uint8_t> bytes(buffer, buffer + size);
    // SaveBuffer hands over a buffer that the caller must release with NiMemFree. The bytes are
    // copied into the vector first.
    NiMemFree(buffer);
    return bytes;
}

// Sets values that differ from one another on an ambient source, then checks that the reloaded
// copy is equal to it.
TEST(NiAudioStream, SourceRoundTripThroughTheWriter)
{
    // Type 1 is TYPE_AMBIENT, as the check on the copy confirms.
    NiMilesSourcePtr source = static_cast<NiMilesSource*>(NiAudioSystem::GetAudioSystem()->CreateSource(1));
    source->SetFilename("Data\\NP\\Sound\\Music\\title.mp3");
    source->SetStreamed(true);
    source->SetConeData(10.0f, 20.0f, 0.5f);
    source->SetMinMaxDistance(300.0f, 4000.0f);
    source->SetGain(0.8f);
    source->SetLoopCount(0);
    source->SetPlayTime(2.5f);
    source->FadeToGain(0.0f, 12.0f, 3.0f);
    source->SetVelocity(NiPoint3(1.0f, 2.0f, 3.0f));
    const Loaded loaded = LoadBytes(SaveObject(source));
    ASSERT_TRUE(loaded.ok) << loaded.error;
    auto* copy = NiTypeCastTo<NiMilesSource>(loaded.top);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(source->IsEqualTo(copy));
    // The local name is the last part of the path set above, without its folders.
    EXPECT_STREQ(copy->GetLocalName(), "title.mp3");
    EXPECT_TRUE(copy->GetStreamed());
    EXPECT_EQ(copy->GetSourceType(), NiAudioSource::TYPE_AMBIENT);
    EXPECT_FALSE(copy->IsLoaded()) << "a source read from a file is loaded by its owner";
    EXPECT_EQ(copy->GetFadeDuration(), 3.0f);
}

// Tries the trailing string on both sides of the version limit and for both types. Reading it when
// it is absent, or leaving it when it is present, would make the bytes read differ from the
// block's size.
TEST(NiAudioStream, OlderBlocksCarryATrailingStringForType0Only)
{
    struct Case {
        const char* name;
        uint32_t version;
        int32_t type;
        bool trailing;  // written in the block
    };
    const Case cases[] = {
        {"20.2.1.8 type 0 consumes the string", V20_2_1_8, 0, true},
        {"20.2.1.8 type 1 has none", V20_2_1_8, 1, false},
        {"20.2.1.9 type 0 has none", V20_2_1_9, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::NifFileSpec spec;
        spec.version = c.version;
        spec.types = {"NiMilesSource"};
        spec.AddBlock(0, SourceBlock(spec, c.type, c.trailing));
        spec.tops = {0};
        const Loaded loaded = LoadBytes(test::BuildNif(spec));
        ASSERT_TRUE(loaded.ok) << loaded.error;
        // A successful load is not enough here: the error text must be empty as well, because it
        // is where a block that was not read exactly to its end shows up.
        EXPECT_STREQ(loaded.error.c_str(), "") << "the block is read to its end, no more";
        auto* source = NiTypeCastTo<NiMilesSource>(loaded.top);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->GetSourceType(), c.type);
        EXPECT_EQ(source->GetLoopCount(), 3);
        // The velocity from the file is kept in the source, but GetVelocity asks the platform.
        // This source was never loaded and has no platform handle, so it reports zero.
        EXPECT_EQ(source->GetStoredVelocity(), NiPoint3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(source->GetVelocity(), NiPoint3(0.0f, 0.0f, 0.0f)) << "the platform's, without a handle";
        EXPECT_EQ(source->GetGain(), 0.75f);
        float inner = 0, outer = 0, volume = 0;
        source->GetConeData(inner, outer, volume);
        EXPECT_EQ(outer, 90.0f);
        // Both types are written with the same two bytes after the file name, so the difference in
        // the result comes from the type alone: type 1 reports streaming and type 0 does not.
        EXPECT_EQ(source->GetStreamed(), c.type == 1);
    }
    // The same type-1 block with a trailing string leaves bytes unread at 20.2.1.8.
    test::NifFileSpec spec;
    spec.version = V20_2_1_8;
    spec.types = {"NiMilesSource"};
    spec.AddBlock(0, SourceBlock(spec, 1, true));
    spec.tops = {0};
    const Loaded loaded = LoadBytes(test::BuildNif(spec));
    // Only the error text is checked; the test makes no demand on whether the load itself
    // succeeds.
    EXPECT_STRNE(loaded.error.c_str(), "") << "a type-1 block reads no trailing string";
}

TEST(NiAudioStream, AListenerBlockChangesTheOneListener)
{
    NiAudioListener* listener = NiAudioSystem::GetAudioSystem()->GetListener();
    test::NifFileSpec spec;
    spec.types = {"NiMilesListener"};
    test::NifBytes block = spec.NewBlock();
    AVObjectPart(block);
    // Direction (0, 0, 1) followed by up (0, 1, 0). The direction differs from the listener's
    // usual (1, 0, 0), so the change can be seen.
    block.F32(0).F32(0).F32(1).F32(0).F32(1).F32(0);
    spec.AddBlock(0, block);
    spec.tops = {0};
    const Loaded loaded = LoadBytes(test::BuildNif(spec));
    ASSERT_TRUE(loaded.ok) << loaded.error;
    // Loading creates no second listener: the top object is the one the audio system already owns,
    // now changed by the file.
    EXPECT_EQ(loaded.top.Get(), listener);
    EXPECT_EQ(listener->GetDirection(), NiPoint3(0.0f, 0.0f, 1.0f));
    // The listener is shared with other tests, one of which expects this direction, so it is put
    // back.
    listener->SetDirection(NiPoint3(1.0f, 0.0f, 0.0f));
}

TEST(NiAudioStream, ASystemBlockLeavesTheSingletonAlive)
{
    NiAudioSystem* system = NiAudioSystem::GetAudioSystem();
    struct Case {
        float units;
        float expected;
    };
    // The cases depend on their order, because the system keeps its units between them. 2 is
    // accepted, 0 and -3 are ignored and leave the 2 in place, and 1 is accepted. Ending on 1 also
    // restores the value other tests expect.
    const Case cases[] = {{2.0f, 2.0f}, {0.0f, 2.0f}, {-3.0f, 2.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        test::NifFileSpec spec;
        spec.types = {"NiMilesAudioSystem"};
        test::NifBytes block = spec.NewBlock();
        block.F32(c.units).U8(7);
        spec.AddBlock(0, block);
        spec.tops = {0};
        {
            // The inner scope ends the life of this reference before the checks below, so they see
            // the system after the file's hold on it is released.
            const Loaded loaded = LoadBytes(test::BuildNif(spec));
            ASSERT_TRUE(loaded.ok) << loaded.error;
            EXPECT_EQ(loaded.top.Get(), system);
        }
        ASSERT_EQ(NiAudioSystem::GetAudioSystem(), system);
        EXPECT_EQ(system->GetUnitsPerMeter(), c.expected) << "a value not above 0 is ignored";
        EXPECT_NE(system->GetListener(), nullptr) << "still alive after the file dropped its reference";
    }
    // Saving the listener saves the system with it.
    const std::vector<uint8_t> saved = SaveObject(system->GetListener());
    const std::string bytes(saved.begin(), saved.end());
    // The class names of saved blocks appear as plain text in the file, so finding the name shows
    // that the system was written along with the listener.
    EXPECT_NE(bytes.find("NiMilesAudioSystem"), std::string::npos);
}

}  // namespace
