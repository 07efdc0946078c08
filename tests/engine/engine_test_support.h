#pragma once
// What the engine's tests share beyond the common helpers: payload entries
// and files read back byte for byte, and a progress that counts.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/progress.h"
#include "test_support.h"

namespace engine_test {

// The helpers shared with the other suites, under the names the engine's
// cases already use.
using test_support::FilesBelow;
using test_support::LoadFixture;
using test_support::ReadValue;
using test_support::RedirectedUserHive;
using test_support::TempFolder;

// The bytes of a raw-data entry of a module.
std::string EntryBytes(HMODULE module, const std::wstring& entryName);

// Whether a file holds exactly the bytes of an entry; on a mismatch it says
// where, instead of printing megabytes.
::testing::AssertionResult HasEntryBytes(const std::filesystem::path& file, HMODULE module,
                                         const std::wstring& entryName);

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

class CountingProgress : public core::ProgressModel {
public:
    int changes = 0;

protected:
    void PercentChanged(int) override { ++changes; }
};

}  // namespace engine_test
