#include "MessageBox.h"
#include "PngImage.h"

#include <gtest/gtest.h>

// Xlib's macros (None, Bool, Status) would break gtest's headers: it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kCaption = "An error occurred";
const char* const kText =
    "The scene could not be initialised.\n"
    "A rather long second line that goes on and on so that the dialog has to wrap it onto more than one line.";

// Runs `command` and returns its standard output without the final line break.
std::string run(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    pclose(pipe);
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

// The child's exit status, or -1 when it is still running after `seconds`
// (it is then killed).
int waitForExit(pid_t child, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

pid_t showInChild()
{
    const pid_t child = fork();
    if (child == 0) {
        MessageBox::Show(kCaption, kText);
        _exit(0);
    }
    return child;
}

// Other tests may show a dialog with the same title at the same time.
// A search gives up at once when a window of the dialog before goes away
// under it, so it is tried again until ten seconds have passed.
std::string findDialog(pid_t owner)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string wid;
    while (wid.empty() && std::chrono::steady_clock::now() < deadline)
        wid = run("timeout 2 xdotool search --sync --all --onlyvisible --pid " + std::to_string(owner) + " --name '"
                  + kCaption + "' 2>/dev/null");
    return wid;
}

// The dialog closes on the key press, so xdotool's release meets a destroyed
// window and complains: that noise is dropped.
void pressKey(const std::string& wid, const std::string& key)
{
    run("xdotool key --window " + wid + " " + key + " 2>/dev/null");
}

void sendCloseRequest(Window window)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display);
}

// The dialog's pixels as RGBA, grabbed from the X server.
PngImage grab(Window window)
{
    Display* display = XOpenDisplay(nullptr);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    PngImage result(attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            result.setPixel(x, y,
                            {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                             static_cast<std::uint8_t>(p), 255});
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    return result;
}

// Pixels of the icon's blue and of the dark text.
void countInk(const PngImage& shot, int& blue, int& dark)
{
    blue = dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const PngImage::Rgba p = shot.pixel(x, y);
            blue += p[2] > 180 && p[0] < 80;
            dark += p[0] < 60 && p[1] < 60 && p[2] < 60;
        }
}

struct DismissCase {
    const char* name;
    std::function<void(const std::string& wid)> dismiss;
};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_FAIL() << "needs an X display (run under xvfb-run)";
    }
};

TEST_F(MessageBoxTest, DialogStaysUntilDismissed)
{
    const DismissCase cases[] = {
        {"Return", [](const std::string& wid) { pressKey(wid, "Return"); }},
        {"Escape", [](const std::string& wid) { pressKey(wid, "Escape"); }},
        {"space", [](const std::string& wid) { pressKey(wid, "space"); }},
        {"close request", [](const std::string& wid) { sendCloseRequest(std::stoul(wid)); }},
        {"OK button",
         [](const std::string& wid) {
             const std::string geometry = run("xdotool getwindowgeometry --shell " + wid);
             int w = 0, h = 0;
             std::sscanf(geometry.substr(geometry.find("WIDTH=")).c_str(), "WIDTH=%d\nHEIGHT=%d", &w, &h);
             // The button sits centred 16 + 13 pixels above the bottom edge.
             // The click goes to this window even if another dialog covers it.
             run("xdotool mousemove --window " + wid + " " + std::to_string(w / 2) + " " + std::to_string(h - 29)
                 + " click --window " + wid + " 1");
         }},
    };
    for (const DismissCase& c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t child = showInChild();
        ASSERT_GT(child, 0);
        const std::string wid = findDialog(child);
        if (wid.empty()) {
            waitForExit(child, 0);
            FAIL() << "no visible window titled \"" << kCaption << "\"";
        }
        EXPECT_EQ(run("xdotool getwindowname " + wid), kCaption);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the dialog returned on its own";
        c.dismiss(wid);
        EXPECT_EQ(waitForExit(child, 10), 0);
    }
}

TEST_F(MessageBoxTest, DialogShowsIconTextAndButton)
{
    const pid_t child = showInChild();
    ASSERT_GT(child, 0);
    const std::string wid = findDialog(child);
    ASSERT_FALSE(wid.empty());
    run("xdotool windowraise " + wid);
    // The dialog paints on its first Expose; a busy machine may take a while.
    PngImage shot;
    const int iconPixels = 400, textPixels = 300;
    int blue = 0, dark = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shot = grab(std::stoul(wid));
        countInk(shot, blue, dark);
    } while ((blue <= iconPixels || dark <= textPixels) && std::chrono::steady_clock::now() < deadline);
    shot.write("MessageBoxTest.png");
    pressKey(wid, "Return");
    EXPECT_EQ(waitForExit(child, 10), 0);

    EXPECT_GT(blue, iconPixels) << "information icon";
    EXPECT_GT(dark, textPixels) << "text";
    // Wrapped to at most 420 pixels of text, on four lines.
    EXPECT_GT(shot.height(), 100);
    EXPECT_LT(shot.width(), 520);
}

TEST_F(MessageBoxTest, WithoutDisplayTheTextGoesToStandardError)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        dup2(fds[1], STDERR_FILENO);
        unsetenv("DISPLAY");
        MessageBox::Show(kCaption, kText);
        _exit(0);
    }
    close(fds[1]);
    const int status = waitForExit(child, 10);
    std::string err;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        err.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, std::string(kText) + "\n");
}

}  // namespace
