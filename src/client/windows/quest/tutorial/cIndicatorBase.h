#pragma once
// The steps of the tutorial indicator file. A "Trace" element is one step (cTrace): what it shows
// (sTraceData) and, optionally, a "Condition" (cTraceCondition): a check and the display that stands in
// for the step's while the check holds. Conditions nest the same way. Both read their children with one
// loop:
//   "Tooltip" (img)                                  the guide picture; a later one overwrites
//   "Effect" (Type, View, TargetID)                  a highlight; an incomplete one ends the loop
//   "TraceUI" (Win, Type, Control, TargetValue, TargetValueSub)
//                                                    the pointer's target; one without Win ends the loop
//   "Condition" (Type, the check's own attributes)   a later successful one replaces the earlier
// Other children are ignored. What was read before the loop ended stays, and loading still succeeds.

#include "client/windows/quest/tutorial/sTraceData.h"
#include "client/windows/quest/tutorial/cTraceBase.h"

#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <memory>

class TiXmlElement;
class cTraceCondition;

class cIndicatorBase : public NiMemObject
{
public:
    cIndicatorBase();
    virtual ~cIndicatorBase(); // the condition chain goes with it
    // Fills the record from its element; false for a null element or one that is refused.
    virtual bool Load(const TiXmlElement* pElement) = 0;

    const sTraceData& GetTraceData() const { return m_kData; }
    sTraceData& GetTraceData() { return m_kData; }
    // The condition, or null.
    const cTraceCondition* GetCondition() const { return m_pCondition.get(); }
    cTraceCondition* GetCondition() { return m_pCondition.get(); }

protected:
    // The children of the element in document order, as listed above.
    void LoadChildren(const TiXmlElement& kElement);

    sTraceData m_kData;
    std::unique_ptr<cTraceCondition> m_pCondition; // a cTrace's condition, or a condition's nested one
};

// One step.
class cTrace : public cIndicatorBase
{
public:
    // Reads "idx", then the children.
    bool Load(const TiXmlElement* pElement) override;

    int32_t GetIndex() const { return m_nIndex; }
    bool IsDone() const { return m_bDone != 0; }
    void SetDone(bool bDone) { m_bDone = bDone ? 1 : 0; }

private:
    int32_t m_nIndex = 0;
    uint8_t m_bDone = 0; // set while the tutorial runs
};

// A display that applies while its check holds.
class cTraceCondition : public cIndicatorBase
{
public:
    // Needs "Type" naming a check whose attributes load; then the children.
    bool Load(const TiXmlElement* pElement) override;

    const cTraceBase* GetCheck() const { return m_pCheck.get(); }
    cTraceBase* GetCheck() { return m_pCheck.get(); }

private:
    std::unique_ptr<cTraceBase> m_pCheck;
};
