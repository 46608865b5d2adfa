#pragma once
// The world engine's free functions over scene subtrees: the two shared pickers and ray picks, the
// geometry collection that makes render entries, controller, colour, alpha, filter and flag walks, a
// reversible "fade" of a model's materials, a Catmull-Rom point and the per-model option flags.
// Every walk accepts null and then does nothing. Main thread.
//
// Files: nsCSGBFUNC_pick.cpp (pickers), nsCSGBFUNC_collect.cpp (entries, skinned geometry, children),
// nsCSGBFUNC_walk.cpp (controllers, colours, alpha, filters, flags), nsCSGBFUNC_backup.cpp (fade
// backup), nsCSGBFUNC_options.cpp (option getters, model option flags, billboards, Catmull-Rom).

#include "engine/main/math/NiPoint3.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/scene/NiVertexColorProperty.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <list>
#include <vector>

class cPtrArray;
class NiAVObject;
class NiCamera;
class NiRenderer;
class NiGeometry;
class NiNode;
class NiPickRecord;
class NiPicker;
class NiTimeController;
class NiTriBasedGeom;

extern NiPicker* g_pPick;      // triangle intersection
extern NiPicker* g_pPickBound; // bound intersection

namespace nsCSGBFUNC {

// --- pickers ---
// Makes both pickers (capacity 0, grow step 8) with the pick type, coordinate type, front-only flag and
// the hit-normal result flag; g_pPick intersects triangles, g_pPickBound bounds.
void CreatePickers(uint32_t nPickType, uint32_t nCoordinateType, bool bFrontOnly, bool bResultNormal);
void DeletePickers();
// Clears both pickers' results; on g_pPick sets sort type, app-cull observance, front-only and the
// vertex-colour result flag; on g_pPickBound the sort type and app-cull observance only.
void SetPickOptions(bool bObserveAppCull, uint32_t nSortType, bool bFrontOnly, bool bResultColor);
// Points the picker at the root (one reference) and casts the ray: true when anything was hit.
bool PickRay(NiPicker* pPicker, NiAVObject* pRoot, const NiPoint3& kOrigin, const NiPoint3& kDir, bool bAppend);
// The shared picker's first result record (with its distance), or null.
NiPickRecord* GetFirstPick();

// The camera's world frame, frustum and viewport become the renderer's camera data.
void HandCameraToRenderer(NiRenderer& kRenderer, const NiCamera& kCamera);

// --- collection of render entries (CGeometry) ---
// Appends one entry of the requested type per visible geometry, in walk order (app-culled branches end).
void CollectGeometry(cPtrArray& kArray, NiAVObject* pRoot, int32_t nType);
// The same with all skinned entries first (each group in walk order); specular entries are marked.
void CollectGeometrySkinnedFirst(cPtrArray& kArray, NiAVObject* pRoot, int32_t nType);
// The first geometry with a skin instance, depth first (app-culled branches skipped); null if none.
NiGeometry* FindSkinnedGeometry(NiAVObject* pRoot);
// For each direct child, the first geometry with a skin instance under it; the root itself when it is one.
void CollectSkinnedGeometries(std::vector<NiGeometry*>& kList, NiAVObject* pRoot);
// The first child that is not app-culled and has a name not beginning with "Dummy"; null if none.
NiAVObject* GetFirstVisibleChild(NiNode* pNode);
// A geometry whose skin instance has a skin partition (hardware-skinned character geometry).
bool IsSkinned(const NiGeometry* pGeometry);
// The first triangle geometry reached from GetFirstVisibleChild by following first children; null if none.
NiTriBasedGeom* GetFirstChildGeometry(NiNode* pNode);
// Selects the named shader material on the geometry; an empty or null name selects the current
// renderer's default material.
void SelectMaterial(NiGeometry* pGeometry, const char* szName);

// --- walks ---
NiTimeController* FindTimeController(NiAVObject* pRoot);
// Every controller: animation type bit = bAppInit, active when bAppInit is 0, cycle type = nCycleType.
void SetTimeControllers(NiAVObject* pRoot, int32_t nAppInit, int32_t nCycleType);
// The same controllers started at the time.
void StartTimeControllers(NiAVObject* pRoot, float fTime);
float GetMaxAnimTime(NiAVObject* pRoot); // the largest controller end time, 0 when none
void SetMaterialColor(NiAVObject* pRoot, float fR, float fG, float fB);
void SetAmbientDiffuse(NiAVObject* pRoot, float fR, float fG, float fB);
void SetTextureFilter(NiAVObject* pRoot, uint32_t nMode);
void SetMaterialAlpha(NiAVObject* pRoot, float fAlpha);
void EnableAlphaBlend(NiAVObject* pRoot);
void SetFadeMaterial(NiAVObject* pRoot, float fAlpha);
// Sets (bOn) or clears the mask bits of the object's flag word, and of its children while it is a node.
void SetFlagBits(NiAVObject* pObject, bool bOn, uint16_t wMask);

// --- material fade backup ---
class CsProperty : public NiMemObject
{
public:
    virtual ~CsProperty() = default;
    virtual void Release() = 0;
    virtual void Init(NiGeometry* pGeometry) = 0;
};

// The saved material state of one geometry.
class CsMaterialProp : public CsProperty
{
public:
    void Release() override;
    void Init(NiGeometry* pGeometry) override;

