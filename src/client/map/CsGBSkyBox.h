#pragma once
// The loaded map's sky (held by the terrain root): the model the map's "SkyBoxInfo" block names, one
// user-property record per child of its root, in draw order. Children turn about z at their own pace or
// in step with the server clock, run their animation, follow the player, or are drawn at once in the
// order of their "sort" value after the others went to the sort list. A map without a sky block, with a
// short one or with a model that cannot be found has an empty sky. Main thread.
//
// Files: CsGBSkyBox.cpp (block, load, frame, release), CsGBSkyBox_props.cpp (the children's keys).

#include "client/map/CsNodeObj.h"
#include "client/map/sUSER_PROP.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class NiAVObject;

class CsGBSkyBox : public CsNodeObj
{
public:
    // The "SkyBoxInfo" block.
    struct sINFO
    {
        char szPath[260]; // the sky model, zero-terminated
        float fHeightOffset;
    };

    CsGBSkyBox() = default;
    ~CsGBSkyBox() override;
    CsGBSkyBox(const CsGBSkyBox&) = delete;
    CsGBSkyBox& operator=(const CsGBSkyBox&) = delete;

    // Copies the map root's "SkyBoxInfo" block; a missing or short block leaves no model named.
    void SetInfo(NiNode* pMapRoot);
    // Loads the named model (archives or disk) and makes one record per child of its root; nothing
    // when the model is not there or g_pUserPropPool does not exist.
    void Load();
    // Turns and animates the children.
    void Update(float fDeltaTime);
    // The children that follow the player move with it (their base plus the point, raised by the
    // height offset).
    void SetPosition(float fX, float fY, float fZ);
    // Sorted children drawn at once, the others handed to the sort list, in the records' order.
    void Render();
    // Entries released, records back to their pool, model dropped.
    void Release() override;

    // Reads the record's child's "UserPropBuffer" keys into the record (its base from the child's
    // translation first); a "sort" record is entered into the map under its value, replacing the one
    // there (which keeps its flag).
    void ParseUserProps(sUSER_PROP* pRecord, std::map<int32_t, sUSER_PROP*>& kSortMap);

    const sINFO& GetInfo() const { return m_Info; }
    NiNode* GetRoot() const { return m_spRoot; }
    // The records in draw order.
    const std::vector<sUSER_PROP*>& GetChildren() const { return m_Children; }

private:
    // The child's rotation about z for the record's phase (the server clock's for a first "net_ro").
    static void Rotate(sUSER_PROP& kRecord, float fDeltaTime, int32_t nServerTime);

    std::vector<sUSER_PROP*> m_Children;
    sINFO m_Info{};
    NiPointer<NiNode> m_spRoot;
};

static_assert(sizeof(CsGBSkyBox::sINFO) == 264);
