// KFM actor descriptions: the header cases of ReadFile, the text form's keyword lines and chain
// fix-up, the binary form's version gates and byte order, paths, and the builders' result codes.
#include "engine/animation/sequences/NiKfmFile.h"
#include "engine/system/NiMemObject.h"
#include "support/TempDir.h"
#include "support/animation/KfmFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using test::KfmBinary;
using test::KfmHeader;
using test::KfmSpec;
using test::KfmText;
using test::KfmVersion;

namespace {

using Kfm = NiKfmFile;

// Walk (1) and Run (2) in one KF file, Jump (7) in another; 1 -> 2 blends from "end" to "start",
// 2 -> 1 morphs, 1 -> 7 chains through 2 (the text form writes it as a blend with one intermediate
// sequence); one layer group.
KfmSpec ActorSpec()
{
    KfmSpec spec;
    spec.modelPath = "Model\\actor.nif";
    spec.modelRoot = "Scene Root";
    // A sequence row holds ID, KF path, index within that file and transitions; a transition row
    // holds destination, type number, duration, blend pairs and chain entries. The empty start key
    // in the 1 -> 2 row is deliberate: it must come back as a null key, not as an empty string.
    spec.sequences = {
        {1, "Anim\\moves.kf", 0, {{2, 0, 0.5f, {{"end", "start"}, {"", "hit"}}, {}}, {7, 3, 0.3f, {}, {{2, -1.0f}}}}},
        {2, "Anim\\moves.kf", 1, {{1, 1, 0.25f, {}, {}}}},
        {7, "Anim\\jump.kf", 0, {}},
    };
    // The layer pairs are sequence ID and priority. ExpectSameDescription looks this group up by
    // the fixed ID 3, so changing the ID here breaks that helper too.
    spec.groups = {{3, "upper body", {{2, 5}, {7, 9}}}};
    return spec;
}

// Sends the bytes through a real file, because ReadFile takes a path and derives the base path
// from the file's folder. The default name is shared, so a test that holds several files at once
// passes names of its own.
uint32_t ReadBytes(Kfm& kfm, const test::TempDir& dir, const std::string& bytes, const char* name = "a.kfm")
{
    return kfm.ReadFile(dir.WriteFile(name, bytes).string().c_str());
}

// GetSequenceIds hands over an array that the caller has to release with NiMemFree. The IDs are
// copied into the vector first, and an empty description gives a null array with count 0, which
// makes an empty vector.
std::vector<int32_t> SequenceIds(const Kfm& kfm)
{
    int32_t* ids = nullptr;
    uint32_t count = 0;
    kfm.GetSequenceIds(ids, count);
    std::vector<int32_t> result(ids, ids + count);
    NiMemFree(ids);
    return result;
}

// Maps a null string to a visible marker, since a std::string can't be built from a null pointer.
// Comparisons through this helper therefore tell a null string from an empty one.
std::string Text(const NiSharedString& text)
{
    return text.IsNull() ? std::string("<null>") : std::string(text.CStr());
}

// Everything two reads of one actor must agree on.
void ExpectSameDescription(const Kfm& a, const Kfm& b)
{
    // Compares the order of the IDs as well as the set, because GetSequenceIds reports them in map
    // order. The ASSERT lines below leave only this helper; the calling test goes on.
    EXPECT_EQ(SequenceIds(a), SequenceIds(b));
    EXPECT_EQ(Text(a.GetModelPath()), Text(b.GetModelPath()));
    EXPECT_EQ(Text(a.GetModelRoot()), Text(b.GetModelRoot()));
    EXPECT_EQ(Text(a.GetFullModelPath()), Text(b.GetFullModelPath()));
    for (int32_t id : SequenceIds(a)) {
        // The ID comes from a's own list, so only b's lookup needs a null check.
        const Kfm::Sequence* sa = a.GetSequence(id);
        const Kfm::Sequence* sb = b.GetSequence(id);
        ASSERT_NE(sb, nullptr) << id;
        EXPECT_EQ(sa->m_iAnimIndex, sb->m_iAnimIndex) << id;
        EXPECT_EQ(Text(a.GetFullKFPath(id)), Text(b.GetFullKFPath(id))) << id;
        // Tries each ordered pair of sequences, not just those known to have a transition, so one
        // that exists on a single side is caught as well.
        for (int32_t destination : SequenceIds(a)) {
            const Kfm::Transition* ta = a.GetTransition(id, destination);
            const Kfm::Transition* tb = b.GetTransition(id, destination);
            // Both must be null or both non-null. After this check, testing ta alone is enough to
            // skip the pair.
            ASSERT_EQ(ta == nullptr, tb == nullptr) << id << " -> " << destination;
            if (!ta) {
                continue;
            }
            EXPECT_EQ(ta->m_uiType, tb->m_uiType);
            EXPECT_FLOAT_EQ(ta->m_fDuration, tb->m_fDuration);
            // The sizes have to match before the loop indexes both vectors with one counter; the
            // ASSERT form stops before an out-of-range access. The same holds for chain entries
            // and layers below.
            ASSERT_EQ(ta->m_kBlendPairs.size(), tb->m_kBlendPairs.size());
            for (size_t i = 0; i < ta->m_kBlendPairs.size(); ++i) {
                EXPECT_EQ(ta->m_kBlendPairs[i].m_kStartKey, tb->m_kBlendPairs[i].m_kStartKey);
                EXPECT_EQ(ta->m_kBlendPairs[i].m_kTargetKey, tb->m_kBlendPairs[i].m_kTargetKey);
            }
            ASSERT_EQ(ta->m_kChainEntries.size(), tb->m_kChainEntries.size());
            for (size_t i = 0; i < ta->m_kChainEntries.size(); ++i) {
                EXPECT_EQ(ta->m_kChainEntries[i].m_iSequenceID, tb->m_kChainEntries[i].m_iSequenceID);
                EXPECT_FLOAT_EQ(ta->m_kChainEntries[i].m_fDuration, tb->m_kChainEntries[i].m_fDuration);
            }
        }
    }
    ASSERT_EQ(a.GetLayerGroupCount(), b.GetLayerGroupCount());
    // Group 3 is the one ActorSpec defines, so this helper suits descriptions made from that spec
    // or from changes that keep the group.
    const Kfm::LayerGroup* ga = a.GetLayerGroup(3);
    const Kfm::LayerGroup* gb = b.GetLayerGroup(3);
    ASSERT_TRUE(ga && gb);
    EXPECT_EQ(ga->m_kName, gb->m_kName);
    ASSERT_EQ(ga->m_kLayers.size(), gb->m_kLayers.size());
    for (size_t i = 0; i < ga->m_kLayers.size(); ++i) {
        EXPECT_EQ(ga->m_kLayers[i].m_iSequenceID, gb->m_kLayers[i].m_iSequenceID);
        EXPECT_EQ(ga->m_kLayers[i].m_iPriority, gb->m_kLayers[i].m_iPriority);
        EXPECT_EQ(ga->m_kLayers[i].m_iSynchronizeSequenceID, gb->m_kLayers[i].m_iSynchronizeSequenceID);
    }
}

TEST(NiKfmFile, ReadFileResultsForHeadersAndVersions)
{
    test::TempDir dir;
    const std::string body = KfmText(ActorSpec());
    const std::string binaryBody = KfmBinary(ActorSpec(), KfmVersion(2, 2, 0, 0)).substr(KfmHeader("2.2.0.0b").size());
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t result;
    } cases[] = {
        {"wrong header", "; Some other file Version 1.1.0.0\nMODEL a.nif#Root\n", Kfm::KFM_ERR_FILE_VERSION},
        {"1.1.0.0 text form", body, Kfm::KFM_SUCCESS},
        {"1.2.6.0 without b", KfmHeader("1.2.6.0") + binaryBody, Kfm::KFM_ERR_FILE_FORMAT},
        {"2.2.0.1b", KfmHeader("2.2.0.1b") + binaryBody, Kfm::KFM_ERR_FILE_VERSION},
        {"2.2.0.0b", KfmBinary(ActorSpec(), KfmVersion(2, 2, 0, 0)), Kfm::KFM_SUCCESS},
        {"version text of 16 characters", KfmHeader("2.2.0.0000000000b") + binaryBody, Kfm::KFM_ERR_FILE_VERSION},
    };
    for (const Case& c : cases) {
        // A fresh object per case keeps the result of one read from affecting the next.
        NiKfmFilePtr kfm(new Kfm());
        EXPECT_EQ(ReadBytes(*kfm, dir, c.bytes), c.result) << c.what;
    }
    NiKfmFilePtr kfm(new Kfm());
    // The path is formed but no file is written there, so opening fails before there is a header
    // to judge.
    EXPECT_EQ(kfm->ReadFile((dir / "missing.kfm").string().c_str()), Kfm::KFM_ERR_FILE_OPEN);
}

