// What an elevated run gives the folders it makes, as SDDL, and that it
// reaches the call that makes them. Wine keeps no file access list: it folds
// one into Unix mode bits and makes one up when asked, so reading a folder's
// list back proves nothing here; the descriptors are checked where they are
// built and where they are handed to CreateDirectoryW. On Windows the system
// stores that descriptor as given and enforces it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/security_text.h"
#include "core/text.h"
#include "engine/folder_protection.h"
#include "engine/install_sequence.h"
#include "test_support.h"
#include "win/elevation.h"
#include "win/security.h"

namespace {

namespace fs = std::filesystem;
using test_support::LoadFixture;
using test_support::TempFolder;

// The system's own rendering of sddl, so that expectations do not depend on
// how a version of Windows (or Wine) abbreviates rights.
std::wstring Normal(const std::wstring& sddl) {
    const win::Result<win::SecurityDescriptor> descriptor = win::SecurityDescriptor::FromSddl(sddl);
    EXPECT_TRUE(descriptor) << testing::PrintToString(descriptor.Why().text);
    return descriptor ? win::SddlOf(descriptor->Get()) : std::wstring();
}

constexpr wchar_t kTi[] = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
constexpr wchar_t kAppPackages[] = L"S-1-15-2-1";
const std::wstring kTiText = kTi;

// C:\Program Files of Windows 10 as Get-Acl gives it.
const std::wstring kProgramFiles =
    L"O:" + kTiText + L"G:" + kTiText + L"D:PAI(A;;FA;;;" + kTiText + L")(A;CIIO;GA;;;" + kTiText +
    L")(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)"
    L"(A;OICIIO;GA;;;CO)(A;;0x1200a9;;;" + kAppPackages + L")(A;OICIIO;GXGR;;;" + kAppPackages + L")";

// Each list a folder made inside the parent gets, made explicit and
// protected, owned by the administrators.
TEST(FolderProtection, AFolderInheritsAsTheSystemWouldMakeIt) {
    const struct {
        const char* name;
        std::wstring parent;
        std::wstring child;  // empty: refused
    } cases[] = {
        // What applies to the folder mapped to file rights beside the entry
        // for what is made inside; CREATOR OWNER becomes the owner.
        {"Program Files", kProgramFiles,
         L"O:BAD:P(A;;FA;;;" + kTiText + L")(A;CIIO;GA;;;" + kTiText +
             L")(A;;FA;;;SY)(A;OICIIO;GA;;;SY)(A;;FA;;;BA)(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)"
             L"(A;;FA;;;BA)(A;OICIIO;GA;;;CO)(A;;0x1200a9;;;" + kAppPackages + L")(A;OICIIO;GXGR;;;" + kAppPackages + L")"},
        {"entries of the parent alone stay there", L"D:(A;;FA;;;BU)(A;OICI;FA;;;BA)", L"O:BAD:P(A;OICI;FA;;;BA)"},
        {"no propagation: this folder only", L"D:(A;OICINP;FA;;;BU)", L"O:BAD:P(A;;FA;;;BU)"},
        {"for files only: still for files below", L"D:(A;OI;FA;;;BU)", L"O:BAD:P(A;OIIO;FA;;;BU)"},
        {"a denial keeps its place", L"D:(D;OICI;FA;;;S-1-5-21-1-2-3-1001)(A;OICI;FA;;;BA)",
         L"O:BAD:P(D;OICI;FA;;;S-1-5-21-1-2-3-1001)(A;OICI;FA;;;BA)"},
        {"no list at all", L"O:BA", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const win::Result<win::SecurityDescriptor> parent = win::SecurityDescriptor::FromSddl(c.parent);
        ASSERT_TRUE(parent);
        BYTE administrators[SECURITY_MAX_SID_SIZE];
        DWORD size = sizeof(administrators);
        ASSERT_TRUE(::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size));
        const win::Result<win::SecurityDescriptor> child = win::InheritedFolderDescriptor(parent->Get(), administrators);
        if (c.child.empty()) {
            EXPECT_FALSE(child);
            EXPECT_EQ(child.Why().code, static_cast<unsigned long>(ERROR_INVALID_ACL));
            continue;
        }
        ASSERT_TRUE(child) << testing::PrintToString(child.Why().text);
        EXPECT_EQ(win::SddlOf(child->Get()), Normal(c.child));
    }
}

// Who could change a folder an elevated run installs into, from its own list
// and its parent's.
TEST(FolderProtection, TellsWhoElseCouldChangeAFolder) {
    const std::wstring self = L"S-1-5-21-1-2-3-500";
    const struct {
        const char* name;
        std::wstring folder;
        std::wstring parent;  // empty: a volume's root
        std::wstring problem;
    } cases[] = {
        {"a folder made in Program Files",
         L"O:BAD:P(A;;FA;;;SY)(A;OICIIO;GA;;;SY)(A;;FA;;;BA)(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)", kProgramFiles, L""},
        // A folder made below C:\ with what it inherits there: signed-in
        // users may modify it.
        {"a folder made below the drive's root",
         L"O:BAD:AI(A;ID;FA;;;BA)(A;ID;FA;;;SY)(A;ID;0x1200a9;;;BU)(A;ID;0x1301bf;;;AU)(A;OICIIOID;SDGXGWGR;;;AU)",
         L"", L"C:\\Tarvo: S-1-5-11 may change it"},
        {"owned by a user", L"O:S-1-5-21-1-2-3-1001D:P(A;OICI;FA;;;BA)", L"",
         L"C:\\Tarvo: S-1-5-21-1-2-3-1001 owns it"},
        {"the files below writable by users", L"O:BAD:P(A;OICI;FA;;;BA)(A;OIIO;FA;;;BU)", L"",
         L"C:\\Tarvo: S-1-5-32-545 may change it"},
        {"no list", L"O:BA", L"", L"C:\\Tarvo: it has no access list"},
        {"the account that runs", L"O:" + self + L"D:P(A;OICI;FA;;;" + self + L")(A;OICI;0x1200a9;;;BU)", L"", L""},
        // Deleting a child in the parent is renaming it away.
        {"a parent that lets users delete what it holds", L"O:BAD:P(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)",
         L"O:BAD:(A;OICI;FA;;;BA)(A;;0x40;;;BU)",
         L"the folder that holds C:\\Tarvo: S-1-5-32-545 may change it, and with it rename C:\\Tarvo away"},
        // C:\ itself lets users add folders, and more only to what is inside.
        {"the drive's root as parent", L"O:BAD:P(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)",
         L"O:SYD:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)(A;CI;0x4;;;AU)(A;OICIIO;SDGXGWGR;;;AU)", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const win::Result<win::SecurityDescriptor> folder = win::SecurityDescriptor::FromSddl(c.folder);
        ASSERT_TRUE(folder) << testing::PrintToString(folder.Why().text);
        win::Result<win::SecurityDescriptor> parent = win::SecurityDescriptor::FromSddl(c.parent.empty() ? L"D:" : c.parent);
        ASSERT_TRUE(parent);
        EXPECT_EQ(win::ChangeableBy(folder->Get(), c.parent.empty() ? nullptr : parent->Get(), L"C:\\Tarvo", self),
                  c.problem);
    }
}

// What reaches CreateDirectoryW, one line per call.
std::vector<std::wstring> g_made;

BOOL WINAPI RecordingCreate(LPCWSTR path, LPSECURITY_ATTRIBUTES security) {
    g_made.push_back(std::wstring(path) + L" " +
                     (security ? win::SddlOf(security->lpSecurityDescriptor) : std::wstring(L"(inherited)")));
    return ::CreateDirectoryW(path, security);
}

TEST(FolderProtection, EveryLevelMadeGetsTheDescriptorAsItIsMade) {
    TempFolder place;
    const std::wstring sddl = core::AdministratorsFolderSddl();
    const win::Result<win::SecurityDescriptor> descriptor = win::SecurityDescriptor::FromSddl(sddl);
    ASSERT_TRUE(descriptor);
    const SECURITY_ATTRIBUTES security = descriptor->Attributes();
    g_made.clear();
    EXPECT_EQ(win::CreateFolderWithParents(place.Text() + L"\\Morvik\\Logs", &security, RecordingCreate),
              static_cast<DWORD>(ERROR_SUCCESS));
    const std::vector<std::wstring> expected = {place.Text() + L"\\Morvik " + Normal(sddl),
                                                place.Text() + L"\\Morvik\\Logs " + Normal(sddl)};
    EXPECT_EQ(g_made, expected);
}

// The installation's own folder: Program Files' protection outside Program
// Files for a run for the whole PC; what the parent gives inside it, and
// for a standard user's own installation.
TEST(FolderProtection, TheProductFolderOfARunForTheWholePc) {
    const auto module = LoadFixture(L"fixture_full");
    const win::Result<win::SecurityDescriptor> programFiles = win::ProgramFilesChildDescriptor();
    ASSERT_TRUE(programFiles) << testing::PrintToString(programFiles.Why().text);
    const std::vector<std::wstring> programFolders = win::ProgramFilesFolders();
    ASSERT_FALSE(programFolders.empty());

    TempFolder outside;
    const std::wstring inside = programFolders.front() + L"\\Morvik Test " + core::DecimalText(::GetCurrentProcessId());
    struct Case {
        const char* name;
        std::wstring folder;
        bool allUsers;
        std::wstring made;  // the descriptor that reached the call
    };
    std::vector<Case> cases = {
        {"outside Program Files", outside.Text() + L"\\Tarvo", true, win::SddlOf(programFiles->Get())},
        {"inside Program Files", inside + L"\\Tarvo", true, L"(inherited)"},
    };
    // The test runs elevated under Wine, where that is the default; a run
    // of a standard user is then not possible in this process.
    if (!win::IsElevated())
        cases.push_back({"a standard user's own installation", outside.Text() + L"\\Own", false, L"(inherited)"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyTools::InstallObserver quiet;
        g_made.clear();
        EXPECT_EQ(MyTools::InstallSequence(module.Get(), quiet, RecordingCreate)
                      .PrepareFolder(MyTools::InstallationOfRun(c.folder, L"1.05.001", c.allUsers, win::IsElevated())),
                  core::ExitCode::Success);
        ASSERT_FALSE(g_made.empty());
        EXPECT_EQ(g_made.back(), c.folder + L" " + c.made);
    }
    std::error_code ignored;
    fs::remove_all(inside, ignored);
}

}  // namespace
