#pragma once
// The log that /LOG asks for: UTF-8, appended to, one line per event, each
// with the local time. Deployment tools collect it after the run. A log that
// cannot be opened or written is given up quietly: it never changes what the
// installation does or the code it ends with.
#include <windows.h>

#include <string>

#include "win/unique.h"

namespace MyTools {

class InstallLog {
public:
    // No log at all (the default), or the file at path, created when missing.
    InstallLog() = default;
    explicit InstallLog(const std::wstring& path);

    // Writes at once, so that a run that ends abruptly leaves what it did.
    // Never raises.
    void Line(const std::wstring& text) noexcept;

    bool Open() const { return static_cast<bool>(m_file); }

private:
    win::UniqueFile m_file;
};

}  // namespace MyTools
