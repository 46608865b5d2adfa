// The part object's choices, against a recording loader: which file each part uses, which requests a
// single change or a full set makes, and how a costume hides, shows or gives way to the body parts.
#include "PartTestSupport.h"

#include "client/object/CsC_ModelTable.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace object_test;

namespace {

using Entry = CsC_PartObject::sPART_ENTRY;
using PartFiles = std::vector<std::pair<int32_t, std::string>>;

// The second column is the item type, which must suit the part index: 21 head, 22 up, 23 hand, 25
// shoes, 26 costume. A 5 after the name limits the item to wearers that exclude tamer 80001.
const std::vector<ItemSpec> kItems = {
    { 1001, 21, "HeadA" },
    { 1002, 26, "CostumeA" },
    { 1003, 26, "NoneCostume" },
    { 1004, 21, "HeadT", 1, 2, 60 }, // timed
    { 1005, 25, "ShoesA" },
    { 1006, 27, "AccA" },
    { 1007, 26, "CostumeB", 5 }, // tamer 80001 may not wear it
    { 1008, 31, "Wing" },
    { 1009, 21, "A_model_name_that_is_far_too_long_1234567" },
    { 1010, 26, "CostumeMissing" },
    { 1011, 22, "UpA" },
    { 1012, 28, "AccB" },
    { 1013, 21, "HeadW", 5 },
};

// What a body without items is made of, in the order of the part indices 0 to 4.
const PartFiles kDefaultBody = { { 0, "Head.nif" }, { 0, "Up.nif" }, { 0, "Hand.nif" }, { 0, "Down.nif" }, { 0, "Shoes.nif" } };

// Requests end up in the object's kRequests list instead of a loader, so the tests can read them
// right after the call.
class PartObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_kItems.IsLoaded());
        const std::string kBytes = ModelTableFile({ { kTamerModel, kTamerPath }, { 80002, "Data\\Tamer\\T2\\T2.kfm" } });
        ASSERT_TRUE(m_kModels.LoadFromBytes(std::vector<uint8_t>(kBytes.begin(), kBytes.end())));
        m_pPreviousModels = g_pModelTable;
        // The global points at a member of this fixture, so TearDown has to put the earlier
        // pointer back before the member is destroyed.
        g_pModelTable = &m_kModels;
        // Only the presence of these two files matters, not their content. "CostumeMissing.nif" is
        // left out on purpose for the fallback cases.
        m_kDir.WriteFile("Data/Tamer/T1/CostumeA.nif", "part");
        m_kDir.WriteFile("Data/Tamer/T1/NoneCostume.nif", "part");
        CsC_AvObject::sCREATE_INFO kCreate;
        m_kObject.Init(1, kTamerModel, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    }
    void TearDown() override
    {
        m_kObject.ResetObject();
        g_pModelTable = m_pPreviousModels;
        sTCUnit::DestroyPools(); // the recorded requests leave no units behind for other tests
    }

    // The buffer starts as "unchanged", so an expected empty name proves that the call cleared it,
    // even where it returns false.
    std::string FileOf(const Entry& kEntry, bool* pResult = nullptr)
    {
        char szName[CsC_PartObject::kFileNameChars] = "unchanged";
        const bool bResult = m_kObject.GetPartFileName(szName, kEntry);
        if (pResult != nullptr)
            *pResult = bResult;
        return szName;
    }
    // Stores a costume with its request, then forgets the requests so far.
    void WearCostume(uint32_t nItemID)
    {
        m_kObject.SetPart({ nItemID, CsC_PartObject::PART_COSTUME, -1 });
        m_kObject.kRequests.clear();
    }
    // Builds a full set from pairs of part index and item ID. Indices not named keep item 0, so
    // they stand for an empty slot, not for "leave as it is".
    static CsC_PartObject::PartSet Set(std::initializer_list<std::pair<int32_t, uint32_t>> kItemsByIndex)
    {
        CsC_PartObject::PartSet kSet;
        for (int32_t i = 0; i < CsC_PartObject::kPartInfoCount; ++i)
            kSet[i] = Entry{ 0, i, -1 };
        for (const auto& [nIndex, nItem] : kItemsByIndex)
            kSet[nIndex].nItemID = nItem;
        return kSet;
    }

    // The order of these members matters: m_kCwd needs the path of m_kDir, and the object comes
    // last so that it is destroyed before the tables.
    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{ m_kDir.Path() };
    ScopedItemTable m_kItems{ kItems };
    CsC_ModelTable m_kModels;
    CsC_ModelTable* m_pPreviousModels = nullptr;
    RecordingPartObject m_kObject;
};

} // namespace

