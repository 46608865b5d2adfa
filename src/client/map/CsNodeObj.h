#pragma once
// A node object binds one model (a scene subtree) to the render entries made from its geometry, draws
// them (at once, through the sort list, with or without the outline distance) and names and assigns
// their shaders. Characters, map objects, weather models and the models of windows draw through one.
// May be filled on the character loader threads; drawn and shaded on the main thread.
//
// Files: CsNodeObj.cpp (collecting, flags, options), CsNodeObj_draw.cpp (the six draws),
// CsNodeObj_shaders.cpp (shader names and assignment).

#include "client/ui/cPtrArray.h"

#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NiPointer.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <memory>

class CGeometry;
class NiMaterial;

// A render object the sort list can hold.
class CsSortObj : public NiMemObject
{
public:
    virtual ~CsSortObj() = default;
    virtual void Release() = 0;
    virtual void RenderSorted() = 0; // the draw through the sort list
};

class CsNodeObj : public CsSortObj
{
public:
    static constexpr int32_t SHADER_NAME_SIZE = 64;

    CsNodeObj();
    ~CsNodeObj() override;
    CsNodeObj(const CsNodeObj&) = delete;
    CsNodeObj& operator=(const CsNodeObj&) = delete;

    // Releases every entry, frees the entry array and drops the node.
    void Release() override;

    // --- collecting ---
    // Takes the node (the old one dropped), makes a fresh entry array and collects entries of the type
    // (skinned first when asked). Entries held before must have been released by the caller.
    void SetNode(NiNode* pNode, int32_t nType, bool bSkinnedFirst);
    // Releases all entries (keeping the buffer) and collects again.
    void Recollect(int32_t nType);
    // Releases all entries and the array, SetNode with the same node, then ApplyShaders.
    void Rebuild(int32_t nType, bool bSkinnedFirst);
    // Releases and removes the entries whose flags share a bit with the mask (the others keep their order).
    void RemoveEntries(uint32_t dwMask);
    void SaveFlags();    // each geometry's flag word into its entry
    bool RestoreFlags(); // back into the geometry; true when any word changed

    // --- drawing ---
    // The camera distance of the first outline entry, or -1 without one.
    float GetOutlineDistance();
    void Render();                             // all entries at once, at the outline distance
    void RenderSorted() override;              // all entries through the sort list
    void RenderSortedAt(float fDistance);      // the same at the given distance
    void RenderExceptOutlined(uint32_t dwMask); // entries without a mask bit, at once, at the outline distance
    void RenderExcept(uint32_t dwMask);        // the same at distance 1 (thinnest outline: models in windows)
    void RenderGeometry(uint32_t dwMask);      // the engine geometry only: no effects, no outline constant

    // --- shaders ---
    // The material name of an entry (empty: the renderer's default material).
    static void GetShaderName(const CGeometry* pEntry, char (&szName)[SHADER_NAME_SIZE]);
    void ApplyShaders();
    // The character name on skinned plain entries and character outlines, the other name on rigid plain
    // entries and mesh outlines; terrain entries are left alone.
    void SetShadersByName(const char* szCharName, const char* szOtherName);
    // The same split with materials; terrain entries get the other one.
    void SetShaders(NiMaterial* pCharMaterial, NiMaterial* pOtherMaterial);

    // --- per-model options ---
    // Bit 0: billboards turned to the camera; bit 1: the meshes of mesh particle systems as plain entries.
    void ApplyOptionFlags(NiNode* pRoot, uint32_t dwFlags, float fTime);
    // A fading object's alpha state: on a change, every entry's alpha flag follows its geometry's
    // alpha property (set while blending is on).
    void RefreshAlphaFlags(bool bOn);

    NiNode* GetNode() const { return m_spNode; }
    int32_t GetEntryCount() const { return m_pEntries->GetSize(); }
    CGeometry* GetEntry(int32_t i) const; // null outside 0 to count - 1

protected:
    void ReleaseEntries(); // every entry released; the array keeps its buffer
    void FreshArray();     // capacity 4, grow step 4, doubling

    std::unique_ptr<cPtrArray> m_pEntries;
    int32_t m_nShaderValue = 0;
    bool m_bAlpha = false;
    NiPointer<NiNode> m_spNode;
};

// A holder with the same layout and release that collects without the skinned-first choice.
class CsGeomObj : public CsNodeObj
{
public:
    void SetNode(NiNode* pNode, int32_t nType);
};
