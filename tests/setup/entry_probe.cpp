// Starts through the program's own entry, as setup.exe does, and writes to
// its standard output, in one line, what it found when wWinMain began:
//
//   initialised <names in order>; instance <this module|other>;
//   previous <none|some>; show <n>; arguments [<lpCmdLine>]
//
// then ends with 3010, a code nothing else here gives. Given "abort" as its
// arguments it calls abort() after the line: the runtime file's ending must
// then turn it into 1603, which proves its initialiser ran and msvcrt's
// signal works without the runtime's start-up.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "core/text.h"

namespace {

// Constant-initialised: filled by the initialisers below, whatever order
// they run in.
wchar_t g_initialised[4];
int g_initialisedCount = 0;

void Write(const std::wstring& text) {
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)),
                &written, nullptr);
}

struct Initialised {
    explicit Initialised(wchar_t name) { g_initialised[g_initialisedCount++] = name; }
};

// The linker places the early one after the ordinary one; it must still run
// first.
Initialised g_ordinary(L'b');
__attribute__((init_priority(101))) Initialised g_early(L'a');

// Registers its destructor with atexit as its initialiser runs; a line it
// wrote at exit would follow the report.
struct WritesAtExit {
    ~WritesAtExit() { Write(L"; destroyed at exit"); }
} g_writesAtExit;

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR arguments, int show) {
    Write(L"initialised " + std::wstring(g_initialised, g_initialisedCount) + L"; instance " +
          (instance == ::GetModuleHandleW(nullptr) ? L"this module" : L"other") + L"; previous " +
          (previous ? L"some" : L"none") + L"; show " + core::DecimalText(show) + L"; arguments [" + arguments + L"]");
    if (std::wstring(arguments) == L"abort") std::abort();
    return 3010;
}
