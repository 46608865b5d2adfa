#pragma once
// The one recording fake of UI::IWorldView: installed for its lifetime (the implementation it replaced
// is put back when it goes), it records every damage number shown and preview draw, and what the game
// input asks of the world; it answers with the map colour and object the test gives it, and with the game
// input's answers the test sets (the object under the cursor, riders, the tamer's state, the movement
// bits). An answer the test leaves unset is the base's (the colour kept, no object). The camera and view
// are FakeCameraView's.
//
// For the overlays over characters it is a small world: objects by (kind, id) that the test puts in
// kObjects, the own characters and the current map it sets, a projection that is the test's function of
// the point (default: x, y as given, depth 0.5) and records every projected point, and the recorded label
// alphas, node draws and map-window calls.

#include "client/ui/IWorldView.h"

#include "engine/main/scene/NiAVObject.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test {

class FakeWorldView final : public UI::IWorldView
{
public:
    struct sNUMBER
    {
        int32_t nMotion, nSet, nValue;
        float fX, fY, fZ, fAngle;
    };
    struct sPREVIEW_DRAW
    {
        CsC_AvObject* pObject;
        UI::ePREVIEW_DRAW eMode;
        float fValue;
        bool bEffects;
    };

    FakeWorldView() : m_pReplaced(UI::SetWorldView(this)) {}
    ~FakeWorldView() override { UI::SetWorldView(m_pReplaced); }
    FakeWorldView(const FakeWorldView&) = delete;
    FakeWorldView& operator=(const FakeWorldView&) = delete;

    void ShowDamageNumber(int32_t nMotion, int32_t nSet, int32_t nValue, float fX, float fY, float fZ,
                          float fAngle) override
    {
        kNumbers.push_back({nMotion, nSet, nValue, fX, fY, fZ, fAngle});
    }

    void GetMapBackground(NiColorRGBA& kColor) override
    {
        if (kMapBackground)
            kColor = *kMapBackground;
    }
    UI::sPREVIEW_OBJECT DescribePreviewObject(const CsC_AvObject* /*pObject*/) override
    {
        ++nDescribes;
        return kObject;
    }
    void RenderPreviewObject(CsC_AvObject* pObject, UI::ePREVIEW_DRAW eMode, float fValue, bool bEffects) override
    {
        kPreviewDraws.push_back({pObject, eMode, fValue, bEffects});
    }

    // --- answers ---
    std::optional<NiColorRGBA> kMapBackground;
    UI::sPREVIEW_OBJECT kObject;

    // --- records ---
    std::vector<sNUMBER> kNumbers;
    std::vector<sPREVIEW_DRAW> kPreviewDraws;
    int nDescribes = 0;

    // --- the game input ---
    bool PickObject(UI::sWORLD_PICK& kHit) override
    {
        if (!bHit)
            return false;
        kHit = kPick;
        return true;
    }
    bool GetRider(const void* pPartner, UI::sWORLD_PICK& kRider) override
    {
        const auto it = kRiders.find(pPartner);
        if (it == kRiders.end())
            return false;
        kRider = it->second;
        return true;
    }
    void SetTarget(void* pObject) override { Note("target", pObject); }
    void SelectNextTarget() override { kCalls.push_back("next target"); }
    void TalkNextPage() override { kCalls.push_back("talk next"); }
    void TalkEnd() override { kCalls.push_back("talk end"); }
    bool IsTamerRiding() override { return bRiding; }
    uint32_t GetTamerAnimation() override { return uAnimation; }
    bool IsCapturePlaying() override { return bCapture; }
    void ClearActionTarget() override { kCalls.push_back("clear action target"); }
    void WalkToObject(void* pObject) override { Note("walk to", pObject); }
    bool IsControlSwitching() override { return bSwitching; }
    bool IsPcRoom() override { return bPcRoom; }
    bool HasMoveControl() override { return bMoveControl; }
    uint32_t GetKeyboardMove() override { return uMoveBits; }
    void SetKeyboardMove(uint32_t uBits) override
    {
        uMoveBits = uBits;
        kMoveBits.push_back(uBits);
    }
    void ClearMoveInput() override
    {
        uMoveBits = 0;
        kCalls.push_back("clear move input");
    }
    void ActOnObject(void* pObject) override { Note("act on", pObject); }
    void MoveToCursorGround() override { kCalls.push_back("move to ground"); }
    void TurnCameraBehind() override { kCalls.push_back("camera behind"); }

    // --- answers ---
    bool bHit = false;
    UI::sWORLD_PICK kPick;
    std::map<const void*, UI::sWORLD_PICK> kRiders;  // ridden partners and their riders
    bool bRiding = false;
    uint32_t uAnimation = 0;
    bool bCapture = false;
    bool bSwitching = false;
    bool bPcRoom = false;
    bool bMoveControl = true;
    uint32_t uMoveBits = 0;

    // --- records ---
    std::vector<std::string> kCalls;   // "<call> [object name]"
    std::vector<uint32_t> kMoveBits;   // every SetKeyboardMove
    std::map<const void*, std::string> kNames;  // names the trail gives objects

    // --- the overlays over characters ---
    NiPoint3 WorldToScreen(const NiPoint3& kPoint) override
    {
        kProjected.push_back(kPoint);
        return fnProject ? fnProject(kPoint) : NiPoint3(kPoint.x, kPoint.y, 0.5f);
    }
    bool FindObject(int32_t nKind, uint32_t nID, UI::sWORLD_OBJECT& kOut) override
    {
        // Shop signs name characters too.
        const int32_t nSpace = nKind == UI::OBJECT_SHOP ? UI::OBJECT_CHARACTER : nKind;
        const auto it = kObjects.find({nSpace, nID});
        if (it == kObjects.end())
            return false;
        kOut = it->second;
        return true;
    }
    void SetLabelAlpha(int32_t nKind, uint32_t nID, float fAlpha) override { kLabelAlphas.push_back({nKind, nID, fAlpha}); }
    UI::sOWN_CHARACTERS GetOwnCharacters() override { return kOwn; }
    uint32_t GetCurrentMapID() override { return nMapID; }
    void RenderNode(NiAVObject* pNode) override { kRenderedNodes.push_back(pNode); }
    bool HasPlayerData() override { return bPlayerData; }
    void ArrowTargetSet() override { kCalls.push_back("arrow target set"); }
    void ArrowReleased() override { kCalls.push_back("arrow released"); }

    struct sLABEL_ALPHA
    {
        int32_t nKind;
        uint32_t nID;
        float fAlpha;
    };
    // Puts an object into the world (kind 3 finds kind 0's objects).
    UI::sWORLD_OBJECT& Object(int32_t nKind, uint32_t nID) { return kObjects[{nKind, nID}]; }

    // --- answers ---
    std::map<std::pair<int32_t, uint32_t>, UI::sWORLD_OBJECT> kObjects;
    UI::sOWN_CHARACTERS kOwn;
    uint32_t nMapID = 0;
    std::function<NiPoint3(const NiPoint3&)> fnProject;
    bool bPlayerData = false;

    // --- records ---
    std::vector<NiPoint3> kProjected;
    std::vector<sLABEL_ALPHA> kLabelAlphas;
    std::vector<NiAVObject*> kRenderedNodes;

private:
    void Note(const char* pcWhat, const void* pObject)
    {
        const auto it = kNames.find(pObject);
        kCalls.push_back(std::string(pcWhat) + " " + (it != kNames.end() ? it->second : "?"));
    }

    UI::IWorldView* m_pReplaced;
};

} // namespace test
