#pragma once
// The base of a running scripted scene: the event player builds one with its actors (each under its
// actor id) and hands it to the scene manager, which owns it from then on. The scene does not own its
// actors: they go back to their free lists through the delete thread like every object.

#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <vector>

class CsC_AvObject;

class CEventScene : public NiMemObject
{
public:
    struct sACTOR
    {
        int32_t nActorID = 0;
        CsC_AvObject* pObject = nullptr;
    };

    CEventScene() = default;
    virtual ~CEventScene() = default;
    CEventScene(const CEventScene&) = delete;
    CEventScene& operator=(const CEventScene&) = delete;

    void AddActor(int32_t nActorID, CsC_AvObject* pObject) { m_kActors.push_back({ nActorID, pObject }); }
    // The first actor of the id, or null.
    CsC_AvObject* FindActor(int32_t nActorID) const;
    const std::vector<sACTOR>& GetActors() const { return m_kActors; }

protected:
    std::vector<sACTOR> m_kActors;
};
