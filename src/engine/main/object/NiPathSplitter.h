#pragma once
// A path taken apart into drive, directory, file name and extension, changed, and joined again.
// Usually a local on the caller's stack for one split and join.

#include <cstddef>

class NiPathSplitter {
public:
    static constexpr size_t DRIVE_SIZE = 3;
    static constexpr size_t PART_SIZE = 256;

    // Fills drive ("C:"), directory (with its separators), file name and extension (with its point)
    // and empties the sub-directory. A part that does not fit its buffer empties every part and
    // answers false.
    bool Split(const char* path);
    // Drive, directory + '\', sub-directory + '\', file name, '.' + extension (separators and the
    // point added only where missing). False, with `output` untouched, when it does not fit.
    bool Join(char* output, size_t size) const;

    // Callers change the parts between Split and Join.
    char m_acDir[PART_SIZE] = {};
    char m_acDrive[DRIVE_SIZE] = {};
    char m_acExt[PART_SIZE] = {};
    char m_acFname[PART_SIZE] = {};
    char m_acSubDir[PART_SIZE] = {};  // placed between directory and file name; never filled by Split
};
