#pragma once
// Proposes candidate paths for a file that a NIF file refers to (a texture, for example), in turn:
//   0 the path as stored, 1 the bare file name, 2 the referring file's folder + the stored relative
//   path, 3 the referring file's folder + the file name; then no more.
// Each NifStream owns one and gives it the path of the file it loads or saves.

#include "engine/system/NiMemObject.h"

#include <cstddef>
#include <cstdint>

class NiFileLocator : public NiMemObject {
public:
    static constexpr size_t PATH_SIZE = 260;

    NiFileLocator() = default;
    virtual ~NiFileLocator() = default;

    virtual void Reset();  // back to the first candidate
    // The next candidate, standardised, into `output`. False after the last one. A candidate that does
    // not fit `output` still uses up its step: the answer is true and `output` keeps what it held.
    virtual bool GetNextPath(char* output, size_t size);

    void SetFilePath(const char* path);       // the referenced file as stored; null or "" empties it
    void SetReferencePath(const char* path);  // the referring file; only its drive and folder are kept

    const char* GetFilePath() const { return m_acFilePath; }
    const char* GetReferenceDirectory() const { return m_acReferenceDir; }

private:
    uint32_t m_uiStep = 0;
    char m_acFilePath[PATH_SIZE] = {};
    char m_acReferenceDir[PATH_SIZE] = {};
};
