// A map-object model's user data: the "UserPropBuffer" keys of its first visible child, read from model
// NIFs written by the engine's own writer, the records they make, and the release of those records.
#include "MapTestSupport.h"

#include "client/map/CsGBObjectResMng.h"
#include "client/map/CsPathEngine.h"
#include "client/map/sUSER_DEFINE.h"

#include "engine/animation/controllers/NiAlphaController.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "pack/PackArchives.h"
#include "pack/PackPathHash.h"
#include "platform/pathfinding/GroundFormat.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

using namespace map_test;

namespace {

// A model "Scene Root" holding "Dummy01" (never the first visible child) and "Box", which carries the
// text (when given) and a material whose alpha controller starts out inactive, clamped and on
// application-init time; written to bytes and read back.
NiPointer<NiNode> LoadModel(const char* szText)
{
    NiTriShape* pBox = Triangle("Box");
    // The order of the children matters: it puts "Box" at index 1, where ControllerOf looks for
    // it.
    NiPointer<NiNode> spModel = Node("Scene Root", {Triangle("Dummy01"), pBox});
    // A null text leaves the box with no extra data at all, which is a different input from the
    // empty string in the key table.
    if (szText != nullptr)
        pBox->AddExtraData(NiSharedString("UserPropBuffer"), new NiStringExtraData(NiSharedString(szText)));
    auto* pMaterial = new NiMaterialProperty();
    pBox->AddProperty(pMaterial);
    auto* pAlpha = new NiAlphaController();
    pAlpha->PutInterpolator(new NiFloatInterpolator(1.0f), 0);
    pAlpha->SetTarget(pMaterial);
    // These three settings are the opposite of what an animation key produces (APP_TIME, active,
    // LOOP), so a controller the parser touched can be told from one it left alone.
    pAlpha->SetAnimType(NiTimeController::APP_INIT);
    pAlpha->SetActive(false);
    pAlpha->SetCycleType(NiTimeController::CLAMP);

    NifStream kOut;
    kOut.InsertTopObject(spModel);
    char* pBytes = nullptr;
    uint32_t nSize = 0;
    // EXPECT is used here because gtest's ASSERT macros return without a value and so do not
    // compile in a function that returns one.
    EXPECT_TRUE(kOut.SaveBuffer(pBytes, nSize));
    NifStream kIn;
    const bool bLoaded = kIn.LoadBuffer(pBytes, nSize);
    // The bytes are freed before the load result is checked, so they are released whether or not
    // it succeeded.
    NiMemFree(pBytes);
    EXPECT_TRUE(bLoaded);
    // The smart pointer takes its reference while kIn still exists; a raw pointer would depend on
    // the stream, which ends with this function.
    return NiPointer<NiNode>(NiTypeCastTo<NiNode>(kIn.GetTopObjectAt(0)));
}

// Returns the first controller on the box's material, the alpha controller LoadModel attached. The
// pointer is borrowed, so the model must outlive it.
NiTimeController* ControllerOf(NiNode* pModel)
{
    NiAVObject* pBox = pModel->GetAt(1);
    return pBox->GetPropertyByType(NiProperty::TYPE_MATERIAL)->GetControllers();
}

// Has is asked before Get because Get adds an empty slot for a code that is not there, which would
// upset later checks of the map. The dynamic_cast also gives null for a record of another type, so
// a caller's null check covers both a missing and a mistyped record.
template <class RECORD> const RECORD* Record(sUSER_DEFINE& kUserDefine, int32_t nType)
{
    return kUserDefine.Has(nType) ? dynamic_cast<const RECORD*>(kUserDefine.Get(nType)) : nullptr;
}

// Copies the quest IDs out, one list per condition in stored order, so a whole record compares
// with one nested literal such as {{101, 102}, {205}}.
std::vector<std::list<int32_t>> Conditions(const sUDD_QuestBase* pQuest)
{
    std::vector<std::list<int32_t>> kIDs;
    for (const sQUEST_CONDITION* pCondition : pQuest->m_List)
        kIDs.push_back(pCondition->m_QuestIDs);
    return kIDs;
}

// The world engine's user-data pool for the test; every record taken goes back released.
class UserDefine : public testing::Test
{
protected:
    // The 2 is no upper limit on records in use: the key table takes one per row and returns none
    // until the destructor runs.
    UserDefine() { g_pUserDefinePool = new CsGBPool<sUSER_DEFINE>(2); }
    ~UserDefine() override
    {
        for (sUSER_DEFINE* pUserDefine : m_kTaken) {
            // The records inside are released before the object goes back, as the pool may hand it
            // out again. In a derived fixture this runs after that fixture's own members are gone,
            // so a path agent has to be released within the test itself.
            pUserDefine->ReleaseAll();
            g_pUserDefinePool->Return(pUserDefine);
        }
        delete g_pUserDefinePool;
        g_pUserDefinePool = nullptr;
    }