TEST_F(PartObjectTest, PartFileNames)
{
    struct Case {
        Entry kEntry;
        int32_t nServerTime;
        const char* szFile;
        bool bResult;
        const char* szWhy;
    };
    // A body index from 0 to 4 always ends with a file: an item of the wrong type, one run out,
    // unknown or with too long a name gives the default. The costume and the accessory have no
    // default, so there the result is false. An end time of 500 counts as passed at 500 itself,
    // while 499 is still in time.
    const Case kCases[] = {
        { { 1001, 0, -1 }, 0, "HeadA.nif", true, "a head item of type 21" },
        { { 1001, 2, -1 }, 0, "Hand.nif", true, "the hands need type 23" },
        { { 1004, 0, -1 }, 0, "Head.nif", true, "a timed item without an end time" },
        { { 1004, 0, 500 }, 499, "HeadT.nif", true, "a timed item before its end" },
        { { 1004, 0, 500 }, 500, "Head.nif", true, "a timed item at its end" },
        { { 1008, 9, -1 }, 0, "Wing.nif", true, "type 31 is worn as type 30" },
        { { 1009, 0, -1 }, 0, "Head.nif", true, "a model name that does not fit" },
        { { 4242, 1, -1 }, 0, "Up.nif", true, "an item the table lacks" },
        { { 0, 4, -1 }, 0, "Shoes.nif", true, "no item" },
        { { 1, 12, -1 }, 0, "sorn_clock.nif", true, "clock item 1" },
        { { 7, 12, -1 }, 0, "sorn_clock2.nif", true, "another clock item" },
        { { 0, 10, -1 }, 0, "", true, "index 10 needs nothing" },
        { { 0, 11, -1 }, 0, "", true, "index 11 needs nothing" },
        { { 0, 6, -1 }, 0, "", false, "an accessory without an item" },
        { { 1002, 5, -1 }, 0, "CostumeA.nif", true, "a costume" },
        { { 1001, 5, -1 }, 0, "", false, "a head item as costume" },
    };
    for (const Case& kCase : kCases) {
        // Set for each case, since the object keeps the time of the previous one.
        m_kObject.nServerTime = kCase.nServerTime;
        bool bResult = false;
        EXPECT_EQ(FileOf(kCase.kEntry, &bResult), kCase.szFile) << kCase.szWhy;
        EXPECT_EQ(bResult, kCase.bResult) << kCase.szWhy;
    }
}

TEST_F(PartObjectTest, ABodyPartUnderACostumeIsRequestedOnlyWhenTheCostumeShowsTheBody)
{
    WearCostume(1003);
    m_kObject.SetPart({ 1005, CsC_PartObject::PART_SHOES, -1 });
    ASSERT_EQ(m_kObject.kRequests.size(), 1u) << "\"NoneCostume.nif\" shows the body";
    const RecordedRequest& kShoes = m_kObject.kRequests[0];
    EXPECT_EQ(kShoes.nKind, sTCUnit::KIND_PART_MODE);
    EXPECT_EQ(kShoes.dwMode, CsC_PartObject::MODE_BODY);
    EXPECT_EQ(kShoes.nPartIndex, CsC_PartObject::PART_SHOES);
    EXPECT_EQ(kShoes.kParts[0], std::make_pair(1005, std::string("ShoesA.nif")));
    // The request carries the model it was made for, which lets a result be matched against the
    // body in place when it arrives.
    EXPECT_EQ(kShoes.dwUserValue, kTamerModel);

    WearCostume(1002);
    // Neither call makes a request, but the entries must be kept, as they are what the body shows
    // once the costume comes off.
    m_kObject.SetPart({ 0, CsC_PartObject::PART_SHOES, -1 });
    m_kObject.SetPart({ 1013, CsC_PartObject::PART_HEAD, -1 });
    EXPECT_TRUE(m_kObject.kRequests.empty()) << "the shoes stay hidden under another costume";
    EXPECT_EQ(m_kObject.GetPartInfo(CsC_PartObject::PART_SHOES).nItemID, 0u) << "but the entry is stored";
    EXPECT_EQ(m_kObject.GetPartInfo(CsC_PartObject::PART_HEAD).nItemID, 1013u);

    // Item 0 takes the costume off. The helper clears the request this makes, so the one counted
    // below belongs to the head.
    WearCostume(0);
    m_kObject.SetPart({ 1013, CsC_PartObject::PART_HEAD, -1 });
    ASSERT_EQ(m_kObject.kRequests.size(), 1u);
    EXPECT_EQ(m_kObject.kRequests[0].kParts[0], std::make_pair(0, std::string("Head.nif"))) << "a head the model may not wear";
}

