// The three windows at the DPI the suite runs at (96, and 120, 144 and 192
// through --dpi): every caption and text shows whole within its control, the
// licence shows exactly its own lines, the welcome picture fills its place,
// and the glyphs and fonts grow with the layout.
#include <gtest/gtest.h>

#include "toolkit/dc_guard.h"
#include "ui_test_support.h"

using namespace ui_test;
using toolkit::Scale;

namespace {

// The text's size in the font the control shows it in.
SIZE TextExtent(const toolkit::Window& control, const std::wstring& text) {
    toolkit::ScreenDc dc(control.Handle());
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(control.Handle(), WM_GETFONT, 0, 0));
    toolkit::SelectGuard select(dc.Get(), font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

SIZE ClientSize(const toolkit::Window& control) {
    RECT client;
    ::GetClientRect(control.Handle(), &client);
    return SIZE{client.right, client.bottom};
}

// The real height of the characters of the control's font.
int CharacterHeight(const toolkit::Window& control) {
    toolkit::ScreenDc dc(control.Handle());
    toolkit::SelectGuard select(dc.Get(), reinterpret_cast<HFONT>(::SendMessageW(control.Handle(), WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc.Get(), &metrics);
    return metrics.tmHeight - metrics.tmInternalLeading;
}

// Room a push button's frame and focus rectangle leave for its caption.
int CaptionRoom(const toolkit::Window& button) { return ClientSize(button).cx - Scale(4); }

void ExpectButtonFits(const toolkit::Button& button) {
    SCOPED_TRACE(button.Caption());
    const SIZE text = TextExtent(button, button.Caption());
    EXPECT_LE(text.cx, CaptionRoom(button));
    EXPECT_LE(text.cy, ClientSize(button).cy);
}

void ExpectGlyphButtonFits(const toolkit::GlyphButton& button) {
    SCOPED_TRACE(button.Caption());
    const SIZE text = TextExtent(button, button.Caption());
    // The glyph grows with the layout: 16 design pixels.
    EXPECT_EQ(button.GlyphSize().cx, Scale(16));
    EXPECT_EQ(button.GlyphSize().cy, Scale(16));
    EXPECT_LE(button.GlyphSize().cx + Scale(4) + text.cx, CaptionRoom(button));
    EXPECT_LE(std::max<LONG>(text.cy, button.GlyphSize().cy), ClientSize(button).cy);
}

void ExpectCheckFits(const toolkit::CheckBox& box) {
    SCOPED_TRACE(box.Caption());
    EXPECT_LE(box.NeededWidth(), ClientSize(box).cx);
    EXPECT_LE(TextExtent(box, box.Caption()).cy, ClientSize(box).cy);
}

void ExpectGroupCaptionFits(const toolkit::GroupBox& group) {
    SCOPED_TRACE(group.Caption());
    // The caption stands 8 design pixels in from each side.
    EXPECT_LE(TextExtent(group, group.Caption()).cx, ClientSize(group).cx - Scale(16));
}

// Every line shown whole, each on a line of its own.
void ExpectLinesFit(const toolkit::Memo& memo) {
    RECT format{};
    ::SendMessageW(memo.Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    for (const std::wstring& line : memo.Lines()) {
        SCOPED_TRACE(line);
        EXPECT_LE(TextExtent(memo, line).cx, format.right - format.left);
    }
    EXPECT_EQ(memo.ShownLineCount(), static_cast<int>(memo.Lines().size()));
}

}  // namespace

TEST(WindowsAtThisDpi, MainWindowShowsEveryTextWhole) {
    Windows w;
    w.Form2.RG1Click();
    std::printf("system DPI %d\n", toolkit::SystemDpi());
    ExpectGroupCaptionFits(w.Form2.GroupBox1);
    ExpectButtonFits(w.Form2.Button1);
    for (const toolkit::GlyphButton* button : {&w.Form2.BtnDalej, &w.Form2.BtnKoniec, &w.Form2.BtnOK})
        ExpectGlyphButtonFits(*button);
    w.Form2.BtnKoniec.SetCaption(L"Exit");
    ExpectGlyphButtonFits(w.Form2.BtnKoniec);
    ExpectLinesFit(w.Form2.M1);
    // The ten welcome lines stand in the message area without scrolling.
    EXPECT_LE(static_cast<int>(w.Form2.M1.Lines().size()) * TextExtent(w.Form2.M1, L"Ag").cy,
              ClientSize(w.Form2.M1).cy);
    RECT field{};
    ::SendMessageW(w.Form2.Edit1.Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&field));
    EXPECT_LE(TextExtent(w.Form2.Edit1, w.Form2.Edit1.Caption()).cx, field.right - field.left);
    // Fonts grow with the layout and never past their design height.
    for (const auto& [control, height] : {std::pair<const toolkit::Window*, int>{&w.Form2.M1, 13},
                                          {&w.Form2.BtnDalej, 11}, {&w.Form2.G1, 11}, {&w.Form2.GroupBox1, 11}}) {
        EXPECT_LE(CharacterHeight(*control), Scale(height));
        EXPECT_GE(CharacterHeight(*control), Scale(height) - 2);
    }
}

TEST(WindowsAtThisDpi, WelcomePictureFillsItsPlace) {
    Windows w;
    toolkit::Picture& picture = w.Form2.Image2;
    // The 212 x 312 picture of the design, drawn at the scaled size.
    const SIZE drawn = picture.DrawnSize();
    EXPECT_EQ(drawn.cx, Scale(212));
    EXPECT_EQ(drawn.cy, Scale(312));
    const SIZE client = ClientSize(picture);
    EXPECT_EQ(client.cx, Scale(1 + 214) - Scale(1));
    ASSERT_LE(drawn.cx, client.cx);
    ASSERT_LE(drawn.cy, client.cy);

    toolkit::ScreenDc screen;
    win::UniqueMemoryDc dc(::CreateCompatibleDC(screen.Get()));
    win::UniqueBitmap canvas(::CreateCompatibleBitmap(screen.Get(), client.cx, client.cy));
    toolkit::SelectGuard select(dc.Get(), canvas.Get());
    ::SendMessageW(picture.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
    // The picture reaches each of its corners; the window's sky blue is seen
    // only beside and below it.
    const POINT corners[] = {{0, 0}, {drawn.cx - 1, 0}, {0, drawn.cy - 1}, {drawn.cx - 1, drawn.cy - 1}};
    for (const POINT& p : corners) EXPECT_NE(::GetPixel(dc.Get(), p.x, p.y), toolkit::clSkyBlue) << p.x << "," << p.y;
    if (drawn.cx < client.cx) {
        EXPECT_EQ(::GetPixel(dc.Get(), drawn.cx, drawn.cy / 2), toolkit::clSkyBlue);
    }
    if (drawn.cy < client.cy) {
        EXPECT_EQ(::GetPixel(dc.Get(), drawn.cx / 2, drawn.cy), toolkit::clSkyBlue);
    }
}

TEST(WindowsAtThisDpi, LicenceShowsExactlyItsLines) {
    Windows w;
    TFormLicencjaDK& licence = w.FormLicencjaDK;
    EXPECT_EQ(licence.Memo1.Lines().size(), 60u);
    ExpectLinesFit(licence.Memo1);
    // The largest face that fits, never above the design's 12 pixels.
    EXPECT_LE(CharacterHeight(licence.Memo1), Scale(12));
    std::printf("licence font: %d pixels high, %d designed\n", CharacterHeight(licence.Memo1), Scale(12));
    for (const toolkit::RadioButton* choice : {&licence.RadioButton1, &licence.RadioButton2}) ExpectCheckFits(*choice);
    for (const toolkit::GlyphButton* button : {&licence.BitBtn1, &licence.BitBtn2}) ExpectGlyphButtonFits(*button);
}

TEST(WindowsAtThisDpi, ShortcutDialogShowsEveryTextWhole) {
    Windows w;
    w.Form2.RG1Click();
    w.Form3.Show();
    w.Form3.Hide();
    ExpectGroupCaptionFits(w.Form3.GroupBox1);
    for (const toolkit::CheckBox* box : {&w.Form3.CheckBox1, &w.Form3.CheckBox2}) ExpectCheckFits(*box);
    for (const toolkit::GlyphButton* button : {&w.Form3.BitBtn1, &w.Form3.BitBtn2}) ExpectGlyphButtonFits(*button);
    RECT first, second;
    ::GetWindowRect(w.Form3.CheckBox1.Handle(), &first);
    ::GetWindowRect(w.Form3.CheckBox2.Handle(), &second);
    std::printf("first check box: %ld wide, needs %d; the second starts %ld after its left edge\n",
                first.right - first.left, w.Form3.CheckBox1.NeededWidth(), second.left - first.left);
}