    // Reads the text through a fresh model and notes the result for the destructor to return. The
    // model ends with this call while the parsed data stays valid, so tests that look at
    // controllers load the model themselves.
    sUSER_DEFINE& Parse(const char* szText)
    {
        NiPointer<NiNode> spModel = LoadModel(szText);
        sUSER_DEFINE* pUserDefine = m_kResMng.ParseUserDefine("Data\\Map\\Box.nif", spModel);
        EXPECT_NE(pUserDefine, nullptr);
        m_kTaken.push_back(pUserDefine);
        return *pUserDefine;
    }

    CsGBObjectResMng m_kResMng;
    // Records still out of the pool. A test that returns one by hand must clear this list, or the
    // destructor would release and return it again.
    std::vector<sUSER_DEFINE*> m_kTaken;
};

// One row: a text, the exact flag word it must give, and a check of its records. The flags are
// compared for equality, so an extra bit fails as surely as a missing one.
struct KeyCase
{
    // Not owned: strings built at run time, such as kLong, have to outlive the table.
    const char* szText;
    uint32_t dwFlags;
    // Being a separate call, a failed ASSERT inside leaves only this check, and the loop goes on
    // to the next row.
    std::function<void(sUSER_DEFINE&)> fnCheck;
};

// Looks at the map directly, since asking through Get would itself add entries.
void NoRecords(sUSER_DEFINE& kUserDefine)
{
    EXPECT_TRUE(kUserDefine.m_UDDMap.empty());
}

TEST_F(UserDefine, EachKeySetsItsFlagsAndRecord)
{
    const std::string kLong = std::string(100, 'n') + ",pt"; // the rest of a cut token is not a token
    const std::string kLongSound = "sd,1,1,1," + std::string(70, 'f') + ".wav";
    // Keys match as whole tokens, case and blanks included: "ns\r\n" keeps its carriage return,
    // and " ns", "ns " and "NS" are other words, so these rows give 0. Reading ends at "no": in
    // the first row the "ro,60" behind it leaves neither the 0x1000 flag nor a record. Flags of
    // several keys add up, as in "ns,anir", where 0x1 and 0x100000 make 0x100001.
    const KeyCase akCases[] = {
        {"pt,ca,no,ro,60", 0x410, NoRecords},
        {"ro,60", 0x1000,
         [](sUSER_DEFINE& k) {
             const auto* pRotation = Record<sUDD_Rotation>(k, UDD_ROTATION);
             ASSERT_NE(pRotation, nullptr);
             // The speed is divided by 60 and turned from degrees into radians: 60 / 60 * pi / 180
             // = 0.017453292.
             EXPECT_FLOAT_EQ(pRotation->fSpeed, 0.017453292f);
             EXPECT_EQ(pRotation->fMin, 0.0f);
             EXPECT_EQ(pRotation->fMax, 0.0f);
         }},
        {"rol,60,-45,45", 0x2000,
         [](sUSER_DEFINE& k) {
             const auto* pRotation = Record<sUDD_Rotation>(k, UDD_ROTATION);
             ASSERT_NE(pRotation, nullptr);
             EXPECT_FLOAT_EQ(pRotation->fSpeed, 0.017453292f);
             // The limits are turned into radians without the division by 60 that the speed gets:
             // -45 * pi / 180 = -0.7853982.
             EXPECT_FLOAT_EQ(pRotation->fMin, -0.7853982f);
             EXPECT_FLOAT_EQ(pRotation->fMax, 0.7853982f);
         }},
        {"ca,nopick,ef", 0x12000300, NoRecords},
        {"dm,64", 0x10080,
         [](sUSER_DEFINE& k) {
             const auto* pDarkMap = Record<sUDD_DARKMAP>(k, UDD_DARKMAP);
             ASSERT_NE(pDarkMap, nullptr);
             EXPECT_EQ(pDarkMap->nSize, 64);
         }},
        {"sd,5,3,20,bird.wav", 0x200000,
         [](sUSER_DEFINE& k) {
             const auto* pSound = Record<sUDD_Sound>(k, UDD_SOUND);
             ASSERT_NE(pSound, nullptr);
             EXPECT_EQ(pSound->fInterval, 5.0f);
             // Distances are multiplied by 100, so 3 and 20 become 300 and 2000, while the
             // interval of 5 is kept as written.
             EXPECT_EQ(pSound->fMinDist, 300.0f);
             EXPECT_EQ(pSound->fMaxDist, 2000.0f);
             // The text gives the bare file name; the parser puts the folder in front.
             EXPECT_STREQ(pSound->szFile, "Map\\bird.wav");
         }},
        {"thp", 0x20000, NoRecords},
        {"ns,ani,cap,table,shadow,nf,nl,tbp,cc,awani,skin,f1", 0xC44BE3, NoRecords},
        {"queston,2,101,102,queston,1,205", 0x4000000,
         [](sUSER_DEFINE& k) {
             // A second queston does not replace the first: both share one record, and the later
             // key appends its condition to the list.
             EXPECT_EQ(k.m_UDDMap.size(), 1u);
             const auto* pQuest = Record<sUDD_QuestOn>(k, UDD_QUEST_ON);
             ASSERT_NE(pQuest, nullptr);
             // The first number after the key counts the IDs that follow, so 2 takes 101 and 102
             // and the next token is a key again.
             EXPECT_EQ(Conditions(pQuest), (std::vector<std::list<int32_t>>{{101, 102}, {205}}));
         }},
        {"questoff,1,7", 0x8000000,
         [](sUSER_DEFINE& k) {
             const auto* pQuest = Record<sUDD_QuestOff>(k, UDD_QUEST_OFF);
             ASSERT_NE(pQuest, nullptr);
             EXPECT_EQ(Conditions(pQuest), (std::vector<std::list<int32_t>>{{7}}));
         }},
        {"actor,Gate Keeper", 0x4,
         [](sUSER_DEFINE& k) {
             const auto* pActor = Record<sUDD_ACTOR>(k, UDD_ACTOR);
             ASSERT_NE(pActor, nullptr);
             EXPECT_STREQ(pActor->szName, "Gate Keeper");
         }},
        {"actor,", 0x4,
         [](sUSER_DEFINE& k) {
             const auto* pActor = Record<sUDD_ACTOR>(k, UDD_ACTOR);
             ASSERT_NE(pActor, nullptr);
             // A missing name still makes the record and sets the flag, so having the record does
             // not mean having a name.
             EXPECT_STREQ(pActor->szName, "");
         }},
        {"actor,abcdefghijklmnopqrstuvwxyz0123456789", 0x4,
         [](sUSER_DEFINE& k) {
             const auto* pActor = Record<sUDD_ACTOR>(k, UDD_ACTOR);
             ASSERT_NE(pActor, nullptr);
             // The 36 characters given are cut to what fits, unlike a sound's file name, which is
             // dropped when too long.
             EXPECT_STREQ(pActor->szName, "abcdefghijklmnopqrstuvwxyz01234") << "31 characters";
         }},
        {"act,Door01", 0x80000,
         [](sUSER_DEFINE& k) {
             const auto* pAct = Record<sUDD_ACT>(k, UDD_ACT);
             ASSERT_NE(pAct, nullptr);
             // The record keeps the hash of the name, not the name. It is stored signed, so the
             // expected value is cast the same way before comparing.
             EXPECT_EQ(pAct->nKey, static_cast<int32_t>(PackPathHash("Door01")));
         }},
        {"path,Wall,10,20,30,40", 0x20000000,
         [](sUSER_DEFINE& k) {
             const auto* pPath = Record<sUDD_PATH>(k, UDD_PATH);
             ASSERT_NE(pPath, nullptr);
             EXPECT_EQ(pPath->nKey, static_cast<int32_t>(PackPathHash("Wall")));
             // Reading only stores the numbers. No obstacle is placed, so the release tests set
             // pAgent themselves.
             EXPECT_EQ(pPath->pAgent, nullptr);
             EXPECT_EQ(std::vector<int32_t>(pPath->nValue, pPath->nValue + 4), (std::vector<int32_t>{10, 20, 30, 40}));
         }},
        {"ro,", 0x1000,
         [](sUSER_DEFINE& k) {
             const auto* pRotation = Record<sUDD_Rotation>(k, UDD_ROTATION);
             ASSERT_NE(pRotation, nullptr);
             // A value missing at the end of the text reads as 0, and the record is made all the
             // same.
             EXPECT_EQ(pRotation->fSpeed, 0.0f);
         }},
        {"ns,anir", 0x100001,
         [](sUSER_DEFINE& k) {
             const auto* pRandom = Record<sUDD_ANI_RANDOM>(k, UDD_ANI_RANDOM);
             ASSERT_NE(pRandom, nullptr);
             EXPECT_EQ(pRandom->nMin, 0);
             EXPECT_EQ(pRandom->nMax, 0);
         }},
        {"anir,100,900", 0x100000,
         [](sUSER_DEFINE& k) {
             const auto* pRandom = Record<sUDD_ANI_RANDOM>(k, UDD_ANI_RANDOM);
             ASSERT_NE(pRandom, nullptr);
             EXPECT_EQ(pRandom->nMin, 100);
             EXPECT_EQ(pRandom->nMax, 900);
         }},
        {"ns\r\n", 0, NoRecords},
        {" ns,ns ,NS", 0, NoRecords},
        {"ro,60,ro,120", 0x1000,
         [](sUSER_DEFINE& k) {
             // A repeated ro leaves one record with the later value: 120 / 60 is 2 degrees, twice
             // the speed of the "ro,60" row.
             EXPECT_EQ(k.m_UDDMap.size(), 1u);
             const auto* pRotation = Record<sUDD_Rotation>(k, UDD_ROTATION);
             ASSERT_NE(pRotation, nullptr);
             EXPECT_FLOAT_EQ(pRotation->fSpeed, 2.0f * 0.017453292f);
         }},
        {kLong.c_str(), 0x400, NoRecords},
        {kLongSound.c_str(), 0x200000,
         [](sUSER_DEFINE& k) {
             const auto* pSound = Record<sUDD_Sound>(k, UDD_SOUND);
             ASSERT_NE(pSound, nullptr);
             // The name here has 74 characters. The flag and the values before it are kept, so a
             // maximum distance of 1 still becomes 100.
             EXPECT_STREQ(pSound->szFile, "") << "a name that does not fit names no file";
             EXPECT_EQ(pSound->fMaxDist, 100.0f);
         }},
        {"queston,1000000,5", 0x4000000,
         [](sUSER_DEFINE& k) {
             const auto* pQuest = Record<sUDD_QuestOn>(k, UDD_QUEST_ON);
             ASSERT_NE(pQuest, nullptr);
             // The count is only an upper bound: reading stops with the text, so a count of
             // 1000000 gives the one ID present and no run of zeros.
             EXPECT_EQ(Conditions(pQuest), (std::vector<std::list<int32_t>>{{5}}));
         }},
        {"queston,0,5", 0x4000000,
         [](sUSER_DEFINE& k) {
             const auto* pQuest = Record<sUDD_QuestOn>(k, UDD_QUEST_ON);
             ASSERT_NE(pQuest, nullptr);
             // A count of 0 still adds a condition, one without IDs. The 5 left over sets no flag
             // of its own.
             EXPECT_EQ(Conditions(pQuest), (std::vector<std::list<int32_t>>{{}})) << "an empty condition";
         }},
        {"", 0, NoRecords},
    };
    for (const KeyCase& kCase : akCases) {
        SCOPED_TRACE(kCase.szText);
        sUSER_DEFINE& kUserDefine = Parse(kCase.szText);
        EXPECT_EQ(kUserDefine.m_dwFlags, kCase.dwFlags);
        kCase.fnCheck(kUserDefine);
    }
}

TEST_F(UserDefine, AModelWithoutTheTextHasNoFlagsNoOptionAndNoRecords)
{
    // With no text on the box a record is still handed out, just an empty one; null is the answer
    // for a missing pool.
    sUSER_DEFINE& kUserDefine = Parse(nullptr);
    EXPECT_EQ(kUserDefine.m_dwFlags, 0u);
    EXPECT_EQ(kUserDefine.m_nModelOption, 0);
    EXPECT_TRUE(kUserDefine.m_UDDMap.empty());
}

TEST_F(UserDefine, TheRecordComesFromThePoolAndItsOldValuesAreCleared)
{
    const size_t nFree = g_pUserDefinePool->GetFreeCount();
    sUSER_DEFINE& kFirst = Parse("pt");
    EXPECT_EQ(g_pUserDefinePool->GetFreeCount(), nFree - 1);
    // A non-zero option, along with the flag from "pt", gives the next user of this record
    // something that must be cleared.
    kFirst.m_nModelOption = 3;
    kFirst.ReleaseAll();
    g_pUserDefinePool->Return(&kFirst);
    m_kTaken.clear();
    sUSER_DEFINE& kSecond = Parse(nullptr);
    // Without this the checks below could be looking at a different, unused record and would prove
    // nothing about clearing.
    EXPECT_EQ(&kSecond, &kFirst) << "the last one given back";
    EXPECT_EQ(kSecond.m_dwFlags, 0u);
    EXPECT_EQ(kSecond.m_nModelOption, 0);
}

TEST_F(UserDefine, WithoutThePoolNothingIsRead)
{
    CsGBPool<sUSER_DEFINE>* const pPool = std::exchange(g_pUserDefinePool, nullptr);
    NiPointer<NiNode> spModel = LoadModel("pt");
    // EXPECT rather than ASSERT, so the pool is put back below even on failure; the destructor
    // deletes whatever the global points to.
    EXPECT_EQ(m_kResMng.ParseUserDefine("Data\\Map\\Box.nif", spModel), nullptr);
    g_pUserDefinePool = pPool;
}

TEST_F(UserDefine, AnimationKeysSetEveryControllerToApplicationTimeActiveAndLooping)
{
    // Any one of the three animation keys is enough, and the last text shows that a key ahead of
    // "no" still counts.
    for (const char* szText : {"ani", "awani", "anir,1,2", "ca,ani,no"}) {
        SCOPED_TRACE(szText);
        NiPointer<NiNode> spModel = LoadModel(szText);
        NiTimeController* pController = ControllerOf(spModel);
        ASSERT_NE(pController, nullptr);
        // Without this starting state the checks after parsing would pass even if the parser did
        // nothing.
        ASSERT_FALSE(pController->GetActive()) << "as written";
        m_kTaken.push_back(m_kResMng.ParseUserDefine("Data\\Map\\Box.nif", spModel));
        EXPECT_TRUE(pController->GetActive());
        EXPECT_EQ(pController->GetAnimType(), NiTimeController::APP_TIME);
        EXPECT_EQ(pController->GetCycleType(), NiTimeController::LOOP);
    }
    // In "no,ani" the animation key comes after reading has ended, and "animate" only begins like
    // a key.
    for (const char* szText : {"ca", "no,ani", "animate"}) {
        SCOPED_TRACE(szText);
        NiPointer<NiNode> spModel = LoadModel(szText);
        m_kTaken.push_back(m_kResMng.ParseUserDefine("Data\\Map\\Box.nif", spModel));
        EXPECT_FALSE(ControllerOf(spModel)->GetActive()) << "controllers stay as loaded";
        EXPECT_EQ(ControllerOf(spModel)->GetCycleType(), NiTimeController::CLAMP);
    }
}

TEST_F(UserDefine, RecordsAreKeptUnderTheirTypeCode)
{
    // Nine keys that carry a record, each used once. The comparison at the end fixes the order in
    // which the map yields them as well as which are present.
    sUSER_DEFINE& kUserDefine =
        Parse("actor,A,ro,1,dm,8,act,B,anir,1,2,sd,1,1,1,a.wav,queston,1,1,questoff,1,2,path,C,1,2,3,4");
    std::vector<int32_t> kTypes;
    for (const auto& [nType, pRecord] : kUserDefine.m_UDDMap) {
        kTypes.push_back(nType);
        ASSERT_NE(pRecord, nullptr);
        EXPECT_EQ(pRecord->GetType(), nType);
    }
    EXPECT_EQ(kTypes, (std::vector<int32_t>{UDD_ACTOR, UDD_ROTATION, UDD_DARKMAP, UDD_ACT, UDD_ANI_RANDOM, UDD_SOUND,
                                            UDD_QUEST_ON, UDD_QUEST_OFF, UDD_PATH}));
}

TEST_F(UserDefine, GetMakesAnEmptySlotAndSetFillsIt)
{
    sUSER_DEFINE& kUserDefine = Parse(nullptr);
    EXPECT_FALSE(kUserDefine.Has(UDD_ACTOR));
    // Looking up an absent code stores a null record under it, so Has then means that a slot
    // exists, not that it is filled.
    EXPECT_EQ(kUserDefine.Get(UDD_ACTOR), nullptr);
    EXPECT_TRUE(kUserDefine.Has(UDD_ACTOR)) << "the lookup made the slot";
    auto* pActor = new sUDD_ACTOR();
    // The map takes over the record: ReleaseAll in the fixture's destructor deletes it, so the
    // test must not.
    kUserDefine.Set(pActor, UDD_ACTOR);
    EXPECT_EQ(kUserDefine.Get(UDD_ACTOR), pActor);
}

// --- releasing ---

iPathTestHooks* PathHooks()
{
    // GetModuleHandleW finds only a module that is already loaded, so SetUp calls this after the
    // engine's Init. The hooks are looked up by ordinal, not by name.
    const auto pfnHooks = reinterpret_cast<tPathFinderTestHooks>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(kPathFinderDllName), MAKEINTRESOURCEA(kPathFinderTestHooksOrdinal))));
    return pfnHooks != nullptr ? pfnHooks() : nullptr;
}