namespace {

// One actor written by hand in both forms, byte for byte as the format gives them: sequences 5
// ("walk", index 2), 6 ("run", index 0) and 8 ("jump", index 1); 5 -> 6 blends from "end" to "start" in
// 0.75 s; 5 -> 8 chains through 6 in 0.5 s; 6 -> 8 blends from "end" in 0.25 s; layer group 4 "upper"
// holds 5 at priority 7 and 6 at priority 9.
std::string HandWrittenText()
{
    // DEFAULTPATHS 1 announces the two prefix lines after it, so hero.nif becomes Data\hero.nif
    // and walk.kf becomes Anim\walk.kf. The second ANIMATION field is skipped by the expectations.
    // 5 -> 8 says MORPH but lists one intermediate sequence, 6, which turns it into a chain.
    // LAYERS 2#5#7#6#9 is a count followed by pairs of sequence and priority; weight, ease times
    // and synchronised sequence are absent and must come back as 1, 0, 0 and -2.
    return ";Tessaryn KFM File Version 1.1.0.0\n"
           "; a comment, then an empty line\n"
           "\n"
           "DEFAULTPATHS 1\n"
           "DEFAULTNIFPATH Data\\\n"
           "DEFAULTKFPATH Anim\\\n"
           "MODEL hero.nif#Bip01\n"
           "ANIMATION EVENTCODE 5#unused#walk.kf#INDEX 2\n"
           "\tTRANSITION EVENTCODE 6#TYPE BLEND#DURATION 0.75#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 1#end#start\n"
           "\tTRANSITION EVENTCODE 8#TYPE MORPH#DURATION 0.5#INTERMEDIATEANIMS 1#6#TEXTKEYPAIRS 0\n"
           "ANIMATION EVENTCODE 6#unused#run.kf#INDEX 0\n"
           "\tTRANSITION EVENTCODE 8#TYPE BLEND#DURATION 0.25#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 1#end#NULL\n"
           "ANIMATION EVENTCODE 8#unused#jump.kf#INDEX 1\n"
           "LAYERGROUP GROUPID 4#upper#LAYERS 2#5#7#6#9\n"
           "END_KFM_FILE\n";
}

// The same actor in the binary form of 2.2.0.0, little-endian; the chain entry is stored with the 0 s
// that the text form's fix-up gives it, and 8 -> 5 uses the default synchronised transition (a morph of
// 0.4 s here; the unsynchronised one is a cross-fade of 0.6 s).
std::string HandWrittenBinary()
{
    std::string bytes = ";Tessaryn KFM File Version 2.2.0.0b\n";
    bytes += '\x01';  // little-endian
    // Takes the bytes out by shifting, lowest first, so the output is little-endian whatever the
    // host's order: 8 becomes 08 00 00 00.
    const auto u32 = [&](uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    // Copies the float's bit pattern into an integer with memcpy, which avoids reading it through
    // a pointer of the wrong type, and then shares the byte order of u32.
    const auto f32 = [&](float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        u32(bits);
    };
    // A string is a four-byte length and then its characters without a terminator: "Bip01" is 05
    // 00 00 00 and five characters. Length 0 stands for no string.
    const auto str = [&](const std::string& text) {
        u32(static_cast<uint32_t>(text.size()));
        bytes += text;
    };
    str("Data\\hero.nif");
    str("Bip01");
    u32(1);  // default synchronised: morph
    u32(2);  // default unsynchronised: cross-fade
    f32(0.4f);
    f32(0.6f);
    u32(3);  // sequences
    // Sequence record: ID, path, index, then the number of transitions that follow. The comma
    // operator runs the calls from left to right, which keeps the fields in file order.
    u32(5), str("Anim\\walk.kf"), u32(2), u32(2);
    // Transition record: destination 6, type 0, duration, one pair with its two keys, and last the
    // count of chain entries, 0.
    u32(6), u32(0), f32(0.75f), u32(1), str("end"), str("start"), u32(0);
    // Type 3 is a chain: no blend pairs, then one chain entry made of sequence 6 and its own
    // duration of 0 s.
    u32(8), u32(3), f32(0.5f), u32(0), u32(1), u32(6), f32(0.0f);
    u32(6), str("Anim\\run.kf"), u32(0), u32(1);
    // The two zeros at the end differ in meaning: the first is the length of the missing target
    // key, the second the count of chain entries.
    u32(8), u32(0), f32(0.25f), u32(1), str("end"), u32(0), u32(0);
    u32(8), str("Anim\\jump.kf"), u32(1), u32(1);
    // Type 4 ends the record straight after the type. Writing a duration or counts here would
    // shift all the fields that follow.
    u32(5), u32(4);  // the default synchronised transition, nothing further
    u32(1);          // layer groups
    u32(4), str("upper"), u32(2);
    // Layer record: sequence, priority, weight, ease-in, ease-out and the synchronised sequence.
    // The cast stores -2 in two's complement, as FE FF FF FF.
    u32(5), u32(7), f32(1.0f), f32(0.0f), f32(0.0f), u32(static_cast<uint32_t>(-2));
    u32(6), u32(9), f32(1.0f), f32(0.0f), f32(0.0f), u32(static_cast<uint32_t>(-2));
    return bytes;
}

// What either hand-written file describes.
void ExpectHandWrittenActor(const Kfm& kfm, const std::string& folder)
{
    // The IDs come out in map order. 5, 6 and 8 lie in separate buckets, so here that order is
    // also ascending, whatever order they were added in.
    EXPECT_EQ(SequenceIds(kfm), (std::vector<int32_t>{5, 6, 8}));
    EXPECT_EQ(Text(kfm.GetModelPath()), "Data\\hero.nif");
    EXPECT_EQ(Text(kfm.GetModelRoot()), "Bip01");
    // The folder argument must end with a backslash, because the expected full paths are formed by
    // plain concatenation.
    EXPECT_EQ(Text(kfm.GetFullModelPath()), folder + "Data\\hero.nif");
    const struct {
        int32_t id;
        const char* path;
        int32_t index;
    } sequences[] = {{5, "Anim\\walk.kf", 2}, {6, "Anim\\run.kf", 0}, {8, "Anim\\jump.kf", 1}};
    for (const auto& sequence : sequences) {
        const Kfm::Sequence* read = kfm.GetSequence(sequence.id);
        ASSERT_NE(read, nullptr) << sequence.id;
        EXPECT_EQ(Text(read->m_kFilename), sequence.path);
        EXPECT_EQ(read->m_iAnimIndex, sequence.index);
        EXPECT_EQ(Text(kfm.GetFullKFPath(sequence.id)), folder + sequence.path);
    }

    const Kfm::Transition* walkToRun = kfm.GetTransition(5, 6);
    ASSERT_NE(walkToRun, nullptr);
    // The literal type and kind numbers pin the stored values themselves, so renumbering the
    // enumeration would fail here even where checks by constant name still pass.
    EXPECT_EQ(walkToRun->m_uiType, 0u) << "blend";
    EXPECT_FLOAT_EQ(walkToRun->m_fDuration, 0.75f);
    EXPECT_EQ(walkToRun->m_uiKind, 6u) << "a transition of its own";
    ASSERT_EQ(walkToRun->m_kBlendPairs.size(), 1u);
    EXPECT_EQ(Text(walkToRun->m_kBlendPairs[0].m_kStartKey), "end");
    EXPECT_EQ(Text(walkToRun->m_kBlendPairs[0].m_kTargetKey), "start");

    const Kfm::Transition* walkToJump = kfm.GetTransition(5, 8);
    ASSERT_NE(walkToJump, nullptr);
    EXPECT_EQ(walkToJump->m_uiType, 3u) << "chain";
    EXPECT_FLOAT_EQ(walkToJump->m_fDuration, 0.5f);
    ASSERT_EQ(walkToJump->m_kChainEntries.size(), 1u);
    EXPECT_EQ(walkToJump->m_kChainEntries[0].m_iSequenceID, 6);
    // The text form gets this 0 from its fix-up, since 6 -> 8 has a single pair starting at "end";
    // the binary form has the 0 in the file.
    EXPECT_FLOAT_EQ(walkToJump->m_kChainEntries[0].m_fDuration, 0.0f);
    EXPECT_TRUE(walkToJump->m_kBlendPairs.empty());

    const Kfm::Transition* runToJump = kfm.GetTransition(6, 8);
    ASSERT_NE(runToJump, nullptr);
    EXPECT_EQ(runToJump->m_uiType, 0u);
    EXPECT_FLOAT_EQ(runToJump->m_fDuration, 0.25f);
    ASSERT_EQ(runToJump->m_kBlendPairs.size(), 1u);
    EXPECT_EQ(Text(runToJump->m_kBlendPairs[0].m_kStartKey), "end");
    // The word NULL in the text and the zero length in the binary must both end up as a null key.
    EXPECT_EQ(Text(runToJump->m_kBlendPairs[0].m_kTargetKey), "<null>");
    // Neither file lists 6 -> 5, so a lookup between two known sequences must give null and not
    // fall back to a default transition.
    EXPECT_EQ(kfm.GetTransition(6, 5), nullptr);

    ASSERT_EQ(kfm.GetLayerGroupCount(), 1u);
    const Kfm::LayerGroup* group = kfm.GetLayerGroup(4);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Text(group->m_kName), "upper");
    ASSERT_EQ(group->m_kLayers.size(), 2u);
    const int32_t layers[2][2] = {{5, 7}, {6, 9}};
    for (size_t i = 0; i < 2; ++i) {
        const Kfm::Layer& layer = group->m_kLayers[i];
        EXPECT_EQ(layer.m_iSequenceID, layers[i][0]) << i;
        EXPECT_EQ(layer.m_iPriority, layers[i][1]) << i;
        EXPECT_FLOAT_EQ(layer.m_fWeight, 1.0f) << i;
        EXPECT_FLOAT_EQ(layer.m_fEaseInTime, 0.0f) << i;
        EXPECT_FLOAT_EQ(layer.m_fEaseOutTime, 0.0f) << i;
        EXPECT_EQ(layer.m_iSynchronizeSequenceID, -2) << i;
    }
}

} // namespace

