#pragma once
// The checks of the tutorial indicator file: a "Condition" element names one by its "Type" and carries
// its attributes; while the check holds, the condition's display stands in for its step's. Each class
// reads its own attributes (cTraceBase.cpp); the indicator set runs the checks every frame
// (cTraceBase_check.cpp, cUITrace_check.cpp).
//
//   cUITrace          "UI"               a window (and a control or a target of it) is in a state
//   cObjectTrace      "ObjectTrace"      the quest arrow points at a target
//   cGamePageTrace    "GamePage"         a flow is on the flow stack
//   cMapTrace         "Map"              a map is loaded
//   cObjectNeerCheck  "ObjectNearCheck"  an NPC or monster stands near the tamer
//
// A check with its stop flag set keeps passing once it has passed (latched). A missing window, arrow,
// terrain or character fails a check.

#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <memory>
#include <string>

class CsC_AvObject;
class TiXmlElement;
class cBaseWindow;

class cTraceBase : public NiMemObject
{
public:
    // Target types of the "TargetType" keyword.
    enum eTARGET_TYPE : int32_t { TARGET_NONE = 0, TARGET_NPC = 1, TARGET_MONSTER = 2, TARGET_VOKAR = 3, TARGET_ITEM = 4 };

    virtual ~cTraceBase() = default;
    // Reads the check's attributes from its "Condition" element; false refuses the condition.
    virtual bool Load(const TiXmlElement& kElement) = 0;
    // Whether the check holds now (pQuestID: the quest the tutorial shows): true while latched, else the
    // class's test; a pass latches when the stop flag is set.
    virtual bool Check(const int32_t* pQuestID);

    // The check of a "Type" value ("UI", "ObjectTrace", "GamePage", "Map", "ObjectNearCheck", any case);
    // null for any other value.
    static std::unique_ptr<cTraceBase> Create(const char* szType);

    bool IsStop() const { return m_bStop != 0; }
    bool IsLatched() const { return m_bLatched != 0; }

protected:
    // "Stop" equal to "true" (any case) sets the stop flag.
    void ReadStop(const TiXmlElement& kElement);
    // The class's own test, without latching.
    virtual bool Test(const int32_t* pQuestID) = 0;

    uint8_t m_bStop = 0;
    uint8_t m_bLatched = 0;
};

class cUITrace : public cTraceBase
{
public:
    bool Load(const TiXmlElement& kElement) override; // always succeeds

    const std::string& GetWindowName() const { return m_strWindowName; }
    const std::string& GetControlName() const { return m_strControlName; }
    int32_t GetTargetID() const { return m_nTargetID; }
    int32_t GetTargetType() const { return m_nTargetType; }

    // Control names of the zone map's find modes ("Nomal" 0 .. "MyEmployment" 4); -1 for another name.
    static int FindModeOf(const std::string& strControl);

private:
    // No window manager fails; an empty window name passes; else the named window by its type.
    bool Test(const int32_t* pQuestID) override;
    // The NPC of an NPC talk or quest accept window: the event NPC for target type 3, else the NPC of
    // the target id.
    bool IsTargetNpc(const CsC_AvObject* pNpc) const;
    bool TestWindow(cBaseWindow& kWindow, const int32_t* pQuestID) const;

    std::string m_strWindowName;
    std::string m_strControlName;
    int32_t m_nTargetID = 0;
    int32_t m_nTargetType = TARGET_NONE;
};

class cObjectTrace : public cTraceBase
{
public:
    bool Load(const TiXmlElement& kElement) override; // always succeeds

    int32_t GetTargetID() const { return m_nTargetID; }
    int32_t GetTargetType() const { return m_nTargetType; }

private:
    int32_t m_nTargetID = 0;
    int32_t m_nTargetType = TARGET_NONE; // kept; the check does not read it

    // The quest arrow's target has the target id.
    bool Test(const int32_t* pQuestID) override;
};

class cGamePageTrace : public cTraceBase
{
public:
    static constexpr int32_t kNoPage = -1;
    static constexpr int32_t kEnchantPage = 10;   // the organisation centre's flow
    static constexpr int32_t kDataTradePage = 11; // the data trade centre's flow

    // "PageName" must name one of the two pages.
    bool Load(const TiXmlElement& kElement) override;

    int32_t GetPage() const { return m_nPage; }

private:
    int32_t m_nPage = kNoPage;

    // The page's flow is on the flow stack.
    bool Test(const int32_t* pQuestID) override;
};

class cMapTrace : public cTraceBase
{
public:
    bool Load(const TiXmlElement& kElement) override; // always succeeds

    int32_t GetMapID() const { return m_nMapID; }

private:
    int32_t m_nMapID = 0;

    // The loaded terrain is the map's.
    bool Test(const int32_t* pQuestID) override;
};

class cObjectNeerCheck : public cTraceBase
{
public:
    bool Load(const TiXmlElement& kElement) override; // always succeeds

    int32_t GetTargetID() const { return m_nTargetID; }
    int32_t GetTargetType() const { return m_nTargetType; } // NPC or monster only

    static constexpr float kNearDistance = 300.0f; // at most this far (ground plane)

private:
    // The NPC (type 1) or the nearest monster of the type (2) at most 300 from the tamer; other types
    // pass.
    bool Test(const int32_t* pQuestID) override;

    int32_t m_nTargetID = 0;
    int32_t m_nTargetType = TARGET_NONE;
};
