// GoogleTest's porting hook, for compilers with the win32 thread model (the
// one the shipped program is built with). GoogleTest locks with its own
// Windows critical sections there, all but one class that it writes with
// std::mutex and std::condition_variable, which this model lacks; that one
// is given here over a Windows event.
#ifndef SETUP_GTEST_CUSTOM_PORT_H
#define SETUP_GTEST_CUSTOM_PORT_H

#include <windows.h>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

// Lets a controller thread hold newly made threads until it notifies them.
class Notification {
public:
    Notification() : m_event(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Notification() { ::CloseHandle(m_event); }
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { ::SetEvent(m_event); }
    void WaitForNotification() { ::WaitForSingleObject(m_event, INFINITE); }

private:
    HANDLE m_event;
};

}  // namespace testing::internal

#endif