TEST(NiKfmFile, TextAndBinaryFormsOfOneActorAgree)
{
    {
        // Files written by hand, with the values the format gives them.
        test::TempDir dir;
        const std::string folder = dir.Path().string() + "\\";
        NiKfmFilePtr text(new Kfm());
        ASSERT_EQ(ReadBytes(*text, dir, HandWrittenText(), "hand.kfm"), 0u);
        {
            // The trace names the form in any failure raised inside the helper, and the braces end
            // it before the next read.
            SCOPED_TRACE("text form");
            ExpectHandWrittenActor(*text, folder);
        }
        // The two files differ here: the text has no line for 8 -> 5, while the binary assigns it
        // the default synchronised transition.
        EXPECT_EQ(text->GetTransition(8, 5), nullptr);
        // The text file sets no defaults, so the object keeps its initial ones: a morph of 0.25 s,
        // against the 0.4 s that the binary file brings along.
        EXPECT_EQ(text->GetDefaultSyncTransition()->m_uiType, 1u);
        EXPECT_FLOAT_EQ(text->GetDefaultSyncTransition()->m_fDuration, 0.25f);

        NiKfmFilePtr binary(new Kfm());
        ASSERT_EQ(ReadBytes(*binary, dir, HandWrittenBinary(), "hand-binary.kfm"), 0u);
        {
            SCOPED_TRACE("binary form");
            ExpectHandWrittenActor(*binary, folder);
        }
        const Kfm::Transition* jumpToWalk = binary->GetTransition(8, 5);
        ASSERT_NE(jumpToWalk, nullptr);
        // Compares addresses, not contents: an equal copy would fail.
        EXPECT_EQ(jumpToWalk, binary->GetDefaultSyncTransition()) << "shared, not a copy";
        EXPECT_EQ(jumpToWalk->m_uiType, 1u);
        EXPECT_FLOAT_EQ(jumpToWalk->m_fDuration, 0.4f);
        EXPECT_EQ(jumpToWalk->m_uiKind, 4u);
        EXPECT_EQ(binary->GetDefaultNonSyncTransition()->m_uiType, 2u);
        EXPECT_FLOAT_EQ(binary->GetDefaultNonSyncTransition()->m_fDuration, 0.6f);
        EXPECT_EQ(binary->GetDefaultNonSyncTransition()->m_uiKind, 5u);
    }

    // The second half repeats the comparison with files from the writer helpers. The hand-written
    // half above doesn't depend on those helpers, so an error shared by writer and reader would
    // still show there.
    test::TempDir dir;
    NiKfmFilePtr text(new Kfm());
    ASSERT_EQ(ReadBytes(*text, dir, KfmText(ActorSpec()), "text.kfm"), Kfm::KFM_SUCCESS);
    NiKfmFilePtr binary(new Kfm());
    ASSERT_EQ(ReadBytes(*binary, dir, KfmBinary(ActorSpec()), "binary.kfm"), Kfm::KFM_SUCCESS);
    ExpectSameDescription(*text, *binary);

    EXPECT_EQ(Text(text->GetModelRoot()), "Scene Root");
    const Kfm::Transition* chain = text->GetTransition(1, 7);
    ASSERT_NE(chain, nullptr);
    // The spec gives 1 -> 7 type 3, but the text form writes it as a blend with an intermediate
    // sequence, so the reader has to work the chain out from that list.
    EXPECT_EQ(chain->m_uiType, Kfm::TYPE_CHAIN) << "intermediate sequences make a chain";
    const Kfm::Transition* blend = text->GetTransition(1, 2);
    ASSERT_NE(blend, nullptr);
    ASSERT_EQ(blend->m_kBlendPairs.size(), 2u);
    EXPECT_TRUE(blend->m_kBlendPairs[1].m_kStartKey.IsNull()) << "\"NULL\" is no key";
    EXPECT_STREQ(blend->m_kBlendPairs[1].m_kTargetKey, "hit");
    EXPECT_EQ(text->GetTransition(2, 7), nullptr);
    EXPECT_EQ(text->GetTransition(1, 99), nullptr) << "unknown destination";

    const std::string folder = dir.Path().string() + "\\";
    EXPECT_EQ(Text(text->GetBasePath()), folder);
    EXPECT_EQ(Text(text->GetFullModelPath()), folder + "Model\\actor.nif");
    EXPECT_EQ(Text(text->GetFullKFPath(7)), folder + "Anim\\jump.kf");
    // An unknown sequence gives a null path, not the bare folder.
    EXPECT_TRUE(text->GetFullKFPath(99).IsNull());
}

