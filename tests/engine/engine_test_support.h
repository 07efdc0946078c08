#pragma once
// What the engine's tests share: fixture modules, throw-away folders, a
// redirected user hive, and reading things back.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/progress.h"
#include "win/unique.h"

namespace engine_test {

// A resource-only module built beside the test program, loaded as data.
win::UniqueModule LoadFixture(const std::wstring& name);

// The bytes of a raw-data entry of a module.
std::string EntryBytes(HMODULE module, const std::wstring& entryName);

// Whether a file holds exactly the bytes of an entry; on a mismatch it says
// where, instead of printing megabytes.
::testing::AssertionResult HasEntryBytes(const std::filesystem::path& file, HMODULE module,
                                         const std::wstring& entryName);

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// Every file below folder, as sorted relative paths with backslashes: the
// exact names written, letter case included, and any stray file.
std::vector<std::wstring> FilesBelow(const std::filesystem::path& folder);

// A fresh folder under the temporary folder, removed with all it holds.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();
    const std::filesystem::path& Path() const { return m_path; }
    std::wstring Text() const { return m_path.wstring(); }

private:
    std::filesystem::path m_path;
};

// Points HKEY_CURRENT_USER of this process at a throw-away key, so the
// engine's writes land there and the real user hive is never touched. A
// volatile key refuses every ordinary (non-volatile) key below it: a registry
// that refuses the write, for real.
class RedirectedUserHive {
public:
    enum class Kind { Writable, Volatile };
    explicit RedirectedUserHive(Kind kind = Kind::Writable);
    RedirectedUserHive(const RedirectedUserHive&) = delete;
    RedirectedUserHive& operator=(const RedirectedUserHive&) = delete;
    ~RedirectedUserHive();
    HKEY Key() const { return m_key.Get(); }

private:
    win::UniqueKey m_key;
};

// A string value below a key, or "<absent>".
std::wstring ReadValue(HKEY key, const std::wstring& subKey, const std::wstring& valueName);

class CountingProgress : public core::ProgressModel {
public:
    int changes = 0;

protected:
    void PercentChanged(int) override { ++changes; }
};

}  // namespace engine_test
