#pragma once
// The checks of the tutorial indicator file: a "Condition" element names one by its "Type" and carries
// its attributes; while the check holds, the condition's display stands in for its step's. Each class
// reads its own attributes here; what the checks test while the tutorial runs is decided each frame by
// the indicator set.
//
//   cUITrace          "UI"               a window (and a control or a target of it) is in a state
//   cObjectTrace      "ObjectTrace"      the quest arrow points at a target
//   cGamePageTrace    "GamePage"         a flow is on the flow stack
//   cMapTrace         "Map"              a map is loaded
//   cObjectNeerCheck  "ObjectNearCheck"  an NPC or monster stands near the tamer
//
// A check with its stop flag set keeps passing once it has passed (latched).

#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <memory>
#include <string>

class TiXmlElement;

class cTraceBase : public NiMemObject
{
public:
    // Target types of the "TargetType" keyword.
    enum eTARGET_TYPE : int32_t { TARGET_NONE = 0, TARGET_NPC = 1, TARGET_MONSTER = 2, TARGET_VOKAR = 3, TARGET_ITEM = 4 };

    virtual ~cTraceBase() = default;
    // Reads the check's attributes from its "Condition" element; false refuses the condition.
    virtual bool Load(const TiXmlElement& kElement) = 0;

    // The check of a "Type" value ("UI", "ObjectTrace", "GamePage", "Map", "ObjectNearCheck", any case);
    // null for any other value.
    static std::unique_ptr<cTraceBase> Create(const char* szType);

    bool IsStop() const { return m_bStop != 0; }
    bool IsLatched() const { return m_bLatched != 0; }

protected:
    // "Stop" equal to "true" (any case) sets the stop flag.
    void ReadStop(const TiXmlElement& kElement);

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

private:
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
};

class cMapTrace : public cTraceBase
{
public:
    bool Load(const TiXmlElement& kElement) override; // always succeeds

    int32_t GetMapID() const { return m_nMapID; }

private:
    int32_t m_nMapID = 0;
};

class cObjectNeerCheck : public cTraceBase
{
public:
    bool Load(const TiXmlElement& kElement) override; // always succeeds

    int32_t GetTargetID() const { return m_nTargetID; }
    int32_t GetTargetType() const { return m_nTargetType; } // NPC or monster only

private:
    int32_t m_nTargetID = 0;
    int32_t m_nTargetType = TARGET_NONE;
};