TEST(NiKfmFile, BigEndianBinaryReadsTheSameDescription)
{
    test::TempDir dir;
    // Tries the byte swapping on an older and a newer layout, since the fields present depend on
    // the version.
    for (uint32_t version : {KfmVersion(1, 2, 6, 0), KfmVersion(2, 2, 0, 0)}) {
        NiKfmFilePtr little(new Kfm());
        ASSERT_EQ(ReadBytes(*little, dir, KfmBinary(ActorSpec(), version, false), "le.kfm"), Kfm::KFM_SUCCESS);
        NiKfmFilePtr big(new Kfm());
        ASSERT_EQ(ReadBytes(*big, dir, KfmBinary(ActorSpec(), version, true), "be.kfm"), Kfm::KFM_SUCCESS);
        ExpectSameDescription(*little, *big);
        // Agreement alone would also hold if both reads went wrong in the same way, so one
        // duration is checked against the value in the spec.
        EXPECT_FLOAT_EQ(big->GetTransition(1, 2)->m_fDuration, 0.5f);
    }
}

TEST(NiKfmFile, OlderBinaryVersionsReadTheSameDescription)
{
    test::TempDir dir;
    NiKfmFilePtr newest(new Kfm());
    ASSERT_EQ(ReadBytes(*newest, dir, KfmBinary(ActorSpec()), "new.kfm"), Kfm::KFM_SUCCESS);
    // The writer lays out the same actor for each of these versions. A field read under the wrong
    // version condition would shift what follows it and show up as a failed read or a difference
    // from the newest form.
    for (uint32_t version : {KfmVersion(1, 2, 0, 0), KfmVersion(1, 2, 1, 0), KfmVersion(1, 2, 2, 0),
                             KfmVersion(1, 2, 3, 0), KfmVersion(1, 2, 4, 0), KfmVersion(1, 2, 5, 0)}) {
        SCOPED_TRACE(version);
        NiKfmFilePtr old(new Kfm());
        ASSERT_EQ(ReadBytes(*old, dir, KfmBinary(ActorSpec(), version), "old.kfm"), Kfm::KFM_SUCCESS);
        ExpectSameDescription(*newest, *old);
    }
}

