#pragma once
// The one ending for a run that cannot go on: memory ran out, the standard
// library found a fault of the program, or something called abort(). The
// program writes its last words to the open log, shows a box only when a
// person is watching the wizard, and ends with 1603 (core::ExitCode::
// SetupFault), which deployment tools read as "failed unexpectedly". Nothing
// on this path allocates: the heap may be what failed.
#include <windows.h>

namespace win {

// Why the run ends; each has its fixed line in the log. A fault the standard
// library finds, an escaped exception and abort() read alike: with exceptions
// or without, the same fault reaches a different one of them.
enum class FatalReason { OutOfMemory, InternalFault };

[[noreturn]] void EndForFault(FatalReason reason) noexcept;

// While one exists, the last words also go to this file (the /LOG file, open
// for appending). The log that opened the file outlives it.
class LastWordsLog {
public:
    explicit LastWordsLog(HANDLE file) noexcept;
    ~LastWordsLog();
    LastWordsLog(const LastWordsLog&) = delete;
    LastWordsLog& operator=(const LastWordsLog&) = delete;

private:
    HANDLE m_previous;
};

// While one exists, the last words are also shown in a box: only the wizard
// has someone to read it; an unattended run's box would hold the deployment
// tool until it gives up.
class LastWordsBox {
public:
    LastWordsBox() noexcept;
    ~LastWordsBox();
    LastWordsBox(const LastWordsBox&) = delete;
    LastWordsBox& operator=(const LastWordsBox&) = delete;

private:
    bool m_previous;
};

}  // namespace win
