#pragma once
// What the Windows suites share: fixture modules and their entries,
// throw-away folders, a redirected user hive, and reading files, values,
// folders and links back.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/progress.h"
#include "win/unique.h"

namespace test_support {

// A resource-only module of the build's fixture folder, loaded as data.
win::UniqueModule LoadFixture(const std::wstring& name);
std::filesystem::path FixturePath(const std::wstring& name);

// The bytes of a raw-data entry of a module.
std::string EntryBytes(HMODULE module, const std::wstring& entryName);

// Whether a file holds exactly the bytes of an entry; on a mismatch it says
// where, instead of printing megabytes.
::testing::AssertionResult HasEntryBytes(const std::filesystem::path& file, HMODULE module,
                                         const std::wstring& entryName);

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// A progress indicator that counts its changes.
class CountingProgress : public core::ProgressModel {
public:
    int changes = 0;

protected:
    void PercentChanged(int) override { ++changes; }
};

// A fresh folder under the temporary folder, removed with all it holds.
// Runs function on a plain Windows thread of its own and waits for it: the
// shipped program's compiler (its win32 thread model) has no std::thread.
void RunOnOwnThread(const std::function<void()>& function);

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

// Points HKEY_CURRENT_USER of this process at a throw-away key of its own
// (named after the process, so suites running side by side never remove each
// other's), so the writes under test land there and the real user hive is
// never touched. A volatile key refuses every ordinary (non-volatile) key
// below it: a registry that refuses the write, for real.
//
// With shell folders, the key also holds the "Shell Folders" values Desktop
// and Programs, pointing into a throw-away folder, so links land there and
// never on the prefix's real desktop.
class RedirectedUserHive {
public:
    enum class Kind { Writable, Volatile };
    enum class ShellFolders { None, InTempFolder };
    explicit RedirectedUserHive(Kind kind = Kind::Writable, ShellFolders shellFolders = ShellFolders::None);
    RedirectedUserHive(const RedirectedUserHive&) = delete;
    RedirectedUserHive& operator=(const RedirectedUserHive&) = delete;
    ~RedirectedUserHive();

    HKEY Key() const { return m_key.Get(); }
    // Only with shell folders.
    std::filesystem::path Desktop() const { return m_folders->Path() / L"Desktop"; }
    std::filesystem::path Programs() const { return m_folders->Path() / L"Programs"; }
    // A "Shell Folders" value, replaced.
    void SetShellFolder(const wchar_t* name, const std::wstring& value) const;

private:
    // Declared before the key so it outlives the redirection that points at it.
    std::optional<TempFolder> m_folders;
    win::UniqueKey m_key;
};

// A string value below a key, or "<absent>".
std::wstring ReadValue(HKEY key, const std::wstring& subKey, const std::wstring& valueName);

// Every file below folder, as sorted relative paths with backslashes: the
// exact names written, letter case included, and any stray file. A folder
// that does not exist holds none.
std::vector<std::wstring> FilesBelow(const std::filesystem::path& folder);

// A shell link as the shell reads it back from its file.
struct Link {
    std::wstring path;
    std::wstring arguments;
    std::wstring workingFolder;
    bool operator==(const Link&) const = default;
};
// The link saved in file; its path says so when the file cannot be loaded.
Link LoadLink(const std::filesystem::path& file);
void PrintTo(const Link& link, std::ostream* out);

}  // namespace test_support