// The user-data pool and the world engine's path finder over a 3000 x 3000 ground.
class UserDefineRelease : public UserDefine
{
protected:
    // Releasing a path record works through the global g_pPathEngine, so it has to point at this
    // fixture's engine.
    UserDefineRelease() : m_kCwd(m_kFolder.Path()) { m_pPrevious = std::exchange(g_pPathEngine, &m_kEngine); }
    ~UserDefineRelease() override
    {
        // The destructor body runs before the members are destroyed, so the global stops pointing
        // at m_kEngine while that still exists.
        g_pPathEngine = m_pPrevious;
        PackShutdown();
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_kEngine.Init());
        // Written into the temporary folder and loaded below by the same relative path, which
        // works because that folder is the current directory.
        m_kFolder.WriteFile("Map\\A.xml", pathfinding::WriteGround(pathfinding::MakeRectangleGround(0, 0, 3000, 3000)));
        ASSERT_TRUE(m_kEngine.LoadGround("Map\\A.xml"));
        m_pHooks = PathHooks();
        ASSERT_NE(m_pHooks, nullptr);
    }

    // Declared before m_kCwd, which is built from its path. Members end in reverse order, so the
    // current directory is given up before the folder goes; Windows does not remove a directory
    // that is still current.
    test::TempDir m_kFolder;
    test::ScopedCurrentDirectory m_kCwd;
    test::MessageBoxRecorder m_kBoxes;
    CsPathEngine m_kEngine;
    CsPathEngine* m_pPrevious = nullptr;
    iPathTestHooks* m_pHooks = nullptr;
};

