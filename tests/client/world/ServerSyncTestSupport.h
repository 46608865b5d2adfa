#pragma once
// Doubles for the tests of the pending-request table: a connected game client with the test's player
// data as g_pDataMng, a character seam that records what the requests ask of the player's tamer and
// partner, world hooks that record the windows' refreshes, and characters that record the effects,
// sounds and animations they are given.

#include "client/world/CDataMng.h"
#include "client/world/WorldHooks.h"
#include "client/world/cBuffList.h"
#include "client/world/cCharacterSeam.h"
#include "client/world/sCHAR_INFO.h"

#include "CharMngTestSupport.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeWorld.h"
#include "support/net/game/GameConnection.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sync_test {

// A character that records what the requests' answers show on it.
class ShowCharacter : public world_test::TestCharacter
{
public:
    using TestCharacter::TestCharacter;

    bool AddEffect(const char* szFile, float fScale, uint32_t dwAttachFlags, bool /*bUrgent*/) override
    {
        kEffects.push_back({szFile, fScale, dwAttachFlags});
        return true;
    }
    void* PlaySound(const char* szFile) override
    {
        kSounds.emplace_back(szFile);
        return nullptr;
    }
    void SetAnimation(int32_t nAniID, float /*fSpeed*/) override { kAnimations.push_back(nAniID); }

    struct sEFFECT
    {
        std::string kFile;
        float fScale;
        uint32_t nFlags;
    };
    std::vector<sEFFECT> kEffects;
    std::vector<std::string> kSounds;
    std::vector<int32_t> kAnimations;
    cBuffList kBuffs;
};

class RecordingSeam : public cCharacterSeam
{
public:
    RecordingSeam() : m_pReplaced(SetCharacterSeam(this)) {}
    ~RecordingSeam() override { SetCharacterSeam(m_pReplaced); }
    RecordingSeam(const RecordingSeam&) = delete;
    RecordingSeam& operator=(const RecordingSeam&) = delete;

    CsC_AvObject* FindCharacter(uint32_t uClass, uint32_t uIDX) override
    {
        auto it = kObjects.find(uClass * 0x1000 + uIDX);
        return it != kObjects.end() ? it->second : nullptr;
    }
    cBuffList* GetBuffList(CsC_AvObject* pObject) override
    {
        for (ShowCharacter* pOne : {pTamer, pPartner})
            if (pOne == pObject)
                return &pOne->kBuffs;
        return nullptr;
    }
    CsC_AvObject* GetPlayerTamer() override { return pTamer; }
    CsC_AvObject* GetPlayerPartner() override { return pPartner; }
    bool HasActionInState(CsC_AvObject* pObject, int32_t nState) override
    {
        return pObject == pPartner && nState == nBusyState;
    }
    void EvolvePartner(CsC_AvObject*, uint32_t nModelID, CsC_AvObject*) override { kEvolved.push_back(nModelID); }
    void EvolvePartnerSecond(CsC_AvObject*, uint32_t nModelID) override { kEvolvedSecond.push_back(nModelID); }
    bool HasFusionTarget(CsC_AvObject*) override { return bFusionTarget; }
    void StartPartnerChange(CsC_AvObject* pObject, const sPARTNER_CHANGE_START& kStart) override
    {
        kChanges.push_back({pObject, kStart, 1, ReadName(kStart)});
    }
    void StartPartnerChangeSecond(CsC_AvObject* pObject, const sPARTNER_CHANGE_START& kStart) override
    {
        kChanges.push_back({pObject, kStart, 2, ReadName(kStart)});
    }
    void LinkTamerPartner(CsC_AvObject*, uint32_t nModelID) override { kLinks.push_back(nModelID); }
    uint32_t* GetEvolutionSlotFlags(CsC_AvObject* pObject, int32_t nSlot) override
    {
        return pObject == pPartner && nSlot >= 0 && nSlot < 17 ? &anSlotFlags[nSlot] : nullptr;
    }
    void RefreshEvolutionSlot(CsC_AvObject*, int32_t nSlot) override { kRefreshedSlots.push_back(nSlot); }
    uint32_t GetEvolutionSlotModel(CsC_AvObject*, int32_t) override { return nSlotModel; }
    uint32_t GetTableID(CsC_AvObject* pObject) override { return pObject == pPartner ? nPartnerTableID : 0; }
    bool GetPartnerValues(CsC_AvObject* pObject, sPARTNER_VALUES& kValues) override
    {
        if (pObject != pPartner)
            return false;
        kValues.nLevel = nPartnerLevel;
        return true;
    }
    sCHAR_INFO* GetStartPartnerRecord() override { return &kStartRecord; }

