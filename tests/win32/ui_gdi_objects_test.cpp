// The owners of device contexts and pens: their bookkeeping, and every check that can be
// broken from outside ending the process with its own line. A check ends the process, so each
// breach runs in a child process of its own (a death test) whose message box is answered
// through the platform seam and echoed to standard error.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

#include "ui/gdi_objects_win32.h"
#include "win32/ui_support.h"

namespace vl::testing {
namespace {

// The real windows, except that the internal-error report goes to standard error.
class EchoingWindows final : public os::Windows {
  public:
    // The parent process of a death test sees only the child's standard error, so title and text
    // go there as "title: text". The return value stands for the user's click on OK, which lets
    // the reporting code go on to end the process.
    int messageBox(os::WindowHandle, const char* text, const char* title, std::uint32_t) override {
        std::fprintf(stderr, "%s: %s\n", title, text);
        std::fflush(stderr);
        return os::kIdOk;
    }
    // Everything below is inert: no dialog is shown or created, and queries answer with failure,
    // zero or null. The tests here make their windows straight through the Win32 API.
    std::intptr_t showDialog(os::ModuleHandle, const char*, os::WindowHandle,
                             os::DialogProc) override {
        return -1;
    }
    os::WindowHandle createDialog(os::ModuleHandle, const char*, os::WindowHandle,
                                  os::DialogProc) override {
        return nullptr;
    }
    void endDialog(os::WindowHandle, std::intptr_t) override {}
    void showWindow(os::WindowHandle, int) override {}
    void destroyWindow(os::WindowHandle) override {}
    void setWindowText(os::WindowHandle, const char*) override {}
    bool windowRect(os::WindowHandle, os::Rect&) override { return false; }
    void setWindowPos(os::WindowHandle, os::WindowHandle, int, int, int, int,
                      std::uint32_t) override {}
    void enableWindow(os::WindowHandle, bool) override {}
    void setFocus(os::WindowHandle) override {}
    os::WindowHandle item(os::WindowHandle, int) override { return nullptr; }
    void setItemText(os::WindowHandle, int, const char*) override {}
    int itemTextWidth(os::WindowHandle, int, const char*, std::size_t) override { return -1; }
    int itemClientWidth(os::WindowHandle, int) override { return -1; }
    std::uint32_t itemText(os::WindowHandle, int, char*, std::uint32_t) override { return 0; }
    void limitItemText(os::WindowHandle, int, int) override {}
    void setProgressRange(os::WindowHandle, int, int, int) override {}
    void setProgressPosition(os::WindowHandle, int, int) override {}
    void checkButton(os::WindowHandle, int, unsigned) override {}
    unsigned buttonState(os::WindowHandle, int) override { return 0; }
    int systemMetric(int) override { return 0; }
    std::uint32_t systemColour(int) override { return 0; }
    std::intptr_t systemColourBrush(int) override { return 0; }
    void setTextBackground(os::DeviceContext, std::uint32_t) override {}
    bool pumpOneMessage(os::WindowHandle) override { return false; }
    void initCommonControls() override {}
};

class GdiObjectsTest : public Win32UiTest {
  protected:
    // Copies the installed services and replaces the windows pointer alone, so the other services
    // stay as the base fixture left them. The pointer refers to a member of this fixture.
    GdiObjectsTest() {
        os::Services services = os::Installed();
        services.windows = &echo;
        os::Install(services);
    }
    // Makes the running thread count as a foreign one without starting a second. The recorded UI
    // thread id becomes the current id plus one, which can never equal the current id.
    static void OtherThread() { State().uiThreadId = GetCurrentThreadId() + 1; }