// Counts the records deleted.
struct CountedRecord : sUDD_ACTOR
{
    // ReleaseAll deletes through a base pointer, so this count rises only because the record
    // destructors are virtual.
    ~CountedRecord() override { ++s_nDeleted; }
    // Shared by all instances and outliving them, so a test sets it to 0 before counting.
    static inline int s_nDeleted = 0;
};

TEST_F(UserDefineRelease, ReleaseAllDeletesEveryRecordDestroysThePathAgentOnceAndEmptiesTheMap)
{
    sUSER_DEFINE& kUserDefine = Parse("path,Wall,100,100,0,0,queston,1,5,questoff,2,6,7,ro,10");
    auto* pPath = static_cast<sUDD_PATH*>(kUserDefine.Get(UDD_PATH));
    // Agents are counted against this starting number, so the checks do not depend on how many
    // were alive before.
    const int32_t nAgents = m_pHooks->GetLiveAgentCount();
    pPath->pAgent = m_kEngine.AddBoxObstacle(1500.0f, 1500.0f, 100, 100);
    ASSERT_NE(pPath->pAgent, nullptr);
    ASSERT_EQ(m_pHooks->GetLiveAgentCount(), nAgents + 1);
    CountedRecord::s_nDeleted = 0;
    kUserDefine.Set(new CountedRecord(), UDD_ACTOR);

    kUserDefine.ReleaseAll();
    EXPECT_EQ(m_pHooks->GetLiveAgentCount(), nAgents) << "the agent is destroyed";
    EXPECT_EQ(CountedRecord::s_nDeleted, 1);
    EXPECT_TRUE(kUserDefine.m_UDDMap.empty());
    // The map is already empty, so a second call finds neither a record to delete nor an agent to
    // destroy.
    kUserDefine.ReleaseAll();
    EXPECT_EQ(CountedRecord::s_nDeleted, 1) << "nothing is released twice";

    const size_t nFree = g_pUserDefinePool->GetFreeCount();
    g_pUserDefinePool->Return(&kUserDefine);
    m_kTaken.clear();
    EXPECT_EQ(g_pUserDefinePool->GetFreeCount(), nFree + 1) << "back in its pool";
}

