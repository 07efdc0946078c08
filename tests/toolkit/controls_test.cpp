/*
 * Checks the toolkit's controls on real windows: their scaling, focus, keys, painting and failure
 * reports. Most painting tests send WM_PRINTCLIENT to a control so that it draws into an
 * off-screen Canvas, then compare single pixels or count those of one colour. Tests that need a
 * running message loop use a driver::Script, whose steps act on the live form and return false
 * while they still wait. Calls that can fail return something that is true on failure, so
 * ASSERT_FALSE and EXPECT_FALSE around such a call mean that it worked.
 */
#include <gtest/gtest.h>

#include "driver.h"
#include "toolkit/painted.h"
#include "toolkit/subclass.h"
#include "toolkit/toolkit.h"

using namespace toolkit;

namespace {

using driver::Canvas;

// A client rectangle starts at 0, 0, so its right and bottom edges are the width and height, in
// real pixels and not design pixels.
SIZE ClientSize(HWND window) {
    RECT rect;
    ::GetClientRect(window, &rect);
    return SIZE{rect.right, rect.bottom};
}

// Compares channel by channel, for pictures whose lossy compression shifts a colour a little. Each
// channel may be off by the tolerance itself but no more.
bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

}  // namespace

// The result is value * dpi / 96 rounded to the nearest pixel: 11 at 120 is 13.75 and gives 14, 13
// at 72 is 9.75 and gives 10. A single pixel at 144 becomes 2, and 0 stays 0.
TEST(Dpi, DesignPixelsScaleByTheSystemDpi) {
    struct Case {
        int value, dpi, expected;
    };
    const Case cases[] = {
        {555, 96, 555}, {555, 144, 833},  // 832.5 rounds up
        {11, 120, 14},  {316, 192, 632}, {1, 144, 2}, {0, 144, 0}, {13, 72, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(ScaleBy(c.value, c.dpi), c.expected) << c.value << " at " << c.dpi;
}

TEST(Dpi, FormClientAndControlPlacesAreScaled) {
    Form form({L"Sizes", 555, 316, BorderKind::FixedSingle, clSkyBlue});
    Panel panel{form, {219, 3, 334, 233}, 1};
    Memo memo{panel, {1, 1, 332, 209}};
    const SIZE client = ClientSize(form.Handle());
    EXPECT_EQ(client.cx, Scale(555));
    EXPECT_EQ(client.cy, Scale(316));
    // The window rectangle comes in screen coordinates, while the memo was placed relative to its
    // panel. Mapping both corners at once, as two points, makes left and top comparable with the
    // design position.
    RECT place;
    ::GetWindowRect(memo.Handle(), &place);
    ::MapWindowPoints(nullptr, panel.Handle(), reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, Scale(1));
    EXPECT_EQ(place.top, Scale(1));
    EXPECT_EQ(place.right - place.left, Scale(332));
    EXPECT_EQ(place.bottom - place.top, Scale(209));
}

TEST(Form, IsCentredOnTheScreen) {
    for (BorderKind border : {BorderKind::FixedSingle, BorderKind::ToolWindow}) {
        Form form({L"Centred", 476, 468, border});
        RECT rect;
        ::GetWindowRect(form.Handle(), &rect);
        // The sum of both edges is twice the centre, so it is compared with the whole screen width
        // and nothing is halved. One pixel is allowed for an odd remainder: a window 483 wide on a
        // screen of 1024 runs from 270 to 753, which adds up to 1023.
        EXPECT_LE(std::abs(rect.left + rect.right - ::GetSystemMetrics(SM_CXSCREEN)), 1);
        EXPECT_LE(std::abs(rect.top + rect.bottom - ::GetSystemMetrics(SM_CYSCREEN)), 1);
        EXPECT_EQ(ClientSize(form.Handle()).cx, Scale(476));
        const LONG style = ::GetWindowLongW(form.Handle(), GWL_STYLE);
        EXPECT_TRUE(style & WS_SYSMENU);
        // None of these bits may be set, for either border kind: the user can close the form but
        // not resize, minimise or maximise it.
        EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
        EXPECT_EQ((::GetWindowLongW(form.Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0,
                  border == BorderKind::ToolWindow);
    }
}

// --- Memo ---------------------------------------------------------------------------

TEST(Memo, LinesReadBackAsAdded) {
    Form form({L"Memo", 300, 200});
    Memo memo{form, {0, 0, 300, 200}, {.centered = true}};
    // An empty memo has no lines at all, not one empty line; the check after Clear holds it to the
    // same.
    EXPECT_TRUE(memo.Lines().empty());
    for (const wchar_t* line : {L" ", L" ", L"Dette vil installere service softwaren", L" ", L"version _____"})
        memo.Add(line);
    EXPECT_EQ(memo.Lines(), (std::vector<std::wstring>{L" ", L" ", L"Dette vil installere service softwaren", L" ",
                                                       L"version _____"}));
    memo.Clear();
    EXPECT_TRUE(memo.Lines().empty());
    // Adding after Clear must start at the first line again, without a line break left over from
    // the earlier text.
    memo.Add(L"Copy files to target folder...");
    EXPECT_EQ(memo.Lines(), std::vector<std::wstring>{L"Copy files to target folder..."});
    EXPECT_TRUE(::GetWindowLongW(memo.Handle(), GWL_STYLE) & ES_CENTER);
    EXPECT_TRUE(::GetWindowLongW(memo.Handle(), GWL_STYLE) & ES_READONLY);
}

// A multi-line edit control would normally use Enter and Tab itself. Each case posts one key to
// the focused memo of a modal form and checks which button it reached, how the form ended and that
// the text did not change.
TEST(Memo, EnterEscAndTabInTheTextGoToTheForm) {
    constexpr int kStoppedByTest = 99;  // the key closed nothing; the script ends the form
    struct Case {
        const char* name;
        WPARAM key;
        int result;
        int okClicks;
        int cancelClicks;
    };
    const Case cases[] = {
        {"Enter", VK_RETURN, mrOk, 1, 0},
        {"Esc", VK_ESCAPE, mrCancel, 0, 1},
        {"Tab", VK_TAB, kStoppedByTest, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form({L"Memo", 300, 200});
        Memo memo{form, {0, 0, 300, 150}, {.verticalScrollBar = true}};
        Button ok{form, {10, 160, 75, 25}, L"OK"};
        Button cancel{form, {100, 160, 75, 25}, L"Cancel"};
        int okClicks = 0, cancelClicks = 0;
        ok.OnClick = [&] { ++okClicks; };
        cancel.OnClick = [&] { ++cancelClicks; };
        ok.SetModalResult(mrOk);
        cancel.SetModalResult(mrCancel);
        form.SetDefaultButton(&ok);
        form.SetCancelButton(&cancel);
        memo.SetLines({L"a", L"b"});
        HWND focusAfter = nullptr;
        // The steps run while ShowModal is on the stack. The key is posted, not sent, so it goes
        // through the form's message loop, where keys meant for the form can be picked out.
        driver::Script script({[&] {
                                   memo.SetFocus();
                                   driver::PostKey(c.key);
                                   return true;
                               },
                               [&] {
                                   // Enter and Esc have set a result through their button by now,
                                   // and it must stand. Tab closes nothing, so this step notes the
                                   // focus and ends the form itself; otherwise ShowModal would not
                                   // return.
                                   if (form.ModalResult() == mrNone) {
                                       focusAfter = ::GetFocus();
                                       form.SetModalResult(kStoppedByTest);
                                   }
                                   return true;
                               }});
        EXPECT_EQ(form.ShowModal(), c.result);
        EXPECT_EQ(okClicks, c.okClicks);
        EXPECT_EQ(cancelClicks, c.cancelClicks);
        // The OK button was made right after the memo, so it is the next stop in the tab order.
        if (c.key == VK_TAB) {
            EXPECT_EQ(focusAfter, ok.Handle());
        }
        EXPECT_EQ(memo.Lines(), (std::vector<std::wstring>{L"a", L"b"}));
    }
}

TEST(Memo, FitsItsFontSoThatNoLineWraps) {
    // A fixed-pitch line wider than the memo at the design height: with the
    // option the font shrinks until the line fits; without it the line wraps.
    const std::vector<std::wstring> lines = {L"LICENSAFTALE", std::wstring(60, L'M'), L"   continued"};
    for (bool fit : {false, true}) {
        SCOPED_TRACE(fit ? "fitted" : "as designed");
        Form form({L"Memo", 300, 200});
        Memo memo{form, {0, 0, 300, 200}, {.verticalScrollBar = true, .fitLongestLine = fit}};
        ASSERT_FALSE(memo.SetFont({.name = L"Courier New", .height = 12, .fixedPitch = true}));
        // Of the three lines only the one of sixty letters is too wide. ShownLineCount counts the
        // rows on display, so a single wrap already makes it more than 3.
        memo.SetLines(lines);
        if (fit)
            EXPECT_EQ(memo.ShownLineCount(), 3);
        else
            EXPECT_GT(memo.ShownLineCount(), 3);
        // Lines gives the text as it was set: the breaks that wrapping adds on screen do not show
        // up in it, and leading blanks survive.
        EXPECT_EQ(memo.Lines(), lines);
        EXPECT_EQ(memo.GetFont().height, 12);  // the design stays; only the face shown is smaller
    }
}

TEST(ReadOnlyText, ShowsAFocusRectangleOnlyWhileFocused) {
    Form form({L"Focus", 320, 120, BorderKind::FixedSingle, clSkyBlue});
    Memo memo{form, {10, 10, 200, 60}, {.verticalScrollBar = true}};
    ReadOnlyEdit edit{form, {10, 80, 200, 21}, L"c:\\x"};
    Button button{form, {230, 10, 75, 25}, L"OK"};
    memo.SetColor(clSkyBlue);
    memo.SetLines({L"a"});
    // The form has to be on screen here, as the test moves the real focus and reads pixels from
    // the window's own DC, not from an off-screen canvas.
    form.Show();
    // Pixels of the client area's top and bottom rows not in the background colour.
    const auto marked = [](const Control& text) {
        ::UpdateWindow(text.Handle());
        // Taken after UpdateWindow has carried out a pending paint, so the pixels read below are
        // the current ones.
        const SIZE size = ClientSize(text.Handle());
        const HDC dc = ::GetDC(text.Handle());
        int count = 0;
        for (int x = 0; x < size.cx; ++x)
            for (int y : {0, static_cast<int>(size.cy) - 1})
                count += ::GetPixel(dc, x, y) != ToColorRef(text.BackColor());
        ::ReleaseDC(text.Handle(), dc);
        return count;
    };
    for (Control* text : {static_cast<Control*>(&memo), static_cast<Control*>(&edit)}) {
        text->SetFocus();
        driver::Pump();
        const int width = ClientSize(text->Handle()).cx;
        // A focus rectangle is dotted, so about every second pixel of the two rows differs from
        // the background. At a width of 200 that is around 200 of 400 pixels, well above the 100
        // asked for.
        EXPECT_GT(marked(*text), width / 2) << "focused";
        button.SetFocus();
        driver::Pump();
        // A few odd pixels are let pass, but no dotted line along an edge.
        EXPECT_LT(marked(*text), 4) << "not focused";
    }
    form.Hide();
}

// Both boxes carry the same caption, so they need the same width and only the room they were given
// differs. WidenToCaption tells whether it had to change the size, and a box that is wide enough
// keeps its designed width.
TEST(CheckBox, WidensOnlyWhenItsCaptionWouldBeClipped) {
    Form form({L"Boxes", 300, 100});
    CheckBox fits{form, {10, 10, 200, 17}, L"p\u00e5 skrivebord"};
    CheckBox clipped{form, {10, 40, 40, 17}, L"p\u00e5 skrivebord"};
    const auto width = [](const Control& c) {
        RECT r;
        ::GetWindowRect(c.Handle(), &r);
        return static_cast<int>(r.right - r.left);
    };
    EXPECT_LT(fits.NeededWidth(), Scale(200));
    EXPECT_GT(clipped.NeededWidth(), Scale(40));
    EXPECT_FALSE(fits.WidenToCaption());
    EXPECT_EQ(width(fits), Scale(200));
    EXPECT_TRUE(clipped.WidenToCaption());
    EXPECT_EQ(width(clipped), clipped.NeededWidth());
}

// --- painting ------------------------------------------------------------------------

// Counts the WM_PAINT messages a window receives, from outside the control.
class PaintCounter {
public:
    // The window keeps this object's address as the subclass data. The counter must therefore be
    // destroyed before the window, and it cannot be copied.
    explicit PaintCounter(HWND window) : m_window(window) {
        EXPECT_FALSE(Subclass(window, Count, 1, reinterpret_cast<DWORD_PTR>(this)));
    }
    // A subclass is identified by its procedure and id together, so both must be the same here as
    // in the constructor.
    ~PaintCounter() { RemoveSubclass(m_window, Count, 1); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    int Paints() const { return m_paints; }

private:
    static LRESULT CALLBACK Count(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
        // Only counts and then passes the message on; without that the control would not paint and
        // its update region would stay open.
        if (message == WM_PAINT) ++reinterpret_cast<PaintCounter*>(self)->m_paints;
        return DefSubclass(window, message, wParam, lParam);
    }

    HWND m_window;
    int m_paints = 0;
};

// Reports its failure to draw from inside its paint, as the welcome picture
// does with a decoding that failed: the box's own message loop runs while
// the paint is still open.
class FailingControl final : public PaintedControl {
public:
    // The window is made here and not in the base class, so the control already has its own Paint
    // when the first WM_PAINT comes.
    FailingControl(Parent& parent, const Bounds& bounds) : PaintedControl(parent, bounds) {
        CreateToolkit(kPaintedClass, WS_VISIBLE, 0, {});
    }
    HDC PaintDc() const { return m_paintDc; }

private:
    void Paint(HDC dc, const RECT&) override {
        // Kept only to compare its value later; after the paint has ended the DC must not be drawn
        // on.
        m_paintDc = dc;
        ReportFailure({0, L"Cannot draw"});
    }
    HDC m_paintDc = nullptr;
};

// While the message box is open, its loop could deliver WM_PAINT to the control again and so raise
// a second box, and so on. The test answers the first box, watches for another for a second and
// then checks that the paint was properly closed.
TEST(PaintedControl, AFailureReportedWhilePaintingIsShownOnceAndThePaintEnds) {
    Form form{{L"Failing", 120, 60}};
    FailingControl control{form, {0, 0, 60, 20}};
    ASSERT_FALSE(form.StartFailure());
    int reports = 0;
    std::wstring text;
    DWORD quietUntil = 0;
    // Answers the message box if there is one and counts it. The text is read before the button is
    // pressed, because pressing it closes the box.
    const auto answer = [&] {
        const HWND box = driver::FindMessageBox();
        if (!box) return false;
        ++reports;
        text = driver::MessageBoxText(box);
        driver::PressDialogButton(box, IDOK);
        return true;
    };
    // The first report, then a while in which no other may come.
    driver::Script script({answer, [&] {
                               // The waiting time starts when this step first runs, which is after
                               // the first box was answered; 0 stands for not started yet.
                               if (!quietUntil) quietUntil = ::GetTickCount() + 1000;
                               answer();
                               // The signed difference stays right when the tick count wraps. From
                               // tick 0xFFFFFF00 the deadline wraps to 744, and the difference
                               // starts at -1000; a plain comparison would end the wait at once.
                               return static_cast<LONG>(::GetTickCount() - quietUntil) >= 0;
                           }});
    form.Show();
    // The wait returns after 50 ms even without a message, so the script's state is looked at
    // regularly. The time-out keeps a box that never comes from hanging the program.
    while (!script.Finished() && !script.TimedOut()) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        driver::Pump();
    }
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(text, L"Cannot draw");
    // No part of the control is still waiting to be painted; an unfinished paint would leave an
    // update region and bring WM_PAINT again and again.
    EXPECT_FALSE(::GetUpdateRect(control.Handle(), nullptr, FALSE));
    // The paint's DC went back to the window's cache: the next one asked for
    // is the same. Held by an unfinished paint, it would be another.
    const HDC next = ::GetDC(control.Handle());
    EXPECT_EQ(next, control.PaintDc());
    ::ReleaseDC(control.Handle(), next);
    form.Hide();
}

// --- Gauge --------------------------------------------------------------------------

class GaugeTest : public testing::Test {
protected:
    // The first paint must be over before a test starts to count, or it would be taken for one
    // caused by a step.
    void SetUp() override {
        form.Show();
        driver::Pump();
    }
    void TearDown() override { form.Hide(); }

    Form form{{L"Gauge", 334, 60}};
    Gauge gauge{form, {1, 10, 332, 22}};
};

// Of 1000 steps to a maximum of 1000, every tenth changes the whole percentage, which makes 100
// paints. Since no message is handled here, those paints must happen inside StepBy itself.
TEST_F(GaugeTest, RepaintsAtOnceOnlyWhenThePercentageChanges) {
    gauge.SetMax(1000);
    const PaintCounter counter(gauge.Handle());
    const int before = counter.Paints();
    // No message is handled in between, as during the installation run.
    for (int i = 0; i < 1000; ++i) gauge.StepBy(1);
    EXPECT_EQ(counter.Paints() - before, 100);
    // The gauge already stands at 100 %. Setting the same position and stepping past the maximum
    // leave the percentage as it is, so neither paints; going back to 0 adds exactly one paint.
    gauge.SetPosition(1000);
    gauge.StepBy(5);
    EXPECT_EQ(counter.Paints() - before, 100);
    gauge.SetPosition(0);
    EXPECT_EQ(counter.Paints() - before, 101);
}

TEST_F(GaugeTest, SmallMaximumPaintsOncePerStep) {
    gauge.SetMax(3);
    const PaintCounter counter(gauge.Handle());
    const int before = counter.Paints();
    // Every step here moves the percentage by a third of the whole, so none may be skipped as
    // unchanged.
    for (int i = 0; i < 3; ++i) gauge.StepBy(1);
    EXPECT_EQ(counter.Paints() - before, 3);  // 33 %, 66 %, 100 %
    EXPECT_EQ(gauge.Percent(), 100);
}

TEST_F(GaugeTest, DrawsTheBarOnButtonFaceWithThePercentageReadableOverBoth) {
    // White over a dark bar and the button text colour over the face; where
    // the text stands decides how much of each.
    struct Case {
        int percent;
        bool whiteText, darkText;
    };
    // At 20 % the bar ends before the text and at 80 % after it, so one colour is enough. At 50 %
    // the edge runs through the text and both colours must appear.
    const Case cases[] = {{20, false, true}, {50, true, true}, {80, true, false}};
    // Must be in place before the three colours below are read, as these are what the gauge is
    // expected to use.
    const driver::ColourScheme darkCaption({{COLOR_ACTIVECAPTION, RGB(10, 36, 106)}}, false);
    const COLORREF bar = ::GetSysColor(COLOR_ACTIVECAPTION);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF dark = ::GetSysColor(COLOR_BTNTEXT);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        gauge.SetMax(100);
        gauge.SetPosition(c.percent);
        const SIZE size = ClientSize(gauge.Handle());
        Canvas canvas(size.cx, size.cy);
        ::SendMessageW(gauge.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
        // Whole pixels, rounded down: a gauge 332 wide at 20 % has its edge at 66. The samples
        // below keep 2 pixels away from it, so a different rounding does not matter.
        const int edge = size.cx * c.percent / 100;
        // Along the top row, clear of the text: bar up to the percentage, face after it.
        EXPECT_EQ(canvas.Pixel(0, 0), bar);
        EXPECT_EQ(canvas.Pixel(edge - 2, 0), bar);
        EXPECT_EQ(canvas.Pixel(edge + 2, 0), face);
        EXPECT_EQ(canvas.Pixel(size.cx - 1, size.cy - 1), face);  // no border
        int whiteOnBar = 0, darkOnFace = 0, wrong = 0;
        for (int x = 0; x < size.cx; ++x)
            for (int y = 0; y < size.cy; ++y) {
                const COLORREF pixel = canvas.Pixel(x, y);
                const bool onBar = x < edge;
                // White belongs over the bar and the dark colour over the face; either one on the
                // other side counts as wrong. Smoothed edge pixels match neither colour and are
                // not counted.
                if (pixel == RGB(255, 255, 255)) (onBar ? whiteOnBar : wrong) += 1;
                if (pixel == dark) (onBar ? wrong : darkOnFace) += 1;
            }
        EXPECT_EQ(whiteOnBar > 2, c.whiteText);
        EXPECT_EQ(darkOnFace > 2, c.darkText);
        EXPECT_EQ(wrong, 0) << "text in the colour of the other part";
    }
    EXPECT_TRUE(gauge.GetFont().bold);
    EXPECT_EQ(gauge.GetFont().height, 11);
    EXPECT_EQ(gauge.GetFont().name, L"MS Sans Serif");
    EXPECT_EQ(gauge.GetFont().color, clWhite);
}

// The middle colours show why the text changes: white on RGB(50, 150, 250) has a contrast of only
// about 3:1, black about 6.9:1, so the gauge has to turn to black.
TEST_F(GaugeTest, PercentageOverTheBarReadsOnEveryScheme) {
    // White over the bar only where it reaches 4.5:1 there; in high contrast
    // the bar and its text in the scheme's selection colours.
    struct Case {
        const char* scheme;
        std::vector<std::pair<int, COLORREF>> colours;
        bool highContrast;
        COLORREF bar, text;
    };
    const Case cases[] = {
        {"a dark caption colour", {{COLOR_ACTIVECAPTION, RGB(10, 36, 106)}}, false, RGB(10, 36, 106), RGB(255, 255, 255)},
        {"Wine's caption colour", {{COLOR_ACTIVECAPTION, RGB(50, 150, 250)}}, false, RGB(50, 150, 250), RGB(0, 0, 0)},
        {"Windows' caption colour", {{COLOR_ACTIVECAPTION, RGB(153, 180, 209)}}, false, RGB(153, 180, 209), RGB(0, 0, 0)},
        {"High Contrast Black", driver::HighContrastBlack(), true, RGB(26, 235, 255), RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        driver::ColourScheme scheme(c.colours, c.highContrast);
        gauge.SetMax(100);
        gauge.SetPosition(100);  // the whole percentage over the bar
        const SIZE size = ClientSize(gauge.Handle());
        Canvas canvas(size.cx, size.cy);
        ::SendMessageW(gauge.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
        EXPECT_EQ(canvas.Pixel(0, 0), c.bar);
        int text = 0, other = 0;
        for (int x = 0; x < size.cx; ++x)
            for (int y = 0; y < size.cy; ++y) {
                const COLORREF pixel = canvas.Pixel(x, y);
                // Counts the expected text colour and its opposite of black and white. Both counts
                // are needed: the first shows that text was drawn at all, the second that none of
                // it is in the other colour.
                text += pixel == c.text;
                other += pixel == (c.text == RGB(0, 0, 0) ? RGB(255, 255, 255) : RGB(0, 0, 0));
            }
        EXPECT_GT(text, 20);
        EXPECT_EQ(other, 0) << "text in the colour that does not read";
    }
    // The colour used over the bar is chosen while painting and must not be written back into the
    // font.
    EXPECT_EQ(gauge.GetFont().color, clWhite);  // the designed colour stays
}

// --- Picture ------------------------------------------------------------------------

TEST(Picture, ShowsAJpegUnscaledAtTheTopLeft) {
    Form form({L"Picture", 214, 316});
    Picture picture{form, {0, 0, 214, 316}};
    picture.SetColor(clSkyBlue);
    // The picture comes from the resources of this test program itself, which is what a null
    // module name stands for.
    EXPECT_FALSE(picture.SetImageResource(::GetModuleHandleW(nullptr), L"TWO_COLOURS"));
    EXPECT_EQ(picture.ImageSize().cx, 40);
    EXPECT_EQ(picture.ImageSize().cy, 30);
    const SIZE size = ClientSize(picture.Handle());
    Canvas canvas(size.cx, size.cy);
    ::SendMessageW(picture.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    // The picture is red on its left and blue on its right. Both samples keep 5 pixels from the
    // outer edges, and the tolerance allows for JPEG loss.
    EXPECT_TRUE(Near(canvas.Pixel(5, 15), RGB(255, 0, 0), 40));
    EXPECT_TRUE(Near(canvas.Pixel(35, 15), RGB(0, 0, 255), 40));
    // Column 45 lies right of the 40-pixel picture and row 35 below its 30 rows. Both must show
    // the control's colour exactly, as no decoder touches them.
    EXPECT_EQ(canvas.Pixel(45, 15), clSkyBlue);
    EXPECT_EQ(canvas.Pixel(5, 35), clSkyBlue);
}

TEST(Picture, ASourceDrawnForAnotherDpiShowsAtItsDesignSize) {
    // Green, 80 x 60, drawn for 192 DPI: a picture of 40 x 30 design pixels,
    // scaled to the screen's DPI (halved at 96).
    Form form({L"Picture", 214, 316});
    Picture picture{form, {0, 0, 214, 316}};
    picture.SetColor(clSkyBlue);
    EXPECT_FALSE(picture.SetImageResource(::GetModuleHandleW(nullptr), L"GREEN_200", 192));
    EXPECT_EQ(picture.ImageSize().cx, 40);
    EXPECT_EQ(picture.ImageSize().cy, 30);
    const SIZE drawn = picture.DrawnSize();
    EXPECT_EQ(drawn.cx, Scale(40));
    EXPECT_EQ(drawn.cy, Scale(30));
    const SIZE size = ClientSize(picture.Handle());
    Canvas canvas(size.cx, size.cy);
    ::SendMessageW(picture.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    // Samples near the left edge and in the bottom right corner show that the picture fills its
    // whole drawn size. The two samples one pixel further out would be green if it were drawn at
    // its full 80 x 60.
    EXPECT_TRUE(Near(canvas.Pixel(drawn.cx / 8, drawn.cy / 2), RGB(0, 255, 0), 40));
    EXPECT_TRUE(Near(canvas.Pixel(drawn.cx - 2, drawn.cy - 2), RGB(0, 255, 0), 40));
    EXPECT_EQ(canvas.Pixel(drawn.cx + 1, drawn.cy / 2), clSkyBlue);
    EXPECT_EQ(canvas.Pixel(drawn.cx / 2, drawn.cy + 1), clSkyBlue);
}

TEST(Picture, BytesThatAreNoImageAreAFailure) {
    Form form({L"Picture", 50, 50});
    Picture picture{form, {0, 0, 50, 50}};
    const char junk[] = "this is not a JPEG file at all";
    // Bytes that are found but cannot be decoded and a resource that does not exist fail with
    // different texts, so a message tells the two apart.
    std::optional<win::Failure> failed = picture.SetImage(junk, sizeof junk);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->text, L"Cannot load the picture");
    // The decoder's own HRESULT, which differs between its versions.
    EXPECT_TRUE(FAILED(static_cast<HRESULT>(failed->code))) << failed->code;
    failed = picture.SetImageResource(::GetModuleHandleW(nullptr), L"NO_SUCH_PICTURE");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->text, L"Cannot find the picture");
    EXPECT_EQ(failed->code, static_cast<unsigned long>(ERROR_RESOURCE_NAME_NOT_FOUND));
    // After two failures and no success there is no picture, and its size reads as 0.
    EXPECT_EQ(picture.ImageSize().cx, 0);
    // A failed load keeps the picture shown before.
    EXPECT_FALSE(picture.SetImageResource(::GetModuleHandleW(nullptr), L"TWO_COLOURS"));
    EXPECT_TRUE(picture.SetImage(junk, sizeof junk));
    EXPECT_EQ(picture.ImageSize().cx, 40);
}

// --- GlyphButton ----------------------------------------------------------------------

namespace {

// A glyph bitmap on a magenta ground (the bottom-left pixel): one square of
// side `side` in the middle of each image, in the image's colour.
HBITMAP SquareGlyphs(int size, int side, std::initializer_list<COLORREF> colours) {
    // The images stand side by side in one bitmap. For size 16 and side 8 the inset is 4, so the
    // first square covers columns 4 to 11 and the second, one image further right, 20 to 27.
    const int count = static_cast<int>(colours.size());
    Canvas glyph(size * count, size);
    RECT all{0, 0, size * count, size};
    win::UniqueBrush magenta(::CreateSolidBrush(RGB(255, 0, 255)));
    ::FillRect(glyph.Dc(), &all, magenta.Get());
    int left = 0;
    for (const COLORREF colour : colours) {
        win::UniqueBrush brush(::CreateSolidBrush(colour));
        const int inset = (size - side) / 2;
        RECT square{left + inset, inset, left + inset + side, inset + side};
        ::FillRect(glyph.Dc(), &square, brush.Get());
        left += size;
    }
    // The canvas goes away on return, so the result is a copy of its own that does not depend on
    // it.
    return static_cast<HBITMAP>(::CopyImage(::GetCurrentObject(glyph.Dc(), OBJ_BITMAP), IMAGE_BITMAP, 0, 0, 0));
}

// Draws the window as it is now into a canvas and counts exact matches only; a pixel blended by
// scaling does not count.
int CountPixels(const Window& window, COLORREF colour) {
    const SIZE size = ClientSize(window.Handle());
    Canvas canvas(size.cx, size.cy);
    ::SendMessageW(window.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    int count = 0;
    for (int x = 0; x < size.cx; ++x)
        for (int y = 0; y < size.cy; ++y) count += canvas.Pixel(x, y) == colour;
    return count;
}

}  // namespace

TEST(GlyphButton, IsThePlatformsPushButtonCarryingItsGlyph) {
    Form form({L"Glyph", 100, 40});
    GlyphButton button{form, {0, 0, 75, 25}, L""};
    ASSERT_FALSE(button.SetGlyph(SquareGlyphs(16, 8, {RGB(0, 255, 0)})));
    // A standard push button, no owner drawing: the system draws the face,
    // the frames and the focus, and tells a screen reader what it is.
    EXPECT_EQ(::GetWindowLongW(button.Handle(), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    // The button itself is asked for its image list, which shows that the glyph reached the system
    // control and is not only remembered by the toolkit.
    BUTTON_IMAGELIST images{};
    ASSERT_TRUE(::SendMessageW(button.Handle(), BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images)));
    EXPECT_NE(images.himl, nullptr);
    EXPECT_EQ(button.GlyphSize().cx, Scale(16));
}

TEST(GlyphButton, ShowsEachStateWithoutTheTransparentColour) {
    // Exact pixels need an unscaled glyph: the glyph drawn for this DPI.
    const int dpi = SystemDpi();
    // The bitmap is made as large as it will be shown: at 144 DPI that is 24 pixels with a square
    // of 12. Passing the same DPI to SetGlyph then calls for no stretching, so exact counts are
    // possible.
    const int size = Scale(16), side = Scale(8);
    struct Case {
        const char* name;
        std::initializer_list<COLORREF> images;
        bool enabled;
        COLORREF shown;
        int expected;
    };
    const Case cases[] = {
        {"one image", {RGB(0, 255, 0)}, true, RGB(0, 255, 0), side * side},
        {"two images, enabled", {RGB(0, 255, 0), RGB(0, 0, 255)}, true, RGB(0, 255, 0), side * side},
        {"two images, disabled: the second", {RGB(0, 255, 0), RGB(0, 0, 255)}, false, RGB(0, 0, 255), side * side},
        {"two images, disabled: not the first", {RGB(0, 255, 0), RGB(0, 0, 255)}, false, RGB(0, 255, 0), 0},
        // One image disabled: its shape etched in the 3-D colours instead.
        {"one image, disabled", {RGB(0, 255, 0)}, false, RGB(0, 255, 0), 0},
        {"one image, disabled, etched", {RGB(0, 255, 0)}, false, ::GetSysColor(COLOR_3DSHADOW), side * side},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form({L"Glyph", 100, 40});
        GlyphButton button{form, {0, 0, 75, 25}, L""};
        ASSERT_FALSE(button.SetGlyph(SquareGlyphs(size, side, c.images), static_cast<int>(c.images.size()), dpi));
        button.SetEnabled(c.enabled);
        // The ground colour is transparent in every state; a single magenta pixel means that the
        // mask failed.
        EXPECT_EQ(CountPixels(button, RGB(255, 0, 255)), 0);
        // The button's own frame may use the shadow colour too, so its count can only be a lower
        // bound. Pure green and blue come from the glyph alone and are counted exactly.
        if (c.shown == ::GetSysColor(COLOR_3DSHADOW))
            EXPECT_GE(CountPixels(button, c.shown), c.expected);
        else
            EXPECT_EQ(CountPixels(button, c.shown), c.expected);
    }
}

TEST(GlyphButton, GlyphDrawnAtTwiceTheSizeShowsAtItsDesignSize) {
    Form form({L"Glyph", 100, 40});
    GlyphButton button{form, {0, 0, 75, 25}, L"Yes"};
    // Two images of 32 pixels drawn for 192 DPI are 16 design pixels each, and the square of 16
    // becomes 8. Shrinking blends its border, so at 96 DPI only the inner 6 x 6 of its 8 x 8
    // pixels must be pure green.
    ASSERT_FALSE(button.SetGlyph(SquareGlyphs(32, 16, {RGB(0, 255, 0), RGB(0, 0, 255)}), 2, 192));
    EXPECT_EQ(button.GlyphSize().cx, Scale(16));
    EXPECT_EQ(button.GlyphSize().cy, Scale(16));
    EXPECT_EQ(CountPixels(button, RGB(255, 0, 255)), 0);
    // The square's inside at least, fully green, whatever the scale.
    EXPECT_GE(CountPixels(button, RGB(0, 255, 0)), (Scale(8) - 2) * (Scale(8) - 2));
}

TEST(Form, TakesItsIconFromAResource) {
    Form form({L"Icon", 100, 100});
    ASSERT_FALSE(form.SetIcon(::GetModuleHandleW(nullptr), L"WINDOW_ICON"));
    // Remembered so that the failed load at the end can be shown to leave this very icon in place,
    // not just some icon.
    const LRESULT big = ::SendMessageW(form.Handle(), WM_GETICON, ICON_BIG, 0);
    EXPECT_NE(big, 0);
    EXPECT_NE(::SendMessageW(form.Handle(), WM_GETICON, ICON_SMALL, 0), 0);
    const Outcome failed = form.SetIcon(::GetModuleHandleW(nullptr), L"NO_SUCH_ICON");
    ASSERT_TRUE(failed);
    // Wine's answer; Windows says ERROR_RESOURCE_NAME_NOT_FOUND where the
    // module has icons but none of that name. Either way the system's code,
    // not 0.
    EXPECT_EQ(failed->code, static_cast<unsigned long>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    EXPECT_EQ(failed->text, L"Cannot load the window icon");
    EXPECT_EQ(::SendMessageW(form.Handle(), WM_GETICON, ICON_BIG, 0), big);  // the old one stays
}

// What fails while a form is made waits in the form for its maker: the first
// failure, which explains the rest (a control without a window has no font,
// no subclass). The form and its other controls are still there.
class ControlOfClass final : public Control {
public:
    ControlOfClass(Parent& parent, const Bounds& bounds, const wchar_t* className) : Control(parent, bounds) {
        // With a class name nobody registered no window is made, yet the constructor still
        // completes: the object exists with a null handle and the failure waits in the form.
        CreateStandard(className, WS_VISIBLE, 0, L"");
    }
};

TEST(Form, KeepsTheFirstFailureInMakingItsControls) {
    Form form({L"Parts", 200, 100});
    ASSERT_FALSE(form.StartFailure());
    ControlOfClass made{form, {0, 0, 50, 20}, L"BUTTON"};
    EXPECT_FALSE(form.StartFailure());
    // Two controls fail in turn, and the form must go on answering with the failure of the first.
    ControlOfClass missing{form, {0, 30, 50, 20}, L"NoSuchClass"};
    ControlOfClass alsoMissing{form, {0, 60, 50, 20}, L"NoSuchClassEither"};
    EXPECT_EQ(missing.Handle(), nullptr);
    ASSERT_TRUE(form.StartFailure());
    // Wine's code; Windows says ERROR_CANNOT_FIND_WND_CLASS for a class
    // nobody registered.
    EXPECT_EQ(form.StartFailure()->code, static_cast<unsigned long>(ERROR_CLASS_DOES_NOT_EXIST));
    EXPECT_EQ(form.StartFailure()->text, L"Cannot create a control");
    // A failure noted by hand follows the same rule: it comes later, so it does not replace the
    // one already kept.
    form.NoteStartFailure(win::Failure{0, L"Cannot load the picture"});
    EXPECT_EQ(form.StartFailure()->text, L"Cannot create a control");
    EXPECT_NE(made.Handle(), nullptr);
}

// Sets a good glyph first, then asks for one that is not there. The error must come back to the
// caller, while the size and the image list still belong to the first glyph.
TEST(GlyphButton, AMissingGlyphIsReturnedAndTheButtonKeepsItsOwn) {
    Form form({L"Glyph", 100, 40});
    GlyphButton button{form, {0, 0, 75, 25}, L""};
    ASSERT_FALSE(button.SetGlyph(SquareGlyphs(16, 8, {RGB(0, 255, 0)})));
    const Outcome failed = button.SetGlyph(::GetModuleHandleW(nullptr), L"NO_SUCH_GLYPH");
    ASSERT_TRUE(failed);
    // This test program carries no bitmap at all.
    EXPECT_EQ(failed->code, static_cast<unsigned long>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    EXPECT_EQ(failed->text, L"Cannot load the button glyph");
    EXPECT_EQ(button.GlyphSize().cx, Scale(16));
    BUTTON_IMAGELIST images{};
    ASSERT_TRUE(::SendMessageW(button.Handle(), BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images)));
    EXPECT_NE(images.himl, nullptr);
}
