/*
 * Builds the surroundings an enchant card scene test runs in. SetUp writes the room models to
 * disk, points the game's globals at test doubles and swaps in plain window creators, and TearDown
 * puts the globals and creators back. DealCards brings the scene to its choosing state, after
 * which Frame drives it one update at a time. Picks, effects, updates and draws are recorded by
 * the doubles for the test to compare.
 */
#include "KestCenterTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"

#include "engine/main/scene/NiNode.h"

#include <filesystem>

namespace kest_test {

namespace {

// A creator takes no arguments, so the window type is baked in as the template argument:
// MakePlain<14> makes a PlainWindow of type 14.
template <size_t N> cBaseWindow* MakePlain()
{
    return new PlainWindow(static_cast<int>(N));
}

constexpr std::pair<int, UI::WindowCreator> kCreators[] = {
    {5, &MakePlain<5>},   {14, &MakePlain<14>}, {50, &MakePlain<50>},
    {52, &MakePlain<52>}, {66, &MakePlain<66>}, {96, &MakePlain<96>}};

} // namespace

void WriteRoomModels(const std::filesystem::path& kFolder, bool bPedestals)
{
    const std::filesystem::path kDir = kFolder / "Data" / "etcobject" / "KestCenter";
    NiPointer<NiNode> spRoom = new NiNode();
    for (const char* szName : {"ehchant_terminal", "exit"}) {
        NiPointer<NiNode> spPart = new NiNode();
        spPart->SetName(szName);
        spRoom->AttachChild(spPart);
    }
    // The pedestals are squares rather than empty nodes because the geometry gives them a bound; a
    // fixture whose WithPedestals returns false gets a room without them.
    if (bPedestals) {
        for (int i = 0; i < 2; ++i) {
            NiPointer<NiTriShape> spBox = test::NamedSquare(i == 0 ? "Pelko_Box01" : "Pelko_Box02", kBoxHalf);
            spBox->SetTranslate(kBoxPos[i]);
            spRoom->AttachChild(spBox);
        }
    }
    EXPECT_TRUE(test::SaveNif(spRoom, kDir / "F_KEST_base.nif"));
    for (const char* szFile : {"C_Gradation_0001.nif", "D_Gradation_0001.nif"}) {
        NiPointer<NiNode> spLight = new NiNode();
        EXPECT_TRUE(test::SaveNif(spLight, kDir / szFile));
    }
}

// --- the picks ---

bool PickWorld::PickRay(NiAVObject* pNode, int32_t nScreenX, int32_t nScreenY)
{
    // A missing node or name is recorded as an empty string, since a std::string must not be built
    // from a null pointer.
    const char* szName = pNode != nullptr ? static_cast<const char*>(pNode->GetName()) : nullptr;
    const std::string kName = szName != nullptr ? szName : "";
    kPicked.push_back(kName);
    Note("pick " + kName, {static_cast<float>(nScreenX), static_cast<float>(nScreenY)});
    return kHits.count(kName) != 0;
}

// --- the partners ---

PedestalPartner::PedestalPartner(const NiPoint3& kPos) : StandingCharacter(L"Agu", 31001, kPos)
{
    m_fModelSize = kPartnerSize;
}

bool PedestalPartner::AddEffect(const char* szFile, float fScale, uint32_t dwAttach, bool /*bUrgent*/)
{
    kEffects.push_back({szFile, fScale, dwAttach});
    return true;
}

void PedestalPartner::Update(float /*fDeltaTime*/, int32_t /*nUnused*/)
{
    ++nUpdates;
}

int32_t PedestalPartner::Render()
{
    ++nRenders;
    return 1;
}

// --- the fixture ---

void KestCenterTest::SetUp()
{
    test::UITest::SetUp();
    SetSceneCharacters(m_kSeam, &m_kTamer, &m_kPartner);
    m_kSeam.kAddTempPartner = [this](const NiPoint3& kPos) {
        m_kCopies.push_back(std::make_unique<PedestalPartner>(kPos));
        // The copy is already in the list when it is named, so the first one becomes "copy 1". The
        // returned pointer stays valid as the list grows, because the list holds owning pointers
        // and not the objects.
        m_kSeam.kNames[m_kCopies.back().get()] = "copy " + std::to_string(m_kCopies.size());
        return m_kCopies.back().get();
    };
    m_kHooks.KeepDeleted();
    m_kHooks.bEnchantSent = true;
    m_kHooks.bEnchantPartnerSelected = true;
    // Stopping here leaves m_pTables null, which tells TearDown that nothing below was installed.
    if (HasFatalFailure())
        return;
    m_pTables = std::make_unique<SceneTables>(std::vector<CsSceneDataMng::sSCENE>{},
                                              std::vector<CsSceneDataMng::sTARGET>{});
    WriteRoomModels(std::filesystem::current_path(), WithPedestals());
    g_pResist->m_Global.bVoice = 1;
    m_pSound = std::make_unique<SoundFixture>();
    m_pCursor = std::make_unique<CCursor>();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    for (const auto& kCreator : kCreators)
        m_kSavedCreators[kCreator.first] = UI::RegisterWindowCreator(kCreator.first, kCreator.second);
    m_pSavedManager = g_pGameIF;
    g_pGameIF = &m_kManager;
    m_kInterface.nBagCount = 2;
    g_nSceneMode = 0;
    g_bCharSound = 1;
}

void KestCenterTest::TearDown()
{
    if (m_pTables != nullptr) {
        // The scene is a fixture member and outlives TearDown, so its sprites are released here,
        // before the UI set-up is undone.
        m_kScene.ReleaseSprites();
        // Cleared before the client is destroyed so that the global does not dangle; a client
        // installed by someone else is left in place.
        if (net::g_pGame == m_pGame.get())
            net::g_pGame = nullptr;
        m_pGame.reset();
        g_pGameIF = m_pSavedManager;
        for (const auto& kSaved : m_kSavedCreators)
            UI::RegisterWindowCreator(kSaved.first, kSaved.second);
        m_pFlows.reset();
        m_pCursor.reset();
        m_pSound.reset();
        m_pTables.reset();
        g_nSceneMode = 0;
        g_bCharSound = 1;
    }
    test::UITest::TearDown();
}

void KestCenterTest::Connect()
{
    m_pGame = std::make_unique<cCliGame>();
    net::g_pGame = m_pGame.get();
}

void KestCenterTest::Frame(float fDeltaTime, CsPoint kPoint, int nButton)
{
    g_pCursor->SetPos(kPoint);
    g_pCursor->SetButtonState(nButton);
    m_kScene.Update(fDeltaTime, 3);
    // A button state lasts for a single update; without this reset a click would carry over into
    // later updates.
    g_pCursor->SetButtonState(CCursor::NONE);
}

void KestCenterTest::DealCards()
{
    m_kScene.Init();
    m_kScene.StartShuffle();
    // The limit of 40 frames, 0.64 seconds of scene time, keeps a deal that gets stuck from
    // hanging the test. The assertion below then fails, but it only leaves this helper, so the
    // caller carries on unless it checks for a fatal failure.
    for (int i = 0; i < 40 && m_kScene.GetState() == CKestCenter::STATE_DEAL; ++i)
        Frame(0.016f);
    ASSERT_EQ(m_kScene.GetState(), CKestCenter::STATE_CHOOSE);
}

CsPoint KestCenterTest::CardPoint(int i) const
{
    const sENCHANT_CARD& kCard = m_kScene.GetCard(i);
    return CsPoint{(kCard.nLeft + kCard.nRight) / 2, (kCard.nTop + kCard.nBottom) / 2};
}

} // namespace kest_test