TEST_F(UserDefineRelease, AReleasedObstacleNoLongerBlocksAndASecondReleaseDoesNothing)
{
    CsPath kWalker;
    // The walker at x 500 and its goal at x 2500 share y 1500 with the obstacle at x 1500, so the
    // straight way runs into it.
    ASSERT_NE(m_kEngine.PlaceAgent(kWalker, 500.0f, 1500.0f), nullptr);
    sUDD_PATH kPath;
    kPath.pAgent = m_kEngine.AddBoxObstacle(1500.0f, 1500.0f, 100, 100);
    ASSERT_FALSE(m_kEngine.CanMoveTo(kWalker, 2500.0f, 1500.0f));
    const int32_t nAgents = m_pHooks->GetLiveAgentCount();
    kPath.Release();
    // The cleared pointer is what leaves the second Release nothing to destroy.
    EXPECT_EQ(kPath.pAgent, nullptr);
    EXPECT_EQ(m_pHooks->GetLiveAgentCount(), nAgents - 1);
    EXPECT_TRUE(m_kEngine.CanMoveTo(kWalker, 2500.0f, 1500.0f));
    kPath.Release();
    EXPECT_EQ(m_pHooks->GetLiveAgentCount(), nAgents - 1);
}

TEST_F(UserDefineRelease, WithoutThePathFinderTheAgentIsOnlyForgotten)
{
    sUDD_PATH kPath;
    kPath.pAgent = m_kEngine.AddBoxObstacle(1500.0f, 1500.0f, 100, 100);
    const int32_t nAgents = m_pHooks->GetLiveAgentCount();
    // Only the global is cleared. The engine itself lives on, so the hooks can still show that the
    // agent was not destroyed.
    g_pPathEngine = nullptr;
    kPath.Release();
    EXPECT_EQ(kPath.pAgent, nullptr);
    EXPECT_EQ(m_pHooks->GetLiveAgentCount(), nAgents) << "left to the path finder's own end";
}

TEST_F(UserDefineRelease, AfterTheGroundIsReleasedTheAgentIsStillDestroyed)
{
    sUDD_PATH kPath;
    kPath.pAgent = m_kEngine.AddBoxObstacle(1500.0f, 1500.0f, 100, 100);
    ASSERT_NE(kPath.pAgent, nullptr);
    const int32_t nAgents = m_pHooks->GetLiveAgentCount();
    // Releasing the ground leaves the agent count alone, so the record still owns a live agent and
    // has to release it.
    m_kEngine.ReleaseGround();
    EXPECT_EQ(m_pHooks->GetLiveAgentCount(), nAgents) << "an agent outlives the ground it stands on";
    kPath.Release();
    EXPECT_EQ(m_pHooks->GetLiveAgentCount(), nAgents - 1);
}

} // namespace
