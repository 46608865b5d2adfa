// Regression checks of the platform itself under the test run's Wine and Xvfb.
#include "support/d3d9/HlslCompiler.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <d3dx9.h>

#include <cstring>
#include <iostream>
#include <string>

namespace {

TEST(PlatformSmoke, Direct3D9ClearReadsBackTheColour)
{
    test::TestD3D9Device device(256, 128);
    ASSERT_TRUE(device.IsValid()) << device.Error();

    // The three colour channels differ, so a swap of red and blue would show.
    const D3DCOLOR colour = D3DCOLOR_ARGB(0xFF, 0x12, 0x80, 0xE0);
    ASSERT_EQ(D3D_OK, device.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0));

    D3DCOLOR pixel = 0;
    ASSERT_TRUE(device.ReadBackBufferPixel(17, 33, pixel));
    // The mask drops the top byte, which has no defined value in a back buffer without alpha.
    EXPECT_EQ(colour & 0x00FFFFFFu, pixel & 0x00FFFFFFu) << std::hex << "read back 0x" << pixel;
}

// Says which HLSL compiler D3DX reaches in this prefix, and holds the prefix to the one tools/setup installed:
// a build that the override does not reach would otherwise only show up as skipped HLSL tests.
TEST(PlatformSmoke, HlslCompilerIsTheOneSetupInstalled)
{
    const test::HlslCompiler compiler;
    std::cout << "HLSL compiler of this prefix: " << compiler.Summary() << "\n";
    // The property goes into GoogleTest's report file, so a passing run records its compiler too.
    RecordProperty("hlsl_compiler", compiler.Summary());
    ASSERT_FALSE(compiler.Path().empty()) << compiler.Summary();
    EXPECT_FALSE(compiler.Description().empty()) << "d3dcompiler_47.dll has no version resource";
    // With nothing installed there is nothing to compare against, so the test ends here as passed.
    if (compiler.Installed().empty()) {
        std::cout << "tools/setup installed no HLSL compiler: the prefix uses Wine's own\n";
        return;
    }
    EXPECT_TRUE(compiler.IsInstalledOne())
        << "setup installed \"" << compiler.Installed() << "\", D3DX loads " << compiler.Summary();
}

// D3DX9's entry points that the override must leave working: compiling (the override's own) and assembling
// (forwarded to Wine's d3dcompiler_43).
TEST(PlatformSmoke, D3DXCompilesAndAssemblesThroughThePrefixCompiler)
{
    const char hlsl[] = "float4 colour; float4 main() : COLOR { return colour; }";
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    // The length leaves out the terminating zero of the source. D3DX fills the error buffer for
    // warnings as well, so a null one means a compile without any message.
    ASSERT_EQ(D3D_OK,
              D3DXCompileShader(hlsl, sizeof hlsl - 1, nullptr, nullptr, "main", "ps_2_0", 0, &code, &errors, nullptr));
    EXPECT_EQ(nullptr, errors);
    ASSERT_NE(nullptr, code);
    // A pixel shader's code begins with its version token: 0xFFFF marks the pixel shader, 02 the
    // major and 00 the minor version.
    EXPECT_EQ(0xFFFF0200u, *static_cast<const DWORD*>(code->GetBufferPointer())) << "ps_2_0 version token";
    code->Release();

    const char assembly[] = "ps_2_0\nmov oC0, c0\n";
    // The first buffer has been released; clearing the pointer makes the check below speak for the
    // assembler alone.
    code = nullptr;
    ASSERT_EQ(D3D_OK, D3DXAssembleShader(assembly, sizeof assembly - 1, nullptr, nullptr, 0, &code, &errors));
    EXPECT_EQ(nullptr, errors);
    ASSERT_NE(nullptr, code);
    EXPECT_EQ(0xFFFF0200u, *static_cast<const DWORD*>(code->GetBufferPointer())) << "ps_2_0 version token";
    code->Release();
}

// Keeps Winsock started for one scope. Each successful WSAStartup needs one WSACleanup, so the
// destructor calls it only if the start succeeded. Declare it before any socket is made, and close
// the sockets before it goes out of scope.
class WinsockSession {
public:
    WinsockSession() { m_ok = WSAStartup(MAKEWORD(2, 2), &m_data) == 0; }
    ~WinsockSession() { if (m_ok) WSACleanup(); }
    bool Ok() const { return m_ok; }

private:
    WSADATA m_data{};
    bool m_ok = false;
};

TEST(PlatformSmoke, LoopbackTcpExchangesBytes)
{
    WinsockSession winsock;
    ASSERT_TRUE(winsock.Ok());

    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(INVALID_SOCKET, listener);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so parallel runs do not collide; getsockname then
    // puts the chosen port into the address that the client connects to.
    address.sin_port = 0;
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address));
    ASSERT_EQ(0, listen(listener, 1));
    int length = sizeof address;
    ASSERT_EQ(0, getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length));

    SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // One thread is enough: the system completes the connection into the listener's backlog, so
    // connect returns before accept is called.
    ASSERT_EQ(0, connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address));
    SOCKET server = accept(listener, nullptr, nullptr);
    ASSERT_NE(INVALID_SOCKET, server);

    // Nine bytes go out, the terminating zero included. Control bytes, a byte above 0x7F and a
    // zero show that nothing is treated as text.
    const char request[] = "ping-\x01\x02\xff";
    ASSERT_EQ(static_cast<int>(sizeof request), send(client, request, sizeof request, 0));
    char received[sizeof request] = {};
    int got = 0;
    // TCP is a byte stream, so one send may arrive in several pieces. A result of 0 means the peer
    // closed the connection and fails the test instead of looping for ever.
    while (got < static_cast<int>(sizeof request)) {
        const int n = recv(server, received + got, static_cast<int>(sizeof request) - got, 0);
        ASSERT_GT(n, 0);
        got += n;
    }
    EXPECT_EQ(0, std::memcmp(request, received, sizeof request));

    ASSERT_EQ(4, send(server, "pong", 4, 0));
    char reply[4] = {};
    // MSG_WAITALL makes recv wait for all four bytes, so no loop is needed here.
    ASSERT_EQ(4, recv(client, reply, 4, MSG_WAITALL));
    EXPECT_EQ(0, std::memcmp("pong", reply, 4));

    closesocket(server);
    closesocket(client);
    closesocket(listener);
}

TEST(PlatformSmoke, CodePage949RoundTripsKorean)
{
    const std::wstring korean = L"\uB85C\uB4DC \uC2E4\uD328"; // "로드 실패"
    // The same text encoded in code page 949.
    const std::string cp949 = "\xB7\xCE\xB5\xE5 \xBD\xC7\xC6\xD0";

    char narrow[64] = {};
    // The source length is given without a terminator, so none is written either and n marks the
    // end. Four syllables of two bytes and a space make 9 bytes.
    const int n = WideCharToMultiByte(949, 0, korean.c_str(), static_cast<int>(korean.size()), narrow,
                                      sizeof narrow, nullptr, nullptr);
    ASSERT_GT(n, 0);
    EXPECT_EQ(cp949, std::string(narrow, static_cast<size_t>(n)));

    wchar_t wide[64] = {};
    const int w = MultiByteToWideChar(949, 0, cp949.c_str(), static_cast<int>(cp949.size()), wide, 64);
    ASSERT_GT(w, 0);
    EXPECT_EQ(korean, std::wstring(wide, static_cast<size_t>(w)));

    // The ANSI versions of the Windows functions convert narrow text with this code page.
    EXPECT_EQ(949u, GetACP()) << "the test run sets a Korean locale, so the ANSI code page is 949";
}

} // namespace