    struct sCHANGE
    {
        CsC_AvObject* pObject;
        sPARTNER_CHANGE_START kStart;
        int nWay;
        std::wstring strName; // the further data read as a name, while they live (bReadsName)
    };
    std::wstring ReadName(const sPARTNER_CHANGE_START& kStart) const
    {
        return bReadsName && kStart.pData != nullptr ? static_cast<const wchar_t*>(kStart.pData) : L"";
    }
    // The further data are a zero-ended name (answers from the protocol).
    bool bReadsName = false;

    ShowCharacter* pTamer = nullptr;
    ShowCharacter* pPartner = nullptr;
    std::map<uint32_t, CsC_AvObject*> kObjects; // class × 0x1000 + index
    int32_t nBusyState = -1;
    bool bFusionTarget = false;
    uint32_t anSlotFlags[17] = {};
    uint32_t nSlotModel = 0;
    uint32_t nPartnerTableID = 0;
    int16_t nPartnerLevel = 0;
    sCHAR_INFO kStartRecord{};
    std::vector<uint32_t> kEvolved;
    std::vector<uint32_t> kEvolvedSecond;
    std::vector<sCHANGE> kChanges;
    std::vector<uint32_t> kLinks;
    std::vector<int32_t> kRefreshedSlots;

private:
    cCharacterSeam* m_pReplaced;
};

class RecordingHooks : public sWORLD_HOOKS
{
public:
    RecordingHooks() : m_pReplaced(SetWorldHooks(this)) {}
    ~RecordingHooks() override { SetWorldHooks(m_pReplaced); }
    RecordingHooks(const RecordingHooks&) = delete;
    RecordingHooks& operator=(const RecordingHooks&) = delete;

    void RefreshElementScan() override { kCalls.emplace_back("ElementScan"); }
    void RefreshTamerStatus() override { kCalls.emplace_back("TamerStatus"); }
    void RefreshPartnerStatus() override { kCalls.emplace_back("PartnerStatus"); }
    bool IsTradeShown() override { return bTradeShown; }
    bool GetTalkNpc(uint32_t& nNpcID) override
    {
        nNpcID = nTalkNpc;
        return nTalkNpc != 0;
    }
    void ShowRewardSpriteItem(uint32_t nItemID) override { kSpriteItems.push_back(nItemID); }
    void SetQuickEvolPartner(CsC_AvObject*) override { kCalls.emplace_back("QuickEvol"); }
    CsC_AvObject* GetQuickEvolTarget() override { return pQuickEvolTarget; }
    void GetQuickEvolValues(int32_t& nFirst, int32_t& nSecond) override
    {
        nFirst = anQuickEvol[0];
        nSecond = anQuickEvol[1];
    }
    void AnswerUnseal(int32_t nAnswer, int32_t nP, int32_t nQ) override { kUnseal = {nAnswer, nP, nQ}; }
    void AnswerReseal(int32_t nAnswer, int32_t nP, int32_t nQ) override { kReseal = {nAnswer, nP, nQ}; }

    std::vector<std::string> kCalls;
    std::vector<uint32_t> kSpriteItems;
    uint32_t nTalkNpc = 0;
    bool bTradeShown = false;
    CsC_AvObject* pQuickEvolTarget = nullptr;
    int32_t anQuickEvol[2] = {};
    std::vector<int32_t> kUnseal;
    std::vector<int32_t> kReseal;

private:
    sWORLD_HOOKS* m_pReplaced;
};

// The fixture: a ready game connection, the test's player data as g_pDataMng, the recording seam with
// the player's tamer at the origin and the partner beside it, the recording hooks and world.
class ServerSyncTest : public test::ReadyGameConnectionTest
{
protected:
    static constexpr uint32_t kPartnerClass = 1; // the type class of partners
    static constexpr uint32_t kTamerClass = 2;

    void SetUp() override;
    void TearDown() override;

    // Nothing reached the server and no message was shown.
    void ExpectSilent();

    CDataMng m_kData;
    cData_ServerSync& m_kSync = m_kData.GetServerSync();
    cData_Inven& m_kInven = m_kData.GetInven();
    CDataMng* m_pSaved = nullptr;
    ShowCharacter m_kTamer{14, kTamerClass, 3};
    ShowCharacter m_kPartner{11, kPartnerClass, 5};
    RecordingSeam m_kSeam;
    RecordingHooks m_kHooks;
    test::FakeWorld m_kWorld;
    test::FakeCameraView m_kCamera;
    int32_t m_nSavedPlayMode = 0;
};

} // namespace sync_test