TEST(NiKfmFile, PrefixFlagExistsOnlyBefore1230)
{
    test::TempDir dir;
    KfmSpec spec = ActorSpec();
    // 1.2.2.0 has the flag: a file written with it reads; one byte short of it is garbage.
    NiKfmFilePtr withFlag(new Kfm());
    ASSERT_EQ(ReadBytes(*withFlag, dir, KfmBinary(spec, KfmVersion(1, 2, 2, 0))), Kfm::KFM_SUCCESS);
    EXPECT_EQ(Text(withFlag->GetModelPath()), "Model\\actor.nif");
    // The 1.2.3.0 layout read as 1.2.2.0: the model path length's first byte is taken as the flag.
    std::string shifted = KfmBinary(spec, KfmVersion(1, 2, 3, 0));
    shifted.replace(0, KfmHeader("1.2.3.0b").size(), KfmHeader("1.2.2.0b"));
    NiKfmFilePtr misread(new Kfm());
    // Only failure is required, not a particular code, because which check trips first depends on
    // the misaligned bytes.
    EXPECT_NE(ReadBytes(*misread, dir, shifted), Kfm::KFM_SUCCESS);

    spec.nifPrefix = "Data\\";
    spec.kfPrefix = "Data\\Kf\\";
    spec.modelPath = "\\actor.nif";      // a single leading separator goes
    // Index 2 is the position in the list and means sequence 7. Both separators go, so the prefix
    // joins as Data\Kf\jump.kf without a doubled backslash.
    spec.sequences[2].kfPath = "\\\\jump.kf";  // a leading pair goes when nothing follows
    NiKfmFilePtr prefixed(new Kfm());
    ASSERT_EQ(ReadBytes(*prefixed, dir, KfmBinary(spec, KfmVersion(1, 2, 2, 0))), Kfm::KFM_SUCCESS);
    EXPECT_EQ(Text(prefixed->GetModelPath()), "Data\\actor.nif");
    EXPECT_EQ(Text(prefixed->GetSequence(7)->m_kFilename), "Data\\Kf\\jump.kf");
    // This path has no leading separator to remove, so the prefix is put in front of it as it
    // stands.
    EXPECT_EQ(Text(prefixed->GetSequence(1)->m_kFilename), "Data\\Kf\\Anim\\moves.kf");
}

TEST(NiKfmFile, BinaryPathsKeepTheirLeadingSeparatorsFrom2200)
{
    test::TempDir dir;
    KfmSpec spec = ActorSpec();
    spec.modelPath = "/abs//actor.nif";
    spec.sequences[2].kfPath = "\\\\server\\share\\jump.kf";
    NiKfmFilePtr newest(new Kfm());
    ASSERT_EQ(ReadBytes(*newest, dir, KfmBinary(spec)), Kfm::KFM_SUCCESS);
    // Forward slashes turn into backslashes and the doubled one inside collapses: /abs//actor.nif
    // becomes \abs\actor.nif.
    EXPECT_EQ(Text(newest->GetModelPath()), "\\abs\\actor.nif") << "standardised, kept absolute";
    // An absolute path is returned as it is, without the folder of the KFM file in front.
    EXPECT_EQ(Text(newest->GetFullModelPath()), "\\abs\\actor.nif");
    NiKfmFilePtr older(new Kfm());
    ASSERT_EQ(ReadBytes(*older, dir, KfmBinary(spec, KfmVersion(2, 1, 0, 0))), Kfm::KFM_SUCCESS);
    EXPECT_EQ(Text(older->GetModelPath()), "abs\\actor.nif");
    EXPECT_EQ(Text(older->GetSequence(7)->m_kFilename), "\\\\server\\share\\jump.kf")
        << "a leading pair with a further separator stays";
}

