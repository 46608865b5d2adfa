#pragma once
// Every upward interface of the client's libraries that the top answers, installed in one place: at the
// start of CGameApp::Init and removed, in reverse order, at the end of its shutdown. Each seam's
// implementation keeps its own Install/Remove pair in its own file; a removal puts back what its
// installation replaced (a test's fake stays in force around an application's run).

void InstallSeams();
void RemoveSeams();
