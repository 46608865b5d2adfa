#pragma once
// The launcher's consistency-check box: names the source file, the line and the failed condition
// (narrow strings in the active code page), and lets the program go on after OK.

void CsAssert(const char* source, int line, const char* condition);
