#pragma once
// One placed model of a map: its stored record, its own copy of the cached model in a node object, the
// pass mark that keeps an object held by several terrain leaves from being handled twice per pass, and
// the record's writing back into a map buffer. Kinds: plain (0), portal (1), rotating (2), effect (3),
// chosen from the model's user flags by the object model cache, which takes them from the pool of their
// kind. Main thread.
//
// Files: CsGBObject.cpp (life: Init, Release, holders, maps), CsGBObject_update.cpp (per-frame update,
// lights, moving), CsGBObject_save.cpp (map buffer records and the map tools' data),
// CsGBObject_props.cpp (properties, options, their pooled maps and the shadow-receiving materials),
// CsGBObjectRecord.cpp (reading a record from a map buffer).

#include "client/map/CsGBPool.h"
#include "client/map/CsNodeObj.h"

#include "engine/main/math/NiTransform.h"
#include "engine/system/NiMemObject.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <utility>

class CsGBLight;
class CsGBObjProp;
class CsGBObjOpt;
class NiNode;
class NiPicker;
class NiPoint3;
struct sUSER_DEFINE;

class CsGBObject : public NiMemObject
{
public:
    enum eTYPE : int32_t { OBJECT = 0, PORTAL = 1, ROTATION = 2, EFFECT = 3 };

    // An object's properties and options by kind. Both maps come from the world engine's pools: taken on
    // first use, given back empty when the object is released.
    using PropMap = std::map<int32_t, CsGBObjProp*>;
    using OptMap = std::map<int32_t, CsGBObjOpt*>;

    // Record tags of a map buffer.
    static constexpr int32_t TAG_FULL = 100;     // the record itself
    static constexpr int32_t TAG_REFERENCE = 101; // the id of a record that stands elsewhere (12 bytes)
    static constexpr int32_t REFERENCE_SIZE = 12;
    static constexpr int32_t PORTAL_BLOCK_SIZE = 32;

    // The stored record (360 bytes) and its tail, which the record owns once read.
    struct sINFO
    {
        static constexpr size_t PATH_SIZE = 160;
        static constexpr size_t SIZE = 360;

        int32_t nID;
        char szPath[PATH_SIZE];
        uint8_t bAnimate; // 1: animates; else posed at fFixedTime
        uint8_t aPad[3];
        float fFixedTime;
        float fAniSpeed;
        uint8_t aToolBytes[88]; // kept and written back
        float afRotate[9];      // row major
        float afTranslate[3];
        float fScale;           // its absolute value is applied
        float rcBound[4];       // min x, min y, max x, max y
        uint32_t nSaveFlags;    // the user flag word when written
        uint8_t aToolBytes2[4]; // kept and written back
        int32_t nObstacleCount;       // n
        int32_t nObstacleVertexCount; // m
        uint32_t aArraySlots[3];      // the arrays below in memory; ignored in the file

        // Tail (owned): n positions (x, y), n vertex counts, m vertices (x, y).
        float* pObstaclePos;
        uint16_t* pObstacleVertexCounts;
        int32_t* pObstacleVertices;

        // A fresh record: zeros, the empty bound and no arrays.
        static void Reset(sINFO& kInfo);
        // Frees the three arrays; n and m become 0.
        static void FreeTail(sINFO& kInfo);
        // A copy of the other's 360 bytes with arrays of its own.
        static void CopyFrom(sINFO& kInfo, const sINFO& kOther);
        // The tail's size in the file: 10 n + 8 m.
        static size_t TailSize(const sINFO& kInfo);

        NiTransform GetTransform() const; // the scale as stored
    };

    CsGBObject();
    virtual ~CsGBObject();
    CsGBObject(const CsGBObject&) = delete;
    CsGBObject& operator=(const CsGBObject&) = delete;

    // --- slots ---
    virtual int32_t GetType() const { return OBJECT; }
    virtual void Release();
    // Takes the model node and the record (and its obstacle arrays, which the record gives up).
    virtual void Init(NiNode* pNode, int32_t nModelID, sINFO& kInfo, sUSER_DEFINE* pUserDefine);
    virtual void Update(float fElapsed, bool bTestVisible);
    virtual void AttachLight(CsGBLight* pLight);
    virtual void DetachLight(CsGBLight* pLight);
    // The object the cache keeps under this one's id gets a copy of this record (arrays of its own) and
    // one more holder.
    virtual CsGBObject* ShareInstance();
    virtual void PrepareSave();
    virtual int32_t GetSaveSize() const;
    // A full record when the pass mark is set (true), else a reference record (false). The buffer must
    // hold GetSaveSize bytes from the position, which moves on.
    virtual bool Save(char* pBuffer, size_t& nPos);
    // What follows a full record's tail; false when the buffer's end (nEnd) comes first.
    virtual bool LoadExtra(const char* pBuffer, size_t& nPos, size_t nEnd, uint32_t dwStoredFlags);
    virtual int32_t GetToolSize() const;
    virtual bool SaveTool(char* pBuffer, size_t& nPos);
    virtual void LoadTool(const char* pBuffer, size_t& nPos);

    // --- holders ---
    // One holder less; the last asks the object model cache to release the object.
    void DropRef();
    void AddRef() { ++m_nRefCount; }

