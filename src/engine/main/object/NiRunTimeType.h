#pragma once
// The engine's own run-time types. Each class owns one constant NiRunTimeType (its name and its base
// class's type object); type questions compare type objects by identity, never by name. The name is
// also the class-registry key and the text a NIF file's type table stores, so two streamable classes
// never share one.

class NiObject;

class NiRunTimeType {
public:
    constexpr NiRunTimeType(const char* name, const NiRunTimeType* base) : m_pcName(name), m_pkBase(base) {}
    NiRunTimeType(const NiRunTimeType&) = delete;
    NiRunTimeType& operator=(const NiRunTimeType&) = delete;

    const char* GetName() const { return m_pcName; }
    const NiRunTimeType* GetBaseType() const { return m_pkBase; }  // null for a root class
    bool IsBaseOf(const NiRunTimeType* type) const;  // true when met walking up from `type` (itself included)

private:
    const char* m_pcName;
    const NiRunTimeType* m_pkBase;
};

// Null-safe type queries.
bool NiIsExactKind(const NiRunTimeType& type, const NiObject* object);
bool NiIsKindOf(const NiRunTimeType& type, const NiObject* object);
NiObject* NiTypeCast(const NiRunTimeType& type, NiObject* object);  // the object when NiIsKindOf, else null

// Typed forms: NiIsKindOfClass<NiNode>(object), NiTypeCastTo<NiNode>(object).
template <class T>
bool NiIsExactKindClass(const NiObject* object) { return NiIsExactKind(T::ms_kRTTI, object); }
template <class T>
bool NiIsKindOfClass(const NiObject* object) { return NiIsKindOf(T::ms_kRTTI, object); }
template <class T>
T* NiTypeCastTo(NiObject* object) { return static_cast<T*>(NiTypeCast(T::ms_kRTTI, object)); }

// In a class body: the class's type object and its GetType override.
#define NI_DECLARE_RTTI                                 \
public:                                                  \
    static const NiRunTimeType ms_kRTTI;                 \
    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

// In the class's source file. Type objects are constant-initialised, so they exist before any static
// constructor runs.
#define NI_IMPLEMENT_RTTI(classname, basename) \
    constinit const NiRunTimeType classname::ms_kRTTI(#classname, &basename::ms_kRTTI)
#define NI_IMPLEMENT_ROOT_RTTI(classname) \
    constinit const NiRunTimeType classname::ms_kRTTI(#classname, nullptr)
