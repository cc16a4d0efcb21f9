#include "tests/overlay/OverlayProbe.h"
#include "tests/overlay/ScreenPixels.h"
#include "tests/overlay/ScriptSteps.h"
#include "tests/support/CaseName.h"
#include "tests/support/ChromeLog.h"
#include "tests/support/ModalScript.h"
#include "tests/support/MouseInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kOtherStaticId = 1001;
constexpr POINT kElsewhere{40, 30};

POINT PlaceInParent(HWND child)
{
    RECT rect;
    ::GetWindowRect(child, &rect);
    POINT corner{rect.left, rect.top};
    ::ScreenToClient(::GetParent(child), &corner);
    return corner;
}

void PlaceAt(HWND child, POINT corner)
{
    ::SetWindowPos(child, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// What a colour query leaves in the device context it comes with, and its answer.
struct ColourAnswer {
    HBRUSH brush = nullptr;
    COLORREF text = CLR_INVALID;
    COLORREF background = CLR_INVALID;
    int backgroundMode = 0;
};

ColourAnswer Ask(HWND dialog, UINT message, HWND control,
                 LRESULT (WINAPI* ask)(HWND, UINT, WPARAM, LPARAM) = &::SendMessageW)
{
    const HDC dc = ::GetDC(control);
    ColourAnswer answer;
    answer.brush = reinterpret_cast<HBRUSH>(ask(dialog, message, reinterpret_cast<WPARAM>(dc),
                                                reinterpret_cast<LPARAM>(control)));
    answer.text = ::GetTextColor(dc);
    answer.background = ::GetBkColor(dc);
    answer.backgroundMode = ::GetBkMode(dc);
    ::ReleaseDC(control, dc);
    return answer;
}

// The dialog manager's own answer, which the base class passes on.
ColourAnswer AskTheDialogManager(HWND dialog, UINT message, HWND control)
{
    return Ask(dialog, message, control, &::DefDlgProcW);
}

struct QueryCase {
    const char* name;
    bool mosaic;
    UINT message;
    std::function<HWND(COverlayProbe&, HWND other)> asking;  // the window whose colours are asked for
    bool isLabel;

    friend void PrintTo(const QueryCase& c, std::ostream* out) { *out << c.name; }
};

class ColourQuery : public testing::TestWithParam<QueryCase> {};

TEST_P(ColourQuery, ColoursTheLabelAndPlacesItInFrameModeAndLeavesEveryOtherAnswerAlone)
{
    const QueryCase& c = GetParam();
    COverlayProbe overlay;
    ColourAnswer answer;
    ColourAnswer base;
    POINT labelAfter{};
    POINT otherAfter{};
    int clientHeight = 0;
    ModalScript script(overlay, {[&] {
        const HWND dialog = overlay.m_hWnd;
        const HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_CHILD | WS_VISIBLE, kElsewhere.x + 60,
                                             kElsewhere.y, 40, 12, dialog,
                                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kOtherStaticId)),
                                             nullptr, nullptr);
        if (c.mosaic)
            ::SendMessageW(dialog, WM_LBUTTONDBLCLK, 0, 0);
        PlaceAt(overlay.Label(), kElsewhere);
        const HWND asking = c.asking(overlay, other);
        base = AskTheDialogManager(dialog, c.message, asking);
        answer = Ask(dialog, c.message, asking);
        labelAfter = PlaceInParent(overlay.Label());
        otherAfter = PlaceInParent(other);
        clientHeight = overlay.m_clientHeight;
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    EXPECT_EQ(otherAfter.x, kElsewhere.x + 60);
    EXPECT_EQ(otherAfter.y, kElsewhere.y);
    if (c.isLabel) {
        EXPECT_EQ(answer.brush, ::GetStockObject(NULL_BRUSH));
        EXPECT_EQ(answer.text, kLabelTextColor);
        EXPECT_EQ(answer.backgroundMode, TRANSPARENT);
    } else {
        EXPECT_EQ(answer.brush, base.brush);
        EXPECT_EQ(answer.text, base.text);
        EXPECT_EQ(answer.background, base.background);
        EXPECT_EQ(answer.backgroundMode, base.backgroundMode);
    }
    const bool placed = c.isLabel && !c.mosaic;
    EXPECT_EQ(labelAfter.x, placed ? 15 : kElsewhere.x);
    EXPECT_EQ(labelAfter.y, placed ? clientHeight - 15 : kElsewhere.y);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ColourQuery,
    testing::Values(QueryCase{"LabelInFrameMode", false, WM_CTLCOLORSTATIC,
                              [](COverlayProbe& o, HWND) { return o.Label(); }, true},
                    QueryCase{"LabelInMosaicMode", true, WM_CTLCOLORSTATIC,
                              [](COverlayProbe& o, HWND) { return o.Label(); }, true},
                    QueryCase{"DialogBackground", false, WM_CTLCOLORDLG,
                              [](COverlayProbe& o, HWND) { return o.m_hWnd; }, false},
                    QueryCase{"AnotherStatic", false, WM_CTLCOLORSTATIC,
                              [](COverlayProbe&, HWND other) { return other; }, false}),
    CaseName{});

struct ResizeCase {
    const char* name;
    int grow;  // pixels added to the client area's width and height, or taken away

    friend void PrintTo(const ResizeCase& c, std::ostream* out) { *out << c.name; }
};

class LabelAfterResize : public testing::TestWithParam<ResizeCase> {};

// Shrinking by more than the inset leaves the label outside the client area, where it never
// paints and so would never put itself back.
TEST_P(LabelAfterResize, StandsAtTheNewBottomEdgeAndShows)
{
    const ResizeCase& c = GetParam();
    COverlayProbe overlay;
    bool resized = false;
    POINT after{};
    bool visible = false;
    ModalScript script(overlay, {
        [&] { resized = overlay.SetClientSize(overlay.m_clientWidth + c.grow, overlay.m_clientHeight + c.grow); },
        [&] {
            after = PlaceInParent(overlay.Label());
            visible = ::IsWindowVisible(overlay.Label());
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());
    ASSERT_TRUE(resized);

    EXPECT_EQ(after.x, 15);
    EXPECT_EQ(after.y, overlay.m_clientHeight - 15);
    EXPECT_TRUE(visible);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LabelAfterResize,
                         testing::Values(ResizeCase{"Grown", 40}, ResizeCase{"ShrunkByLessThanTheInset", -10},
                                         ResizeCase{"ShrunkPastTheLabel", -80}),
                         CaseName{});

// The web page the label opens.
constexpr const wchar_t* kHistoryAddress = L"https://tessaro.example.com/blog/history";
constexpr const wchar_t* kAppPaths = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\chrome.exe";

// Where, besides the current directory, a chrome.exe lies. The other view is the registry
// view of the other architecture: a 32-bit Chrome's registration, seen from a 64-bit program.
// Wine shares the App Paths key between the views (Windows does not), so there that case
// passes with one view read as well.
enum class Where { UserRegistration, MachineRegistration, MachineRegistrationInTheOtherView, SearchPath, Nowhere };

constexpr REGSAM kOwnView = sizeof(void*) == 8 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
constexpr REGSAM kOtherView = sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;

struct BrowserCase {
    const char* name;
    Where where;

    friend void PrintTo(const BrowserCase& c, std::ostream* out) { *out << c.name; }
};

// Sets the system up for one case, and back as it was afterwards.
class ChromeOnTheSystem {
public:
    ChromeOnTheSystem(Where where, const ChromeCopy& chrome, const ChromeCopy& currentDirectory)
    {
        RemoveRegistrations();
        m_path.resize(::GetEnvironmentVariableW(L"PATH", nullptr, 0));
        m_path.resize(::GetEnvironmentVariableW(L"PATH", m_path.data(), static_cast<DWORD>(m_path.size())));
        m_directory.resize(MAX_PATH);
        m_directory.resize(::GetCurrentDirectoryW(MAX_PATH, m_directory.data()));
        ::SetCurrentDirectoryW(currentDirectory.Folder().c_str());

        const std::wstring chromePath = chrome.Program();
        const auto registerIn = [&chromePath](HKEY root, REGSAM view) {
            HKEY key;
            ::RegCreateKeyExW(root, kAppPaths, 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, &key, nullptr);
            ::RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(chromePath.c_str()),
                             static_cast<DWORD>((chromePath.size() + 1) * sizeof(wchar_t)));
            ::RegCloseKey(key);
        };
        // A relative entry would be looked up in the current directory.
        std::wstring path = L".;" + m_path;
        switch (where) {
        case Where::UserRegistration: registerIn(HKEY_CURRENT_USER, 0); break;
        case Where::MachineRegistration: registerIn(HKEY_LOCAL_MACHINE, kOwnView); break;
        case Where::MachineRegistrationInTheOtherView: registerIn(HKEY_LOCAL_MACHINE, kOtherView); break;
        case Where::SearchPath: path = chrome.Folder() + L";" + path; break;
        case Where::Nowhere: break;
        }
        ::SetEnvironmentVariableW(L"PATH", path.c_str());
    }
    ~ChromeOnTheSystem()
    {
        RemoveRegistrations();
        ::SetEnvironmentVariableW(L"PATH", m_path.c_str());
        ::SetCurrentDirectoryW(m_directory.c_str());
    }
    ChromeOnTheSystem(const ChromeOnTheSystem&) = delete;
    ChromeOnTheSystem& operator=(const ChromeOnTheSystem&) = delete;

private:
    static void RemoveRegistrations()
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kAppPaths);
        for (const REGSAM view : {kOwnView, kOtherView})
            ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kAppPaths, view, 0);
    }

    std::wstring m_path;
    std::wstring m_directory;
};

