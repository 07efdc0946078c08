// The three windows in a high-contrast scheme: every surface and text takes
// the scheme's colours, none of the designed sky blue and blue stays, and a
// scheme switched on while a window is open shows at once. Wine cannot switch
// the scheme on (it always answers "off"), so the toolkit is told in-process
// and the scheme's colours are set as Windows sets them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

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
        const driver::Canvas canvas(m_width, m_height);
        const HDC screen = ::GetDC(form.Handle());
        ::BitBlt(canvas.Dc(), 0, 0, m_width, m_height, screen, 0, 0, SRCCOPY);
        ::ReleaseDC(form.Handle(), screen);
        const DWORD* pixels = canvas.Bits();
        m_pixels.assign(pixels, pixels + static_cast<size_t>(m_width) * m_height);
        for (const toolkit::Window* picture : pictures) {
            RECT place;
            ::GetWindowRect(picture->Handle(), &place);
            ::MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&place), 2);
            m_left_out.push_back(place);
        }
    }

    // A 32-bit BMP of what was shown: the pictures of the documentation.
    void Save(const std::filesystem::path& file) const {
        const BITMAPINFOHEADER info = toolkit::TopDown32(m_width, m_height).bmiHeader;
        const DWORD bytes = static_cast<DWORD>(m_pixels.size() * sizeof(DWORD));
        BITMAPFILEHEADER head{};
        head.bfType = 0x4D42;  // "BM"
        head.bfOffBits = sizeof head + sizeof info;
        head.bfSize = head.bfOffBits + bytes;
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&head), sizeof head);
        out.write(reinterpret_cast<const char*>(&info), sizeof info);
        out.write(reinterpret_cast<const char*>(m_pixels.data()), bytes);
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

// With SETUP_PICTURES naming a folder, the windows seen in the scheme are
// saved there as high-contrast-<name>.bmp.
void SaveWhenAsked(const Shown& shown, const std::wstring& name) {
    const char* folder = std::getenv("SETUP_PICTURES");
    if (folder && *folder) shown.Save(std::filesystem::path(folder) / (L"high-contrast-" + name + L".bmp"));
}

}  // namespace

TEST(HighContrast, EveryWindowTakesTheSchemesColours) {
    Windows w;
    w.Form2.RG1Click();
    driver::ColourScheme scheme(driver::HighContrastBlack(), true);
    const COLORREF buttonText = ::GetSysColor(COLOR_BTNTEXT);
    const COLORREF windowText = ::GetSysColor(COLOR_WINDOWTEXT);
    ASSERT_EQ(buttonText, RGB(255, 255, 255));
    const struct {
        toolkit::Form* form;
        const wchar_t* picture;
    } forms[] = {{&w.Form2, L"main"}, {&w.FormLicencjaDK, L"licence"}, {&w.Form3, L"shortcuts"}};
    for (const auto& [form, picture] : forms) {
        SCOPED_TRACE(form->Caption());
        const Shown shown(*form, {&w.Form2.Image2});
        SaveWhenAsked(shown, picture);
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
