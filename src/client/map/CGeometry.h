#pragma once
// The render entry of one engine geometry drawn through a node object: the geometry, render flags taken
// from its properties, the object's alpha and colour mode and a list of shader effects. The kind decides
// how it draws: terrain and plain geometry at once, the outline kinds with the "OutLineSize" constant
// from their camera distance. Entries are made and recycled by CreateGeometryEntry /
// ReleaseGeometryEntry (pooled, any thread); an entry is used by one thread at a time.
//
// The object layer sees an entry as a CsC_GeomEntry: its kind is the type code, its shader value the
// colour mode.
//
// Files: CGeometry.cpp (entry, factory, pools), CGeometry_outline.cpp (outline kinds),
// sNODE_SHADER_BLUREFFECT.cpp (blur records).

#include "client/object/CsC_NodeHolder.h"

#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <vector>

class NiGeometry;
struct sNODE_SHADER_BASE;
struct sNODE_SHADER_BLUREFFECT;

class CGeometry : public NiMemObject, public CsC_GeomEntry
{
public:
    enum eTYPE : int32_t {
        DATA = 0,              // CGeometryData (plain)
        TR = 1,                // CGeomTR (terrain; not pooled)
        CHAR_OUTLINE = 2,      // CGeomCharOutLine
        CHAR_OUTLINE_GRAY = 3, // CGeomCharOutLine_Gray
        MESH_OUTLINE = 4,      // CGeomMeshOutLine
        MESH_OUTLINE_GRAY = 5, // CGeomMeshOutLine_Gray
        TYPE_COUNT = 6,
    };
    // Entry flags.
    static constexpr uint32_t FLAG_PARTICLE_MESH = 0x1;     // added for the mesh of a mesh particle system
    static constexpr uint32_t FLAG_ALPHA = 0x2;             // alpha-blended: the sort list defers it
    static constexpr uint32_t FLAG_NO_DEPTH_WRITE = 0x4;    // the inherited depth property writes no depth
    static constexpr uint32_t FLAG_SPECULAR = 0x1000008;    // an enabled specular property

    ~CGeometry() override;

    // --- the entry's operations ---
    virtual int32_t GetType() const = 0;
    virtual int32_t GetColorMode() const { return 0; }
    // Alpha 1, no flags, no geometry, no saved flags, colour mode 0, no effects.
    virtual void Reset();
    virtual void SetGeometry(NiGeometry* pGeometry);
    // -1 for the plain kinds; outline kinds compute (and keep) the distance from the camera.
    virtual float GetDistance() { return -1.0f; }
    virtual void SetDistance(float) {}
    virtual void Render() = 0;
    // The effect-list part of Reset: blur records go back to their pool.
    void ClearEffects();
    void AddEffect(sNODE_SHADER_BASE* pEffect) { m_kEffects.push_back(pEffect); }
    // Draws the geometry with the current renderer (nothing without either).
    void DrawGeometry();

    NiGeometry* GetNiGeometry() const { return m_pGeometry; }
    uint16_t GetSavedFlags() const { return m_wSavedFlags; }
    void SetSavedFlags(uint16_t wFlags) { m_wSavedFlags = wFlags; }
    float GetAlpha() const { return m_fAlpha; }
    void SetColorMode(int32_t nMode) { m_nColorMode = nMode; }
    const std::vector<sNODE_SHADER_BASE*>& GetEffects() const { return m_kEffects; }

    // --- CsC_GeomEntry ---
    int32_t GetKind() const override { return GetType(); }
    uint32_t GetFlags() const override { return m_dwFlags; }
    void SetFlags(uint32_t dwFlags) override { m_dwFlags = dwFlags; }
    int32_t GetShaderValue() const override { return m_nColorMode; }
    void SetShaderValue(int32_t nValue) override { m_nColorMode = nValue; }
    // The object's opacity: a full alpha clears the deferred bit unless the geometry blends anyway.
    void SetAlpha(float fAlpha) override;
    void ResetShaderEffect() override;
    void* GetBlurRecord() const override;
    NiAVObject* GetGeometry() const override;
    // A pooled blur record from (a, b, c, ring length) as raw 32-bit values: the three parameters are
    // floats, the length an integer. A length outside the accepted range adds nothing.
    void AddBlur(uint32_t dwA, uint32_t dwB, uint32_t dwC, uint32_t dwCapacity) override;
    // Every blur record's ring counters back to their start (the next Apply writes slot 0).
    void RestartBlend() override;

protected:
    // Bit 1 from the geometry's own alpha property (blending on).
    void TakeAlphaBit();

    NiGeometry* m_pGeometry = nullptr; // owned by the node object's scene graph
    uint16_t m_wSavedFlags = 0;
    uint32_t m_dwFlags = 0;
    std::vector<sNODE_SHADER_BASE*> m_kEffects;
    float m_fAlpha = 1.0f;
    int32_t m_nColorMode = 0;
};

class CGeomTR : public CGeometry
{
public:
    ~CGeomTR() override;
    int32_t GetType() const override { return TR; }
    void Render() override { DrawGeometry(); }
};

class CGeometryData : public CGeometry
{
public:
    int32_t GetType() const override { return DATA; }
    void Render() override { DrawGeometry(); }
};

class CGeomCharOutLine : public CGeometryData
{
public:
    int32_t GetType() const override { return CHAR_OUTLINE; }
    int32_t GetColorMode() const override { return m_nColorMode; }
    float GetDistance() override;
    void SetDistance(float fDistance) override { m_fDistance = fDistance; }
    // Effects, then "OutLineSize" when distance or alpha changed, then the geometry.
    void Render() override;

protected:
    float m_fDistance = 0.0f;
};

class CGeomMeshOutLine : public CGeomCharOutLine
{
public:
    int32_t GetType() const override { return MESH_OUTLINE; }
};

class CGeomMeshOutLine_Gray : public CGeomMeshOutLine
{
public:
    int32_t GetType() const override { return MESH_OUTLINE_GRAY; }
};

class CGeomCharOutLine_Gray : public CGeomCharOutLine
{
public:
    int32_t GetType() const override { return CHAR_OUTLINE_GRAY; }
};

// An entry of the type for the geometry (character outlines fall back to mesh outlines on rigid
// geometry); null for an unknown type. The caller binds it with SetGeometry.
CGeometry* CreateGeometryEntry(NiGeometry* pGeometry, int32_t nType);
// Reset, then back to its pool (a terrain entry is deleted).
void ReleaseGeometryEntry(CGeometry* pEntry);
// Deletes every pooled entry and blur record (world-engine shutdown).
void DestroyGeometryPools();
// Forgets the last "OutLineSize" written (world-engine start-up), so the next outline draw writes it.
void ResetOutlineSizeCache();