    EchoingWindows echo;
};

TEST_F(GdiObjectsTest, SelectionsAreCountedAndStockPensClearTheRecord) {
    // The context is declared before the pens and so outlives them. The pens can be destroyed
    // without a report only because both counts are back at 0 by then.
    ScreenDc dc;
    GdiPen first(1, RGB(1, 2, 3));
    GdiPen second(2, RGB(4, 5, 6));
    dc.select(first);
    EXPECT_EQ(first.selections(), 1);
    EXPECT_EQ(GetCurrentObject(dc.handle(), OBJ_PEN), first.handle());
    dc.select(second);
    EXPECT_EQ(first.selections(), 0);
    EXPECT_EQ(second.selections(), 1);
    // Selecting the pen that is already in the context leaves its count at 1; it must not climb to
    // 2.
    dc.select(second);
    EXPECT_EQ(second.selections(), 1);
    // A stock pen has no owner to count it, so the second pen's count drops from 1 to 0 and the
    // context records nothing. Without this step the release below would end the process.
    dc.selectStock(BLACK_PEN);
    EXPECT_EQ(second.selections(), 0);
    EXPECT_FALSE(dc.recordsSelection());
    EXPECT_EQ(GetCurrentObject(dc.handle(), OBJ_PEN), GetStockObject(BLACK_PEN));
    dc.release();
}

TEST_F(GdiObjectsTest, AdoptingAndHandingOverMoveThePen) {
    GdiPen made(1, RGB(9, 9, 9));
    const HPEN handle = made.handle();
    GdiPen keeper;
    keeper.adopt(std::move(made));
    // Reading the moved-from pen is intended: adopting must leave it empty, or two owners would
    // delete the same handle.
    EXPECT_FALSE(made.holdsPen());
    EXPECT_EQ(keeper.handle(), handle);
    const HPEN given = keeper.handOver();
    EXPECT_EQ(given, handle);
    EXPECT_FALSE(keeper.holdsPen());
    // After the hand-over the caller owns the handle and has to delete it. That the call succeeds
    // also shows the keeper had not deleted it.
    EXPECT_TRUE(DeleteObject(given));
    GdiPen deleted(1, 0);
    deleted.deletePen();
    EXPECT_FALSE(deleted.holdsPen());
}

TEST_F(GdiObjectsTest, AWindowContextAndAPaintContextAreGivenBack) {
    HWND window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                  nullptr, nullptr);
    {
        // The inner block gives the context back while its window still exists. The pen, declared
        // later, is destroyed first, so the stock pen has to replace it before the block ends.
        ScreenDc dc(window);
        GdiPen pen(1, 0);
        dc.select(pen);
        dc.selectStock(NULL_PEN);
    }  // given back on destruction, with nothing recorded
    InvalidateRect(window, nullptr, FALSE);
    {
        // The paint is ended explicitly, so the destructor then meets a context that has already
        // been given back and must accept that.
        PaintDc paint(window);
        EXPECT_NE(paint.handle(), nullptr);
        paint.end();
    }
    DestroyWindow(window);
}

// One misuse and the number its report must carry; the text only labels the row when an
// expectation fails.
struct Breach {
    const char* what;
    int line;
    std::function<void()> act;
};

TEST_F(GdiObjectsTest, EveryBreachEndsTheProcessWithItsLine) {
    // The number identifies the check that fired, not the caller, so different misuses may share
    // one: 1212 appears for releasing, destroying and ending a context that still records a pen.
    const Breach breaches[] = {
        {"handle of an empty pen", 1089, [] { GdiPen().handle(); }},
        {"handle of a context given back", 1089,
         [] {
             ScreenDc dc;
             dc.release();
             dc.handle();
         }},
        {"handle on another thread", 1088,
         [] {
             // The pen is made before the thread id changes, because creation has a thread check
             // of its own (1160) that would fire first.
             GdiPen pen(1, 0);
             OtherThread();
             pen.handle();
         }},
        {"pen created on another thread", 1160,
         [] {
             OtherThread();
             GdiPen(1, 0);
         }},
        {"adopting from an empty pen", 1094,
         [] {
             GdiPen empty, keeper;
             keeper.adopt(std::move(empty));
         }},
        {"adopting while holding a pen", 1100,
         [] {
             GdiPen keeper(1, 0);
             keeper.adopt(GdiPen(1, 0));
         }},
        {"adopting on another thread", 1093,
         [] {
             GdiPen keeper;
             GdiPen made(1, 0);
             OtherThread();
             keeper.adopt(std::move(made));
         }},
        {"handing over nothing", 1109, [] { GdiPen().handOver(); }},
        {"handing over on another thread", 1108,
         [] {
             GdiPen pen(1, 0);
             OtherThread();
             pen.handOver();
         }},
        {"deleting on another thread", 1117,
         [] {
             GdiPen pen(1, 0);
             OtherThread();
             pen.deletePen();
         }},
        {"deleting a pen that is gone", 1120,
         [] {
             GdiPen pen(1, 0);
             // The handle is deleted behind the owner's back. The owner still believes it holds a
             // pen, so the failure shows up in its own deletion.
             DeleteObject(pen.handle());
             pen.deletePen();
         }},
        {"deleting a selected pen", 1152,
         [] {
             ScreenDc dc;
             GdiPen pen(1, 0);
             dc.select(pen);
             pen.deletePen();
         }},
        {"destroying a selected pen", 1152,
         [] {
             ScreenDc* dc = new ScreenDc;  // outlives the pen on purpose
             GdiPen pen(1, 0);
             // At the end of the lambda the pen's destructor finds one selection still counted and
             // gives the same report as an explicit deletion.
             dc->select(pen);
         }},
        {"destroying a pen on another thread", 1080,
         [] {
             GdiPen pen(1, 0);
             // Nothing more is called: the destructor is what runs on the wrong thread, and it
             // reports 1080 where deletePen reports 1117.
             OtherThread();
         }},
        {"destroying a pen that is gone", 1083,
         [] {
             GdiPen pen(1, 0);
             DeleteObject(pen.handle());
         }},
        {"selecting a stock object that is no pen", 1245,
         [] {
             ScreenDc dc;
             // The brush is a valid stock object, so it is the kind of object that is refused, not
             // a missing one.
             dc.selectStock(BLACK_BRUSH);
         }},
        {"giving back a context with a pen in it", 1212,
         [] {
             GdiPen pen(1, 0);
             ScreenDc dc;
             dc.select(pen);
             dc.release();
         }},
        {"destroying a context with a pen in it", 1212,
         [] {
             // Declaration order matters. The context, declared last, is destroyed first and
             // reports 1212; the other way round the pen would go first and report 1152.
             GdiPen pen(1, 0);
             ScreenDc dc;
             dc.select(pen);
         }},
        {"ending a borrowed context with a pen in it", 1212,
         [] {
             GdiPen pen(1, 0);
             ScreenDc screen;
             BorrowedDc dc(screen.handle());
             // The borrowed context keeps its own record of the pen, apart from that of the screen
             // context whose handle it uses.
             dc.select(pen);
             dc.end();
         }},
        {"ending a borrowed context that holds none", 1304, [] { BorrowedDc(nullptr).end(); }},
        {"screen context on another thread", 1317,
         [] {
             OtherThread();
             ScreenDc dc;
         }},
        {"context of a window that does not exist", 1319,
         [] { ScreenDc dc(reinterpret_cast<HWND>(0x7FFF0)); }},
        {"giving back on another thread", 1334,
         [] {
             ScreenDc dc;
             OtherThread();
             dc.release();
         }},
        {"destroying a context on another thread", 1324,
         [] {
             ScreenDc dc;
             OtherThread();
         }},
        {"painting on another thread", 1352,
         [] {
             OtherThread();
             // The desktop window exists, so the thread check is the only one that can fail here.
             PaintDc paint(GetDesktopWindow());
         }},
        {"painting no window", 1353, [] { PaintDc paint(nullptr); }},
        {"painting a window that does not exist", 1355,
         [] { PaintDc paint(reinterpret_cast<HWND>(0x7FFF0)); }},
        {"ending a paint on another thread", 1360,
         [] {
             HWND window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 9, 9, nullptr, nullptr,
                                           nullptr, nullptr);
             // Painting has to begin on the right thread, on a real window, for the ending to be
             // what fails.
             PaintDc paint(window);
             OtherThread();
             paint.end();
         }},
    };
    for (const Breach& b : breaches) {
        SCOPED_TRACE(b.what);
        // The pattern is a regular expression in which \s takes the single whitespace character,
        // space or line break, between the two parts of the report. For 1089 it reads "Internal
        // error: File 10\sLine 1089".
        const std::string report = "Internal error: File 10\\sLine " + std::to_string(b.line);
        // The action runs in a child process, so the altered thread id and leaked objects never
        // reach the next row. A row fails if its action returns, exits with a code other than 1 or
        // prints another number.
        EXPECT_EXIT(b.act(), ::testing::ExitedWithCode(1), report.c_str());
    }
}

}  // namespace
}  // namespace vl::testing