    NiGeometry* m_pGeometry = nullptr; // not counted
    NiPointer<NiVertexColorProperty> m_spVertexColor;
    uint8_t m_bHadAlpha = 0;
    uint8_t m_bAlphaBlend = 0;
    uint8_t m_bAlphaTest = 0;
    int32_t m_nApplyMode = 0;
    // The material's alpha before the fade: restoring writes it back (a semi-transparent material
    // must not come back opaque).
    float m_fMaterialAlpha = 1.0f;
};

// The records of one faded model, in the order they were made.
class CsBackupProperty : public NiMemObject
{
public:
    CsBackupProperty() = default;
    CsBackupProperty(const CsBackupProperty&) = delete;
    CsBackupProperty& operator=(const CsBackupProperty&) = delete;
    virtual ~CsBackupProperty() { Clear(); }

    void Add(CsMaterialProp* pRecord) { m_kRecords.push_back(pRecord); }
    // Unlinks and returns the record of a geometry, or null.
    CsMaterialProp* Take(const NiGeometry* pGeometry);
    // Releases and deletes every record (the saved state is dropped, not restored).
    void Clear();
    size_t GetCount() const { return m_kRecords.size(); }

private:
    std::list<CsMaterialProp*> m_kRecords;
};

// Every triangle geometry under the root gets a record and is changed for fading at the alpha.
void BackupMaterial(NiAVObject* pRoot, float fAlpha, CsBackupProperty& kBackup);
void BackupForAlpha(NiAVObject* pRoot, float fAlpha, CsBackupProperty& kBackup);
// Undoes BackupMaterial for every triangle geometry under the root that has a record, deleting those records.
void RestoreMaterial(NiAVObject* pRoot, CsBackupProperty& kBackup);

// --- others ---
NiPoint3& CatmullRom(NiPoint3& kOut, const NiPoint3& p0, const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& p3,
                     float t);
int32_t GetMeshGeomOption();   // 4 with shader effects, else 0
int32_t GetCharGeomOption();   // 2 with shader effects, else 0
int32_t GetCharGeomOptionEx(); // 3 with shader effects, else 0
// Bit 0: the subtree holds a billboard node; bit 1: a mesh particle system with a mesh node. App-culled
// branches are not searched.
uint32_t GetModelOptionFlags(NiAVObject* pRoot);
// Turns every billboard node of the subtree to the game camera's active camera and updates its children
// at fTime; nothing without a game camera.
void UpdateBillboards(NiAVObject* pRoot, float fTime);

} // namespace nsCSGBFUNC