TEST(NiKfmFile, BinaryOutsideInputIsRefusedBeforeAnythingIsBuilt)
{
    test::TempDir dir;
    const std::string header = KfmHeader("2.2.0.0b") + std::string(1, '\x01');
    // The stated length is independent of the bytes that follow, so a case can lie about it. It is
    // appended in the host's byte order, which agrees with the little-endian mark on a
    // little-endian machine.
    auto withModel = [&](int32_t length, const std::string& bytes) {
        std::string file = header;
        file.append(reinterpret_cast<const char*>(&length), 4);
        return file + bytes;
    };
    std::string longPath(300, 'a');
    // Everything up to the sequence count is well formed, so the count itself is what gets
    // refused.
    std::string countTooLarge = withModel(5, "a.nif");
    const int32_t noRoot = 0;
    const int32_t fields[] = {1, 2};  // default types
    const float durations[] = {0.25f, 0.25f};
    const int32_t sequences = 1000000;
    countTooLarge.append(reinterpret_cast<const char*>(&noRoot), 4);
    countTooLarge.append(reinterpret_cast<const char*>(fields), 8);
    countTooLarge.append(reinterpret_cast<const char*>(durations), 8);
    countTooLarge.append(reinterpret_cast<const char*>(&sequences), 4);
    // Leaves 40 bytes for a million sequences. Even a record with an empty path and no transitions
    // takes 16 bytes (ID, path length, index, transition count), so the count would need at least
    // 16,000,000.
    countTooLarge += std::string(40, '\0');
    // The 2000-character string is present in full, so its length alone is refused. The
    // 300-character path is also complete and fails on the path limit, while the 500-byte claim
    // and the truncated name run past the end of the file.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"string length 2000", withModel(2000, std::string(2000, 'x'))},
        {"string length beyond the file", withModel(500, "short")},
        {"path over 259 characters", withModel(300, longPath)},
        {"sequence count beyond the file", countTooLarge},
        {"truncated", withModel(5, "a.ni")},
    };
    for (const Case& c : cases) {
        NiKfmFilePtr kfm(new Kfm());
        EXPECT_EQ(ReadBytes(*kfm, dir, c.bytes), Kfm::KFM_ERR_FILE_FORMAT) << c.what;
        // A refused file must leave no sequences behind, so the error code isn't the only thing
        // checked.
        EXPECT_EQ(kfm->GetSequenceCount(), 0u) << c.what;
    }
}

TEST(NiKfmFile, TextFormKeywordsAndFailures)
{
    test::TempDir dir;
    const std::string header = KfmHeader("1.1.0.0");
    // The last column is the number of sequences left after the read. In the text form a failure
    // doesn't undo earlier lines: where a good ANIMATION line precedes a bad TRANSITION, the
    // result is 14 and one sequence remains. Keywords must match in full and in case, so
    // ANIMATIONS and animation both fail. TEXTKEYPAIRS 2#a#b promises two pairs but supplies one,
    // and the 260-character path is one over the limit.
    struct Case {
        const char* what;
        std::string body;
        uint32_t result;
        uint32_t sequences;
    } cases[] = {
        {"DEFAULTPATHS 0 consumes no lines", "DEFAULTPATHS 0\nANIMATION EVENTCODE 4#x#a.kf#INDEX 0\n", 0, 1},
        {"no END_KFM_FILE", "ANIMATION EVENTCODE 4#x#a.kf#INDEX 0\n", 0, 1},
        {"lines after END_KFM_FILE are not read", "END_KFM_FILE\nANIMATION EVENTCODE 4#x#a.kf#INDEX 0\n", 0, 0},
        {"comments and empty lines", "; note\n\n   \nANIMATION EVENTCODE 4#x#a.kf#INDEX 0\n", 0, 1},
        {"unknown keyword", "ANIMATIONS EVENTCODE 4#x#a.kf#INDEX 0\n", 14, 0},
        {"keyword case", "animation EVENTCODE 4#x#a.kf#INDEX 0\n", 14, 0},
        {"missing INDEX", "ANIMATION EVENTCODE 4#x#a.kf#0\n", 14, 1 - 1},
        {"type CROSSFADE", "ANIMATION EVENTCODE 4#x#a.kf#INDEX 0\n\tTRANSITION EVENTCODE 5#TYPE CROSSFADE#DURATION 1#"
                           "INTERMEDIATEANIMS 0#TEXTKEYPAIRS 0\n",
         14, 1},
        {"TRANSITION without its tab", "ANIMATION EVENTCODE 4#x#a.kf#INDEX 0\nTRANSITION EVENTCODE 5#TYPE BLEND#"
                                       "DURATION 1#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 0\n",
         14, 1},
        {"too few pairs", "ANIMATION EVENTCODE 4#x#a.kf#INDEX 0\n\tTRANSITION EVENTCODE 5#TYPE BLEND#DURATION 1#"
                          "INTERMEDIATEANIMS 0#TEXTKEYPAIRS 2#a#b\n",
         14, 1},
        {"path over 259 characters", "MODEL " + std::string(260, 'm') + "#Root\n", 14, 0},
    };
    for (const Case& c : cases) {
        NiKfmFilePtr kfm(new Kfm());
        EXPECT_EQ(ReadBytes(*kfm, dir, header + c.body), c.result) << c.what;
        EXPECT_EQ(kfm->GetSequenceCount(), c.sequences) << c.what;
    }
}