    // --- properties and options (CsGBObject_props.cpp) ---
    // The map, taken from its pool on first use; null (logged) while the world engine's pools are not
    // made.
    PropMap* GetPropMap();
    OptMap* GetOptMap();
    // A property of the kind from its pool, initialised for this object and stored under its kind
    // (replacing, and giving back, an earlier one); null for an unknown kind or without the map's pool.
    CsGBObjProp* AddProperty(int32_t nKind);
    // The property of the kind, or null.
    CsGBObjProp* FindProperty(int32_t nKind) const;
    // Every property in ascending kind.
    void UpdateProperties(float fElapsed, float fTime);
    // Every property is released and goes back to its pool; the map empties and goes back to its own.
    void ReleaseProperties();
    // Kind 0 (dark map) from its pool, initialised and stored; null for other kinds or without the
    // pools.
    CsGBObjOpt* AddOption(int32_t nKind);
    CsGBObjOpt* FindOption(int32_t nKind) const;
    // Every option is released (a dark map goes back to its pool); the map empties and goes back.
    void ReleaseOptions();
    // The options' blocks in kind order.
    int32_t GetOptionsSaveSize() const;
    void SaveOptions(char* pBuffer, size_t& nPos) const;
    // Objects flagged "tbp" or "thp" in the game's load mode receive the shadow map: every object of the
    // node's subtree with a texturing property gets shader map 0 of the shadow texture and the material
    // "ZS_TO_[No]Dark_<comboKey or Replace>"; with the shadow option off or no shadow light, no shader
    // map 0 and the renderer's default material.
    void ApplyDarkMapShader();

    // --- other ---
    void AddHeight(float fDZ);
    void ApplyTextureFilter();
    // Visibility and the node's animation; false when the object is not to be drawn.
    bool UpdateNode(float fElapsed, bool bForce);
    // Picks the node once per pick pass; the mark is cleared by the terrain before a pass.
    void PickOnce(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir);

    // The node's local transform from the record, the scale as its absolute value.
    void ApplyLocalTransform();

    // The map tools' entries (the game adds none) and the header LoadTool fills.
    void AddToolEntry(int32_t nFirst, int32_t nSecond) { m_ToolList.emplace_back(nFirst, nSecond); }
    const int32_t* GetToolHeader() const { return m_pToolHeader.get(); }

    uint32_t GetUserFlags() const;
    const sINFO& GetInfo() const { return m_Info; }
    sINFO& GetInfo() { return m_Info; }
    NiNode* GetNode() const { return m_NodeObj.GetNode(); }
    CsNodeObj& GetNodeObj() { return m_NodeObj; }
    sUSER_DEFINE* GetUserDefine() const { return m_pUserDefine; }

    uint32_t m_nRefCount = 0;
    float m_fAniTime = 0.0f;
    uint8_t m_bVisit = 0;
    uint8_t m_bDrawn = 0;
    int32_t m_nModelID = 0;
    uint8_t m_bShow = 1;
    int32_t m_bNoOccluder = 0;
    uint8_t m_bPicked = 0;

protected:
    // The stored dark-map block at nPos: loaded into a new dark-map option when the model still wants
    // one (bWanted), else stepped over. False when the block does not fit before nEnd (no option).
    bool LoadDarkMap(const char* pBuffer, size_t& nPos, size_t nEnd, bool bWanted);

    sINFO m_Info;
    sUSER_DEFINE* m_pUserDefine = nullptr;
    CsNodeObj m_NodeObj;
    std::list<std::pair<int32_t, int32_t>> m_ToolList;
    std::unique_ptr<int32_t[]> m_pToolHeader;
    // Pool elements: never deleted by the object (the pool frees them at world-engine shutdown).
    PropMap* m_pPropMap = nullptr;
    OptMap* m_pOptMap = nullptr;
};

// The pools of the objects' property maps and option maps (made by the world engine's start-up).
extern CsGBPool<CsGBObject::PropMap>* g_pPropMapPool;
extern CsGBPool<CsGBObject::OptMap>* g_pOptMapPool;

static_assert(sizeof(CsGBObject::sINFO) == CsGBObject::sINFO::SIZE + 3 * sizeof(void*));
static_assert(offsetof(CsGBObject::sINFO, szPath) == 4);
static_assert(offsetof(CsGBObject::sINFO, bAnimate) == 164);
static_assert(offsetof(CsGBObject::sINFO, fFixedTime) == 168);
static_assert(offsetof(CsGBObject::sINFO, fAniSpeed) == 172);
static_assert(offsetof(CsGBObject::sINFO, aToolBytes) == 176);
static_assert(offsetof(CsGBObject::sINFO, afRotate) == 264);
static_assert(offsetof(CsGBObject::sINFO, afTranslate) == 300);
static_assert(offsetof(CsGBObject::sINFO, fScale) == 312);
static_assert(offsetof(CsGBObject::sINFO, rcBound) == 316);
static_assert(offsetof(CsGBObject::sINFO, nSaveFlags) == 332);
static_assert(offsetof(CsGBObject::sINFO, aToolBytes2) == 336);
static_assert(offsetof(CsGBObject::sINFO, nObstacleCount) == 340);
static_assert(offsetof(CsGBObject::sINFO, nObstacleVertexCount) == 344);
static_assert(offsetof(CsGBObject::sINFO, aArraySlots) == 348);
static_assert(offsetof(CsGBObject::sINFO, pObstaclePos) == CsGBObject::sINFO::SIZE);
