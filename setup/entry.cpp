// Where the process starts. The program links without the C runtime's
// start-up (-nostartfiles; the linker is given SetupEntry as the entry): of
// what that start-up did, the program needs the static initialisers run,
// wWinMain called with what the runtime passed it, and the process ended
// with wWinMain's code. The rest, and why the program goes without it:
//
// - msvcrt.dll sets itself up when the loader loads it (its heap, its
//   copy of the command line, its locale, signal and abort), so malloc,
//   signal and abort work without a start-up of the program's own. The
//   runtime's argc/argv and default file modes are left unmade: the program
//   reads its command line with GetCommandLineW and writes its files with
//   WriteFile.
// - The heap is msvcrt's, made by msvcrt.dll. The start-up did nothing to
//   it; this entry asks Windows to end the process on a corrupted heap, as
//   a program that runs elevated should rather than go on over damaged data.
// - The error mode is left as the parent set it, as the start-up left it;
//   where abort writes is runtime.cpp's choice (_set_error_mode).
// - The start-up installed an invalid-parameter handler that lets a runtime
//   function return its error instead of ending the process. The program
//   calls none of the functions that check their parameters that way with
//   anything they would refuse (signal with SIGABRT, _set_error_mode with
//   _OUT_TO_STDERR, memory and string functions), so none is installed.
// - Floating point: the start-up reset the x87 unit to 64-bit precision
//   (_fpreset). The program keeps Windows' 53-bit setting: the one Windows'
//   own DLLs expect, and the one at which the 32-bit program's few double
//   computations (core/contrast) round as those of the 64-bit twin, which
//   the suites run.
// - The start-up turned the processor's exceptions into signals for handlers
//   the program never installs (only SIGABRT has one), and relocated data
//   imported from DLLs, which the program's link refuses to need
//   (setup/CMakeLists.txt): neither is done.
// - Static destructors never run: the process ends by ExitProcess, which
//   gives back its memory and handles. A static with a destructor registers
//   it with atexit (engine's PackageVersion, a string, is the one); the
//   atexit below keeps nothing, so no destructor runs while Windows detaches
//   the DLLs, after the other threads are gone. Nothing may rely on a
//   destructor at exit: the log writes each line with WriteFile at once.
#include <windows.h>

namespace {

// Laid out by the linker script: a -1 (or the count), the initialisers, a 0.
// They run last to first, as the runtime's start-up ran them: the linker
// places a higher-priority initialiser (init_priority) after the ordinary
// ones.
extern "C" void (*const __CTOR_LIST__[])();

void RunStaticInitialisers() {
    int count = 0;
    while (__CTOR_LIST__[count + 1]) ++count;
    for (; count > 0; --count) __CTOR_LIST__[count]();
}

// wWinMain's third argument as the runtime's start-up passed it: past the
// program's name (where a double quote opens, blanks belong to the name
// until the next one closes), then past the blanks and control characters
// before the first argument. Quotes stay as written.
wchar_t* ArgumentsAfterName(wchar_t* line) {
    bool quoted = false;
    for (; *line > L' ' || (*line && quoted); ++line)
        if (*line == L'"') quoted = !quoted;
    while (*line && *line <= L' ') ++line;
    return line;
}

}  // namespace

extern "C" int __cdecl atexit(void(__cdecl*)()) { return 0; }

// Windows enters a 32-bit program with the stack aligned to 4 bytes only;
// the compiler's code assumes 16.
#if defined(__i386__)
#define SETUP_ENTRY_REALIGNS __attribute__((force_align_arg_pointer))
#else
#define SETUP_ENTRY_REALIGNS
#endif

// Kept through the whole-program link: only the linker's entry option names it.
extern "C" [[noreturn]] __attribute__((used, externally_visible)) SETUP_ENTRY_REALIGNS void SetupEntry() {
    ::HeapSetInformation(nullptr, HeapEnableTerminationOnCorruption, nullptr, 0);
    RunStaticInitialisers();
    STARTUPINFOW startup{};
    ::GetStartupInfoW(&startup);
    const int show = startup.dwFlags & STARTF_USESHOWWINDOW ? startup.wShowWindow : SW_SHOWDEFAULT;
    ::ExitProcess(static_cast<UINT>(
        wWinMain(::GetModuleHandleW(nullptr), nullptr, ArgumentsAfterName(::GetCommandLineW()), show)));
}
