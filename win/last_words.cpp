#include "win/last_words.h"

namespace win {

namespace {

// Set and cleared by the scopes above on the one user-interface thread; read
// by whichever thread ends the run.
HANDLE g_log = nullptr;
bool g_box = false;

// The program's only exit code for these; core::ExitCode::SetupFault, which
// win does not include.
constexpr UINT kSetupFault = 1603;

struct Words {
    const char* line;  // in the log, after "Setup ended: "
    const wchar_t* box;
};

Words WordsFor(FatalReason reason) {
    if (reason == FatalReason::OutOfMemory) return {"out of memory", L"Setup has run out of memory and cannot go on."};
    return {"an internal fault of the program", L"Setup has met an internal fault and cannot go on."};
}

// A bounded writer into a buffer on the stack.
struct Buffer {
    char text[512];
    int length = 0;

    void Put(const char* s) {
        while (*s && length < static_cast<int>(sizeof text)) text[length++] = *s++;
    }
    void Digits(unsigned value, int width) {
        char digits[10];
        for (int i = width - 1; i >= 0; --i, value /= 10) digits[i] = static_cast<char>('0' + value % 10);
        for (int i = 0; i < width && length < static_cast<int>(sizeof text); ++i) text[length++] = digits[i];
    }
    // The stamp and separator of MyTools::InstallLog's lines, so the last
    // words read as the rest of the log: 2026-12-17 04:40:01.123.
    void Line(const SYSTEMTIME& t, const char* first, const char* rest = "") {
        Digits(t.wYear, 4);
        Put("-");
        Digits(t.wMonth, 2);
        Put("-");
        Digits(t.wDay, 2);
        Put(" ");
        Digits(t.wHour, 2);
        Put(":");
        Digits(t.wMinute, 2);
        Put(":");
        Digits(t.wSecond, 2);
        Put(".");
        Digits(t.wMilliseconds, 3);
        Put("  ");
        Put(first);
        Put(rest);
        Put("\r\n");
    }
};

}  // namespace

void EndForFault(FatalReason reason) noexcept {
    const Words words = WordsFor(reason);
    if (g_log) {
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        Buffer buffer;
        // The same closing pair as every other run's, so a tool that reads
        // the code from the log finds it.
        buffer.Line(now, "Setup ended: ", words.line);
        buffer.Line(now, "Outcome: the setup program could not start or failed unexpectedly");
        buffer.Line(now, "Exit code 1603");
        DWORD written = 0;
        ::WriteFile(g_log, buffer.text, static_cast<DWORD>(buffer.length), &written, nullptr);
    }
    if (g_box) ::MessageBoxW(nullptr, words.box, L"Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
    // Not exit(): the static objects' destructors and the runtime's exit
    // handlers may need the memory or the state that is gone.
    ::TerminateProcess(::GetCurrentProcess(), kSetupFault);
    // TerminateProcess does not return for the calling process.
    for (;;) ::ExitProcess(kSetupFault);
}

LastWordsLog::LastWordsLog(HANDLE file) noexcept : m_previous(g_log) {
    if (file && file != INVALID_HANDLE_VALUE) g_log = file;
}

LastWordsLog::~LastWordsLog() { g_log = m_previous; }

LastWordsBox::LastWordsBox() noexcept : m_previous(g_box) { g_box = true; }

LastWordsBox::~LastWordsBox() { g_box = m_previous; }

}  // namespace win