TEST_F(PartObjectTest, PuttingACostumeOnAndTakingItOff)
{
    m_kObject.SetPart({ 1001, CsC_PartObject::PART_HEAD, -1 });
    m_kObject.SetPart({ 1011, CsC_PartObject::PART_UP, -1 });
    // A head item in the hand slot: it is stored, but its type does not fit, so the request below
    // expects item 0 with "Hand.nif".
    m_kObject.SetPart({ 1013, CsC_PartObject::PART_HAND, -1 });
    m_kObject.kRequests.clear();

    m_kObject.SetPart({ 1002, CsC_PartObject::PART_COSTUME, -1 });
    ASSERT_EQ(m_kObject.kRequests.size(), 1u);
    EXPECT_EQ(m_kObject.kRequests[0].nKind, sTCUnit::KIND_PART_MODE);
    EXPECT_EQ(m_kObject.kRequests[0].dwMode, CsC_PartObject::MODE_COSTUME);
    EXPECT_EQ(m_kObject.kRequests[0].nPartIndex, CsC_PartObject::PART_COSTUME);
    EXPECT_EQ(m_kObject.kRequests[0].kParts[0], std::make_pair(1002, std::string("CostumeA.nif")));

    // Three ways to end up without a usable costume: no item, an item whose file is missing, and
    // one the model may not wear. After the first pass no costume is shown any more, yet the body
    // is asked for again each time.
    for (uint32_t nCostume : { 0u, 1010u, 1007u }) {
        m_kObject.kRequests.clear();
        m_kObject.SetPart({ nCostume, CsC_PartObject::PART_COSTUME, -1 });
        ASSERT_EQ(m_kObject.kRequests.size(), 1u) << nCostume;
        EXPECT_EQ(m_kObject.kRequests[0].dwMode, CsC_PartObject::MODE_BODY_AGAIN) << nCostume;
        const PartFiles kStored = { { 1001, "HeadA.nif" }, { 1011, "UpA.nif" }, { 0, "Hand.nif" }, { 0, "Down.nif" }, { 0, "Shoes.nif" } };
        EXPECT_EQ(m_kObject.kRequests[0].kParts, kStored) << "costume " << nCostume << ": the stored body parts again";
    }
}