// A pixel of the label's text, on the screen; none until the label shows.
std::optional<POINT> PointOnTheLabelsText(HWND label)
{
    RECT area;
    ::GetWindowRect(label, &area);
    const Picture shown = ReadScreen(area);
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if (shown.At(x, y) == OnScreen(kLabelTextColor))
                return POINT{area.left + x, area.top + y};
    return std::nullopt;
}

class LabelClick : public testing::TestWithParam<BrowserCase> {};

TEST_P(LabelClick, StartsTheChromeOfTheSystemWithTheHistoryPageAndNeverOneInTheCurrentDirectory)
{
    const BrowserCase& c = GetParam();
    const ChromeLog log;
    const ChromeCopy chrome(L"chrome");
    const ChromeCopy currentDirectory(L"current");
    const ChromeOnTheSystem system(c.where, chrome, currentDirectory);
    const bool expectStart = c.where != Where::Nowhere;
    COverlayProbe overlay;
    std::optional<POINT> text;
    std::optional<bool> mosaicAfter;
    std::optional<bool> draggingAfter;
    ModalScript script(overlay, {
        [&] { return (text = PointOnTheLabelsText(overlay.Label())).has_value(); },
        [&] { SendLeftClicksAt(*text); },
        // Windows starts the program on its own; only its note shows that it ran.
        expectStart ? ModalScript::Step([&] { return !log.ArgumentsOfStarts(chrome).empty(); }) : Pause(3000),
        [&] {
            mosaicAfter = overlay.m_mosaicShown;
            draggingAfter = overlay.m_dragging;
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    EXPECT_EQ(overlay.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Finished());

    using Starts = std::vector<std::vector<std::wstring>>;
    EXPECT_EQ(log.ArgumentsOfStarts(chrome), expectStart ? Starts{std::vector<std::wstring>{kHistoryAddress}} : Starts{});
    EXPECT_EQ(log.ArgumentsOfStarts(currentDirectory), Starts{}) << "the chrome.exe in the current directory was started";
    EXPECT_EQ(mosaicAfter, false);
    EXPECT_EQ(draggingAfter, false);
}

INSTANTIATE_TEST_SUITE_P(
    ChromeLocations, LabelClick,
    testing::Values(BrowserCase{"RegisteredForTheUser", Where::UserRegistration},
                    BrowserCase{"RegisteredForTheMachine", Where::MachineRegistration},
                    BrowserCase{"RegisteredForTheMachineInTheOtherRegistryView",
                                Where::MachineRegistrationInTheOtherView},
                    BrowserCase{"OnTheSearchPath", Where::SearchPath},
                    BrowserCase{"OnlyInTheCurrentDirectory", Where::Nowhere}),
    CaseName{});

}  // namespace
