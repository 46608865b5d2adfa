#pragma once
// Captures what the program writes to standard output (the C runtime's stdout and anything else on
// descriptor 1) for the life of the object: the descriptor points at a temporary file meanwhile.
// One capture at a time.

#include <string>

namespace test {

class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();  // restores standard output
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Everything written since the capture began or since the last Take.
    std::string Take();

private:
    int m_iSaved = -1;  // the original descriptor 1
    int m_iFile = -1;   // the temporary file
    long m_lTaken = 0;  // bytes of the file already handed out
};

} // namespace test