TEST(NiKfmFile, TextDefaultPathsPrefixTheFilesAndNullMeansNone)
{
    test::TempDir dir;
    KfmSpec spec = ActorSpec();
    spec.nifPrefix = "Data\\";
    spec.kfPrefix = "Data\\Kf\\";
    // Sequence 7 loses its path. The KF prefix must not be put in front of a missing name, or the
    // result would be a bare folder instead of null.
    spec.sequences[2].kfPath.clear();  // "NULL"
    NiKfmFilePtr kfm(new Kfm());
    ASSERT_EQ(ReadBytes(*kfm, dir, KfmText(spec)), Kfm::KFM_SUCCESS);
    EXPECT_EQ(Text(kfm->GetModelPath()), "Data\\Model\\actor.nif");
    EXPECT_EQ(Text(kfm->GetSequence(1)->m_kFilename), "Data\\Kf\\Anim\\moves.kf");
    EXPECT_TRUE(kfm->GetSequence(7)->m_kFilename.IsNull());
    // The full path stays null as well, so a caller can test it without looking at the stored
    // filename first.
    EXPECT_TRUE(kfm->GetFullKFPath(7).IsNull());

    spec.modelPath.clear();
    spec.modelRoot.clear();
    NiKfmFilePtr noModel(new Kfm());
    ASSERT_EQ(ReadBytes(*noModel, dir, KfmText(spec)), Kfm::KFM_SUCCESS);
    EXPECT_TRUE(noModel->GetModelPath().IsNull());
    EXPECT_TRUE(noModel->GetModelRoot().IsNull());
    EXPECT_TRUE(noModel->GetFullModelPath().IsNull());
}

TEST(NiKfmFile, TextChainFixUpZeroesOnlyStepsIntoAOnePairBlendFromEnd)
{
    test::TempDir dir;
    KfmSpec spec;
    spec.modelPath = "m.nif";
    spec.modelRoot = "Root";
    // 1 -> 4 chains through 2 and 3. 2 -> 3 is a one-pair blend starting at "end"; 3 -> 4 has two pairs.
    spec.sequences = {{1, "a.kf", 0, {{4, 3, 0.2f, {}, {{2, -1.0f}, {3, -1.0f}}}}},
                      {2, "a.kf", 1, {{3, 0, 0.2f, {{"end", "start"}}, {}}}},
                      {3, "a.kf", 2, {{4, 0, 0.2f, {{"end", "start"}, {"hit", "start"}}, {}}}},
                      {4, "a.kf", 3, {}}};
    // The fix-up looks at the step leaving each chain entry. Entry 0 is sequence 2, whose next
    // step is 3, so 2 -> 3 decides; entry 1 is sequence 3, and its next step is the destination,
    // so 3 -> 4 decides. One pair starting at "end" sets the entry's duration to 0; otherwise it
    // stays -1.
    NiKfmFilePtr kfm(new Kfm());
    ASSERT_EQ(ReadBytes(*kfm, dir, KfmText(spec)), Kfm::KFM_SUCCESS);
    const Kfm::Transition* chain = kfm->GetTransition(1, 4);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->m_kChainEntries.size(), 2u);
    EXPECT_FLOAT_EQ(chain->m_kChainEntries[0].m_fDuration, 0.0f) << "2 -> 3 qualifies";
    EXPECT_FLOAT_EQ(chain->m_kChainEntries[1].m_fDuration, -1.0f) << "3 -> 4 has two pairs";

    // Index 2 is sequence 3. With 3 -> 4 down to one pair, entry 1 meets the condition, which
    // shows that the step into the destination is examined too.
    spec.sequences[2].transitions[0].pairs = {{"end", "start"}};  // now the last step qualifies too
    NiKfmFilePtr both(new Kfm());
    ASSERT_EQ(ReadBytes(*both, dir, KfmText(spec)), Kfm::KFM_SUCCESS);
    ASSERT_NE(both->GetTransition(1, 4), nullptr);
    ASSERT_EQ(both->GetTransition(1, 4)->m_kChainEntries.size(), 2u);
    EXPECT_FLOAT_EQ(both->GetTransition(1, 4)->m_kChainEntries[1].m_fDuration, 0.0f);

    // The same spec in binary form keeps the stored -1, although 2 -> 3 would qualify in the text
    // form.
    NiKfmFilePtr binary(new Kfm());
    ASSERT_EQ(ReadBytes(*binary, dir, KfmBinary(spec)), Kfm::KFM_SUCCESS);
    ASSERT_NE(binary->GetTransition(1, 4), nullptr);
    ASSERT_EQ(binary->GetTransition(1, 4)->m_kChainEntries.size(), 2u);
    EXPECT_FLOAT_EQ(binary->GetTransition(1, 4)->m_kChainEntries[0].m_fDuration, -1.0f)
        << "the binary form is taken as stored";
}

TEST(NiKfmFile, SequenceIdsFollowTheMapOrder)
{
    NiKfmFilePtr kfm(new Kfm());
    // 38 and 75 are chosen to collide with 1: they lie 37 and 74 above it and share its bucket.
    // Changing the bucket count or the place of insertion within a bucket changes the expected
    // order.
    for (int32_t id : {1, 38, 2, 0, 75}) {
        kfm->SetSequence(id, "a.kf", 0);
    }
    // Buckets 0 (0), 1 (1, 38, 75: the later first), 2 (2).
    EXPECT_EQ(SequenceIds(*kfm), (std::vector<int32_t>{0, 75, 38, 1, 2}));
    NiKfmFilePtr empty(new Kfm());
    // Starts both outputs with values that can't be right, so the checks prove that an empty
    // description overwrites them. The made-up pointer is only compared, never followed.
    int32_t* ids = reinterpret_cast<int32_t*>(1);
    uint32_t count = 5;
    empty->GetSequenceIds(ids, count);
    EXPECT_EQ(ids, nullptr);
    EXPECT_EQ(count, 0u);
}

