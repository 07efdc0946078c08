// The three windows in a high-contrast scheme: every surface and text takes
// the scheme's colours, none of the designed sky blue and blue stays, and a
// scheme switched on while a window is open shows at once. Wine cannot switch
// the scheme on (it always answers "off"), so the toolkit is told in-process
// and the scheme's colours are set as Windows sets them.
#include <gtest/gtest.h>

#include "ui_test_support.h"

using namespace ui_test;

namespace {

constexpr COLORREF kSkyBlue = RGB(166, 202, 240);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The form's client area as the screen shows it, children included, without
// the pictures (a photograph may hold any colour).
class Shown {
public:
    explicit Shown(const toolkit::Form& form, std::initializer_list<const toolkit::Window*> pictures = {}) {
        ::ShowWindow(form.Handle(), SW_SHOWNA);
        ::RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        driver::Pump();
        RECT client;
        ::GetClientRect(form.Handle(), &client);
        m_width = client.right;
        m_height = client.bottom;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = m_width;
        info.bmiHeader.biHeight = -m_height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        win::UniqueBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        win::UniqueMemoryDc memory(::CreateCompatibleDC(nullptr));
        const HGDIOBJ old = ::SelectObject(memory.Get(), bitmap.Get());
        const HDC screen = ::GetDC(form.Handle());
        ::BitBlt(memory.Get(), 0, 0, m_width, m_height, screen, 0, 0, SRCCOPY);
        ::ReleaseDC(form.Handle(), screen);
        ::GdiFlush();
        const auto* pixels = static_cast<const DWORD*>(bits);
        m_pixels.assign(pixels, pixels + static_cast<size_t>(m_width) * m_height);
        ::SelectObject(memory.Get(), old);
        for (const toolkit::Window* picture : pictures) {
            RECT place;
            ::GetWindowRect(picture->Handle(), &place);
            ::MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&place), 2);
            m_left_out.push_back(place);
        }
    }

    int Count(COLORREF colour) const {
        int count = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                const DWORD bgra = m_pixels[static_cast<size_t>(y) * m_width + x];
                if (RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF) != colour) continue;
                const POINT point{x, y};
                bool leftOut = false;
                for (const RECT& place : m_left_out) leftOut = leftOut || ::PtInRect(&place, point);
                count += !leftOut;
            }
        return count;
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<DWORD> m_pixels;
    std::vector<RECT> m_left_out;
};

}  // namespace

TEST(HighContrast, EveryWindowTakesTheSchemesColours) {
    Windows w;
    w.Form2.RG1Click();
    driver::ColourScheme scheme(driver::HighContrastBlack(), true);
    const COLORREF buttonText = ::GetSysColor(COLOR_BTNTEXT);
    const COLORREF windowText = ::GetSysColor(COLOR_WINDOWTEXT);
    ASSERT_EQ(buttonText, RGB(255, 255, 255));
    for (toolkit::Form* form : {static_cast<toolkit::Form*>(&w.Form2), static_cast<toolkit::Form*>(&w.FormLicencjaDK),
                                static_cast<toolkit::Form*>(&w.Form3)}) {
        SCOPED_TRACE(form->Caption());
        const Shown shown(*form, {&w.Form2.Image2});
        EXPECT_EQ(shown.Count(kSkyBlue), 0);
        EXPECT_EQ(shown.Count(kBlue), 0);
        // The labels, captions and texts: white on black in this scheme.
        EXPECT_GT(shown.Count(buttonText) + shown.Count(windowText), 200);
        form->Hide();
    }
}

TEST(HighContrast, ASchemeSwitchedOnShowsAtOnceAndNormalContrastKeepsTheDesign) {
    Windows w;
    w.Form2.RG1Click();
    EXPECT_GT(Shown(w.Form2, {&w.Form2.Image2}).Count(kSkyBlue), 1000);
    EXPECT_GT(Shown(w.Form2, {&w.Form2.Image2}).Count(kBlue), 100);  // the welcome text
    {
        // Setting the colours tells every window, as the system does.
        driver::ColourScheme scheme(driver::HighContrastBlack(), true);
        driver::Pump();
        EXPECT_EQ(Shown(w.Form2, {&w.Form2.Image2}).Count(kSkyBlue), 0);
    }
    driver::Pump();
    EXPECT_GT(Shown(w.Form2, {&w.Form2.Image2}).Count(kSkyBlue), 1000);
    w.Form2.Hide();
}
