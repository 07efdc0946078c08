// The room figures of the person's text: kilobytes below a megabyte, tenths
// of a megabyte above (a tenth being 104,857 bytes), the room needed rounded
// up and the room free rounded down, beyond 4 GB as below.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "engine/run_check.h"
#include "ui/run_blocker_text.h"

namespace {

TEST(RunBlockerText, NamesTheRoomNeededAndFree) {
    const struct {
        ULONGLONG needed, free;
        const wchar_t* neededText;
        const wchar_t* freeText;
    } cases[] = {
        {1, 0, L"1 KB", L"0 KB"},
        {1025, 1024, L"2 KB", L"1 KB"},
        {2048, 2047, L"2 KB", L"1 KB"},
        {1048575, 1048575, L"1024 KB", L"1023 KB"},
        {1048576, 1048576, L"1.1 MB", L"1.0 MB"},
        {1048570, 1048576 + 104857, L"1024 KB", L"1.1 MB"},
        {4294967297ULL, 4294967297ULL, L"4096.1 MB", L"4096.0 MB"},
        {5497558138880ULL, 5497558138880ULL, L"5242910.1 MB", L"5242910.0 MB"},
    };
    for (const auto& c : cases) {
        MyTools::RunBlocker blocker;
        blocker.kind = MyTools::BlockerKind::NoRoom;
        blocker.room = {c.needed, c.free, true};
        EXPECT_EQ(ui::RunBlockerText(blocker, L"C:\\Morvik\\ORBANT"),
                  std::wstring(L"Not enough free space to install into C:\\Morvik\\ORBANT. \rThe installation needs ") +
                      c.neededText + L"; " + c.freeText +
                      L" is free.\rFree some space or choose another folder, then press \"N\u00e6ste\" again.")
            << c.needed << " / " << c.free;
    }
}

}  // namespace