TEST(NiKfmFile, BuilderResultCodes)
{
    NiKfmFilePtr kfm(new Kfm());
    kfm->SetSequence(1, "a.kf", 0);
    kfm->SetSequence(2, "a.kf", 1);
    // A transition needs its source sequence to exist first; 9 was never set.
    EXPECT_EQ(kfm->SetTransition(9, 1, Kfm::TYPE_BLEND, 1.0f), Kfm::KFM_ERR_SEQUENCE);
    EXPECT_EQ(kfm->SetTransition(1, 2, Kfm::TYPE_BLEND, 1.0f), Kfm::KFM_SUCCESS);
    EXPECT_EQ(kfm->AddBlendPair(9, 2, "a", "b"), Kfm::KFM_ERR_SEQUENCE);
    // The source 1 is known but has no transition to 3, which gives a different code from an
    // unknown source.
    EXPECT_EQ(kfm->AddBlendPair(1, 3, "a", "b"), Kfm::KFM_ERR_TRANSITION);
    // A pair needs at least one key. Both null is refused, while the next call succeeds with only
    // the target key.
    EXPECT_EQ(kfm->AddBlendPair(1, 2, nullptr, nullptr), Kfm::KFM_ERR_BLEND_PAIR);
    EXPECT_EQ(kfm->AddBlendPair(1, 2, nullptr, "b"), Kfm::KFM_SUCCESS);
    // 1 -> 2 was set up as a blend, and chain entries are accepted only on a chain.
    EXPECT_EQ(kfm->AddChainEntry(1, 2, 2, -1.0f), Kfm::KFM_ERR_TRANSITION_TYPE);
    // The group has to be added before its layers; the identical call succeeds once group 4
    // exists.
    EXPECT_EQ(kfm->AddLayer(4, 1, 0, 1.0f, 0, 0, -2), Kfm::KFM_ERR_LAYER_GROUP);
    EXPECT_EQ(kfm->AddLayerGroup(4, "g"), Kfm::KFM_SUCCESS);
    EXPECT_EQ(kfm->AddLayer(4, 1, 0, 1.0f, 0, 0, -2), Kfm::KFM_SUCCESS);
    bool found = false;
    // An unknown source is an error, whereas a known source without the transition is a success
    // with found set to false. Callers need both the code and the flag.
    EXPECT_EQ(kfm->HasTransition(9, 1, found), Kfm::KFM_ERR_SEQUENCE);
    EXPECT_EQ(kfm->HasTransition(1, 2, found), Kfm::KFM_SUCCESS);
    EXPECT_TRUE(found);
    EXPECT_EQ(kfm->HasTransition(2, 1, found), Kfm::KFM_SUCCESS);
    EXPECT_FALSE(found);

    // The shared defaults: one object for every sequence using them.
    EXPECT_EQ(kfm->SetTransition(2, 1, Kfm::TYPE_DEFAULT_SYNC, 9.0f), Kfm::KFM_SUCCESS);
    EXPECT_EQ(kfm->GetTransition(2, 1), kfm->GetDefaultSyncTransition());
    EXPECT_EQ(kfm->GetTransition(2, 1)->m_uiKind, Kfm::KIND_DEFAULT_SYNC);
    EXPECT_FLOAT_EQ(kfm->GetTransition(2, 1)->m_fDuration, 0.25f);
    EXPECT_EQ(kfm->GetDefaultNonSyncTransition()->m_uiType, Kfm::TYPE_CROSSFADE);
    // Sequence 2 was using the shared default through 2 -> 1. Replacing the sequence must release
    // only transitions of its own, or the default read on the next line would be gone.
    kfm->SetSequence(2, "b.kf", 0);  // replaces the description; the default stays
    EXPECT_EQ(kfm->GetDefaultSyncTransition()->m_uiType, Kfm::TYPE_MORPH);
}

TEST(NiKfmFile, ChainFlatteningIsBoundedAtAThousandIds)
{
    NiKfmFilePtr kfm(new Kfm());
    kfm->SetSequence(1, "a.kf", 0);
    kfm->SetSequence(2, "a.kf", 1);
    kfm->SetTransition(1, 2, Kfm::TYPE_CHAIN, 1.0f);
    uint32_t result = Kfm::KFM_SUCCESS;
    uint32_t added = 0;
    // The cap of 2000 ends the loop even if the bound on chain length stops working, so that shows
    // up as a failed check and not as a hang.
    while (result == Kfm::KFM_SUCCESS && added < 2000) {
        // Sequence 5 was never set and is accepted all the same, so chain entries don't have to
        // name a known sequence.
        result = kfm->AddChainEntry(1, 2, 5, -1.0f);
        added += result == Kfm::KFM_SUCCESS ? 1 : 0;
    }
    EXPECT_EQ(result, Kfm::KFM_ERR_CHAIN_TOO_LONG);
    EXPECT_EQ(added, 998u) << "source + 998 entries + destination = 1000 IDs";
    // The 999th entry would make 1 + 999 + 1 = 1001 IDs. It must be taken out again after the
    // refusal, leaving the chain at its last valid length.
    EXPECT_EQ(kfm->GetTransition(1, 2)->m_kChainEntries.size(), 998u) << "the refused entry is removed";

    // A chain whose entry steps through itself: the recursion stops descending past the bound.
    kfm->SetSequence(3, "a.kf", 2);
    // 3 -> 3 with entry 3 needs 3 -> 3 again to get from the source to that entry, so flattening
    // would never end without the bound. The very first entry is refused and removed.
    kfm->SetTransition(3, 3, Kfm::TYPE_CHAIN, 1.0f);
    EXPECT_EQ(kfm->AddChainEntry(3, 3, 3, -1.0f), Kfm::KFM_ERR_CHAIN_TOO_LONG);
    EXPECT_TRUE(kfm->GetTransition(3, 3)->m_kChainEntries.empty());
}

} // namespace