TEST_F(PartObjectTest, FullPartSets)
{
    // One set makes one request, holding five parts and at most one extra. In costume mode the
    // costume takes the first of the five places and the others stay empty.
    struct Case {
        const char* szWhy;
        CsC_PartObject::PartSet kSet;
        uint32_t dwMode;
        PartFiles kParts;
        std::pair<int32_t, std::string> kExtra;
        uint32_t nStoredCostume;
    };
    const std::pair<int32_t, std::string> kNoExtra{ 0, "" };
    // A costume that has a file name but cannot be used stays stored, and the body falls back to
    // defaults throughout, even for the wearable head 1001. A costume entry without a file name is
    // cleared to 0 instead, and then the head item is used. Of the accessories at indices 6 to 9,
    // the one at 6 is requested.
    const Case kCases[] = {
        { "body items, one accessory of four", Set({ { 0, 1001 }, { 1, 1011 }, { 6, 1006 }, { 7, 1012 }, { 8, 1012 }, { 9, 1008 } }),
          CsC_PartObject::MODE_BODY | CsC_PartObject::MODE_EXTRA,
          { { 1001, "HeadA.nif" }, { 1011, "UpA.nif" }, { 0, "Hand.nif" }, { 0, "Down.nif" }, { 0, "Shoes.nif" } },
          { 1006, "AccA.nif" }, 0 },
        { "an item the model may not wear", Set({ { 0, 1013 } }), CsC_PartObject::MODE_BODY, kDefaultBody, kNoExtra, 0 },
        { "a costume", Set({ { 0, 1001 }, { 5, 1002 } }), CsC_PartObject::MODE_COSTUME,
          { { 1002, "CostumeA.nif" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" } }, kNoExtra, 1002 },
        { "an unwearable costume", Set({ { 0, 1001 }, { 5, 1007 } }), CsC_PartObject::MODE_BODY, kDefaultBody, kNoExtra, 1007 },
        { "a costume without its file", Set({ { 0, 1001 }, { 5, 1010 } }), CsC_PartObject::MODE_BODY, kDefaultBody, kNoExtra, 1010 },
        { "a costume without a file name is dropped", Set({ { 0, 1001 }, { 5, 1001 } }), CsC_PartObject::MODE_BODY,
          { { 1001, "HeadA.nif" }, { 0, "Up.nif" }, { 0, "Hand.nif" }, { 0, "Down.nif" }, { 0, "Shoes.nif" } }, kNoExtra, 0 },
    };
    for (const Case& kCase : kCases) {
        // The same object serves all cases. That works because a set replaces every entry, so
        // nothing of the previous case remains.
        m_kObject.kRequests.clear();
        m_kObject.SetParts(kCase.kSet, false);
        ASSERT_EQ(m_kObject.kRequests.size(), 1u) << kCase.szWhy;
        const RecordedRequest& kRequest = m_kObject.kRequests[0];
        EXPECT_EQ(kRequest.nKind, sTCUnit::KIND_PART) << kCase.szWhy;
        EXPECT_EQ(kRequest.dwMode, kCase.dwMode) << kCase.szWhy;
        EXPECT_EQ(kRequest.kParts, kCase.kParts) << kCase.szWhy;
        EXPECT_EQ(kRequest.kExtra, kCase.kExtra) << kCase.szWhy;
        EXPECT_EQ(m_kObject.GetPartInfo(CsC_PartObject::PART_COSTUME).nItemID, kCase.nStoredCostume) << kCase.szWhy;
    }
}

TEST_F(PartObjectTest, ModelChangeAsksForTheNewBodyAndItsPartsFromItsFolder)
{
    // With true the body is requested as well, and before the parts, hence two requests; the cases
    // with false make one.
    m_kObject.SetParts(Set({ { 0, 1001 } }), true);
    ASSERT_EQ(m_kObject.kRequests.size(), 2u);
    EXPECT_EQ(m_kObject.kRequests[0].nKind, sTCUnit::KIND_KFM);
    EXPECT_EQ(m_kObject.kRequests[0].kPath, kTamerPath);
    EXPECT_STREQ(m_kObject.GetModelDir(), kTamerDir);

    m_kObject.kRequests.clear();
    // Takes no part set: the entries stored by the earlier SetParts are used again, now for model
    // 80002.
    m_kObject.ChangeModelWithParts(80002);
    ASSERT_EQ(m_kObject.kRequests.size(), 2u);
    EXPECT_EQ(m_kObject.kRequests[0].kPath, "Data\\Tamer\\T2\\T2.kfm");
    EXPECT_EQ(m_kObject.kRequests[1].dwUserValue, 80002u) << "the parts are asked for the new model";
    EXPECT_EQ(m_kObject.kRequests[1].kParts[0], std::make_pair(1001, std::string("HeadA.nif"))) << "with the stored entries";
    // The folder changes with the request, before any result has come in, because the part paths
    // are built from it.
    EXPECT_STREQ(m_kObject.GetModelDir(), "Data\\Tamer\\T2");
}

TEST_F(PartObjectTest, AccessoryClockAndStoredOnlyEntries)
{
    struct Case {
        Entry kEntry;
        int32_t nKind; // -1: nothing requested
        uint32_t dwMode;
        std::pair<int32_t, std::string> kFirst;
    };
    // Index 6 without an item makes an empty-part request, so that a worn accessory can be taken
    // off. Indices 7, 9, 10, 11 and 13 make no request, whatever their item.
    const Case kCases[] = {
        { { 1006, 6, -1 }, sTCUnit::KIND_PART_MODE, CsC_PartObject::MODE_EXTRA, { 1006, "AccA.nif" } },
        { { 0, 6, -1 }, sTCUnit::KIND_EMPTY_PART, 0, { 0, "" } },
        { { 1012, 7, -1 }, -1, 0, {} },
        { { 1008, 9, -1 }, -1, 0, {} },
        { { 1001, 10, -1 }, -1, 0, {} },
        { { 1001, 11, -1 }, -1, 0, {} },
        { { 1, 12, -1 }, sTCUnit::KIND_PART_MODE, CsC_PartObject::MODE_EXTRA, { 1, "sorn_clock.nif" } },
        { { 1001, 13, -1 }, -1, 0, {} },
    };
    for (const Case& kCase : kCases) {
        m_kObject.kRequests.clear();
        m_kObject.SetPart(kCase.kEntry);
        const std::string kWhy = "index " + std::to_string(kCase.kEntry.nPartIndex);
        if (kCase.nKind < 0) {
            EXPECT_TRUE(m_kObject.kRequests.empty()) << kWhy;
            // No request exists to look at, so the checks below are skipped.
            continue;
        }
        ASSERT_EQ(m_kObject.kRequests.size(), 1u) << kWhy;
        EXPECT_EQ(m_kObject.kRequests[0].nKind, kCase.nKind) << kWhy;
        EXPECT_EQ(m_kObject.kRequests[0].dwMode, kCase.dwMode) << kWhy;
        EXPECT_EQ(m_kObject.kRequests[0].nPartIndex, kCase.kEntry.nPartIndex) << kWhy;
        EXPECT_EQ(m_kObject.kRequests[0].kParts[0], kCase.kFirst) << kWhy;
    }
    // Making no request does not mean the entry was ignored: the item set in the loop is still
    // there.
    EXPECT_EQ(m_kObject.GetPartInfo(10).nItemID, 1001u) << "index 10 is stored";
}
