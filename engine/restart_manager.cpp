/*
 * Asks the Restart Manager which processes use one file and joins their names into a single string
 * for a message. ProgramsHolding makes a session object for the call, has it register the path and
 * fetch the process list, and the session ends when the object goes out of scope. A failure at any
 * stage comes out as an empty list, and so as an empty string.
 */
#include "engine/restart_manager.h"

#include <windows.h>
#include <restartmanager.h>

#include <vector>

#include "core/file_name.h"
#include "engine/file_system.h"
#include "win/dll_search.h"
#include "win/proc.h"
#include "win/unique.h"

namespace MyTools {

namespace {

// The Restart Manager session, ended however the query ends.
class RestartManager {
public:
    RestartManager() {
        m_library = win::LoadSystemDll(L"rstrtmgr.dll");
        if (!m_library) return;
        m_start = win::GetProc<decltype(&::RmStartSession)>(m_library.Get(), "RmStartSession");
        m_register = win::GetProc<decltype(&::RmRegisterResources)>(m_library.Get(), "RmRegisterResources");
        m_list = win::GetProc<decltype(&::RmGetList)>(m_library.Get(), "RmGetList");
        m_end = win::GetProc<decltype(&::RmEndSession)>(m_library.Get(), "RmEndSession");
        if (!m_start || !m_register || !m_list || !m_end) return;
        wchar_t key[CCH_RM_SESSION_KEY + 1] = {};
        // True only once all four functions are found and the session has started, so Holders and
        // the destructor need no other check.
        m_open = m_start(&m_session, 0, key) == ERROR_SUCCESS;
    }
    ~RestartManager() {
        if (m_open) m_end(m_session);
    }
    RestartManager(const RestartManager&) = delete;
    RestartManager& operator=(const RestartManager&) = delete;

    std::vector<RM_PROCESS_INFO> Holders(const std::wstring& path) {
        std::vector<RM_PROCESS_INFO> processes;
        if (!m_open) return processes;
        LPCWSTR files[] = {path.c_str()};
        // Registered files add up within a session: a second call on the same object would list
        // the holders of both paths.
        if (m_register(m_session, 1, files, 0, nullptr, 0, nullptr) != ERROR_SUCCESS) return processes;
        // The list may grow between the two calls; a few rounds settle it.
        for (int round = 0; round < 4; ++round) {
            UINT needed = 0;
            // Capacity going in, entries filled coming out. The first round passes 0 and no array;
            // if three processes hold the file, it gets ERROR_MORE_DATA with needed at 3, and the
            // second round passes room for three.
            UINT count = static_cast<UINT>(processes.size());
            DWORD reasons = 0;
            const DWORD status = m_list(m_session, &needed, &count, processes.empty() ? nullptr : processes.data(),
                                        &reasons);
            if (status == ERROR_SUCCESS) {
                // Fewer may be filled than there was room for, when a process ended between the
                // rounds.
                processes.resize(count);
                return processes;
            }
            if (status != ERROR_MORE_DATA) break;
            processes.resize(needed);
        }
        return {};
    }

private:
    win::UniqueModule m_library;
    decltype(&::RmStartSession) m_start = nullptr;
    decltype(&::RmRegisterResources) m_register = nullptr;
    decltype(&::RmGetList) m_list = nullptr;
    decltype(&::RmEndSession) m_end = nullptr;
    DWORD m_session = 0;
    bool m_open = false;
};

}  // namespace

std::wstring ProgramsHolding(const std::wstring& path) {
    RestartManager manager;
    std::wstring programs;
    for (const RM_PROCESS_INFO& process : manager.Holders(path)) {
        const std::wstring name = process.strAppName;
        if (name.empty() || programs.find(name) != std::wstring::npos) continue;
        if (!programs.empty()) programs += L", ";
        programs += name;
    }
    return programs;
}

}  // namespace MyTools
