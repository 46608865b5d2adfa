#pragma once
// Root of everything a NIF stream can create, load, link, save, compare, describe and clone.
//
// Streamable classes implement the same steps, in this order of use: LoadFromStream (base part
// first), ResolveLinks, CompleteLoad, RegisterForSave, SaveToStream (base part first). Overrides of
// LoadFromStream, RegisterForSave and CloneFixup call their base first; a RegisterForSave override
// stops at once when its base answered false (already registered).
//
// Cloning: CreateClone builds a new instance and copies members from the base level down; the level
// that first introduces members registers (source, copy) in the context before copying anything.
// CloneFixup then repairs references into the copied graph.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/system/NiDebugStrings.h"

#include <cstdint>

class NiCloneContext;
class NiGeometryDataGroup;
class NifStream;

class NiObject : public NiRefObject {
public:
    static const NiRunTimeType ms_kRTTI;

    NiObject() = default;
    ~NiObject() override = default;

    // --- the virtual operations, in their fixed order ---
    virtual const NiRunTimeType* GetType() const { return &ms_kRTTI; }
    virtual NiObject* CreateClone(NiCloneContext& context);  // the object itself; concrete classes copy
    // Files up to 10.1.0.113: a load-group id, handed to SetLoadGroup. Newer files: nothing.
    virtual void LoadFromStream(NifStream& stream);
    virtual void ResolveLinks(NifStream& stream);
    virtual bool RegisterForSave(NifStream& stream);  // false when already registered
    virtual void SaveToStream(NifStream& stream);
    virtual bool IsEqualTo(const NiObject* other) const;  // same type name; false for null
    virtual void CollectDebugStrings(NiDebugStringList& strings) const;
    virtual void CollectMemberDebugStrings(NiDebugStringList& strings) const;
    virtual void CloneFixup(NiCloneContext& context);  // marks the object processed
    virtual void CompleteLoad(NifStream& stream);      // after every object of the stream is linked
    // True: the writer marks the object's type index so that a reader without the class skips it.
    virtual bool MaySkipOnLoad() const;
    // The type whose name the file stores (a renderer subclass may be written under its base's name).
    virtual const NiRunTimeType* GetStreamType() const;
    virtual uint32_t GetLoadGroupSize() const;  // bytes the object's arrays take from its group
    virtual NiGeometryDataGroup* GetLoadGroup() const;
    virtual void SetLoadGroup(NiGeometryDataGroup* group);
    // A load that fails after linking lets its objects go: an object whose counted links could close a loop
    // (which would keep the loop alive for ever) drops them here first. Nothing outside the load holds them.
    virtual void DropLinksOfFailedLoad();

    // --- cloning ---
    NiObject* Clone();                            // fresh context; the copy has count 0
    NiObject* CloneWith(NiCloneContext& context);  // CreateClone, then CloneFixup; the caller owns the context
    // The copy already made of this object in this operation, else a new one (shared data stay shared).
    NiObject* CreateSharedClone(NiCloneContext& context);

    // Deep copy by saving to memory and loading back; only what SaveToStream writes survives.
    NiPointer<NiObject> StreamCopy();
};

using NiObjectPtr = NiPointer<NiObject>;

// Declares the type object, GetType and the class's create function for the class registry.
#define NI_DECLARE_STREAMABLE(classname) \
    NI_DECLARE_RTTI                      \
    static NiObject* CreateObject() { return new classname(); }
