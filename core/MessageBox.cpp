/*
 * Builds a modal dialog directly on Xlib, with its own display connection for each call. Show
 * opens the dialog, feeds events to the handler until one dismisses it, and then closes
 * everything. The text is measured and wrapped before the window exists, because the window's size
 * comes from the layout. The Dialog struct carries the X resources and that layout through all the
 * drawing and event functions, and painting happens only in answer to Expose events.
 */
#include "MessageBox.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <vector>

#include <unistd.h>

namespace {

const int kMargin = 16;
const int kIconSize = 32;
// Text starts at 16 + 32 + 14 = 62 pixels, to the right of the icon.
const int kTextLeft = kMargin + kIconSize + 14;
const int kMaxTextWidth = 420;
const int kMinWidth = 220;
const int kButtonWidth = 80;
const int kButtonHeight = 26;

struct Palette {
    unsigned long background, text, icon, iconGlyph, buttonFace, buttonEdge;
};

// Result of measuring the text once; drawing and hit testing both use it, so the visible button
// and the clickable area agree.
struct Layout {
    std::vector<std::string> lines;
    int lineHeight = 0;
    int width = 0;
    int height = 0;
    XRectangle button{};
};

// Everything openDialog acquires and closeDialog releases. The handles are usable only after
// openDialog has returned true.
struct Dialog {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XFontStruct* font = nullptr;
    Atom protocols = 0;
    Atom deleteWindow = 0;
    Palette colours{};
    Layout layout;
};

int textWidth(XFontStruct* font, const std::string& s)
{
    return XTextWidth(font, s.c_str(), static_cast<int>(s.size()));
}

// Longest prefix of `word` that fits in `width`, at least one character.
std::size_t fittingPrefix(XFontStruct* font, const std::string& word, int width)
{
    // The minimum of one character guarantees that the splitting loop in wrapParagraph makes
    // progress even if a single glyph is wider than the limit.
    std::size_t n = word.size();
    while (n > 1 && textWidth(font, word.substr(0, n)) > width)
        --n;
    return n;
}

// Fills lines greedily. Reading by words collapses runs of spaces and drops indentation.
void wrapParagraph(XFontStruct* font, const std::string& paragraph, std::vector<std::string>& lines)
{
    std::istringstream words(paragraph);
    std::string word, line;
    while (words >> word) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (textWidth(font, candidate) <= kMaxTextWidth) {
            line = candidate;
            continue;
        }
        // The line is empty when the very first word is too wide; pushing it would put a blank
        // line above the text.
        if (!line.empty())
            lines.push_back(line);
        // A word wider than a whole line is cut into pieces; its remainder starts the next line,
        // so later words can still join it.
        while (textWidth(font, word) > kMaxTextWidth) {
            const std::size_t n = fittingPrefix(font, word, kMaxTextWidth);
            lines.push_back(word.substr(0, n));
            word.erase(0, n);
        }
        line = word;
    }
    // Runs for a paragraph without words too, which is how blank lines in the text survive.
    lines.push_back(line);
}

std::vector<std::string> wrapText(XFontStruct* font, const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph))
        wrapParagraph(font, paragraph, lines);
    // Empty text yields no paragraph at all; one empty line keeps the layout from having zero
    // lines.
    if (lines.empty())
        lines.push_back("");
    return lines;
}

Layout layOut(XFontStruct* font, const std::string& text)
{
    Layout layout;
    layout.lines = wrapText(font, text);
    layout.lineHeight = font->ascent + font->descent + 2;
    int widest = 0;
    for (const std::string& line : layout.lines)
        widest = std::max(widest, textWidth(font, line));
    const int textHeight = static_cast<int>(layout.lines.size()) * layout.lineHeight;
    const int bodyHeight = std::max(textHeight, kIconSize);
    // With a widest line of 100 pixels the sum is 62 + 100 + 16 = 178, so the minimum of 220
    // applies; 300 gives 378.
    layout.width = std::max(kMinWidth, kTextLeft + widest + kMargin);
    // One short line is lower than the icon, so the body is 32 high and the total 16 + 32 + 16 +
    // 26 + 16 = 106, which puts the button's top at 64.
    layout.height = kMargin + bodyHeight + kMargin + kButtonHeight + kMargin;
    layout.button.x = static_cast<short>((layout.width - kButtonWidth) / 2);
    layout.button.y = static_cast<short>(layout.height - kMargin - kButtonHeight);
    layout.button.width = kButtonWidth;
    layout.button.height = kButtonHeight;
    return layout;
}

unsigned long namedColour(Display* display, const char* name, unsigned long fallback)
{
    XColor exact, screen;
    const Colormap map = DefaultColormap(display, DefaultScreen(display));
    // Allocation can fail, for example on a full colour map; the black or white fallback keeps the
    // dialog readable.
    return XAllocNamedColor(display, map, name, &screen, &exact) ? screen.pixel : fallback;
}

Palette makePalette(Display* display)
{
    const int screen = DefaultScreen(display);
    const unsigned long white = WhitePixel(display, screen);
    const unsigned long black = BlackPixel(display, screen);
    return {namedColour(display, "#ececec", white), namedColour(display, "#1e1e1e", black),
            namedColour(display, "#2a6fdb", black), white,
            namedColour(display, "#fafafa", white), namedColour(display, "#8a8a8a", black)};
}

void fixSize(Display* display, Window window, int width, int height)
{
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    // Equal minimum and maximum ask the window manager not to resize the window, since the layout
    // is computed for one size only.
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
}

void markAsDialog(Display* display, Window window)
{
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    // Xlib takes format 32 data as an array of C longs, which an Atom matches.
    XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&dialog), 1);
}

// Lets window managers and tools tie the dialog to this process.
void setOwnerPid(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    // Widened to long because Xlib reads format 32 items as longs, even where those have 64 bits;
    // passing the address of a pid_t would read past it.
    unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid),
                    1);
}

void setTitle(Display* display, Window window, const std::string& caption)
{
    XStoreName(display, window, caption.c_str());
    // XStoreName sets the older WM_NAME property; this one states the encoding as UTF-8, and
    // window managers that know it prefer it.
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, window, netName, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(caption.c_str()), static_cast<int>(caption.size()));
}

// On failure whatever was opened has been closed again, so closeDialog must be called only after a
// true result.
bool openDialog(Dialog& d, const std::string& caption, const std::string& text)
{
    d.display = XOpenDisplay(nullptr);
    if (!d.display)
        return false;
    d.font = XLoadQueryFont(d.display, "-*-helvetica-medium-r-normal--14-*-*-*-*-*-iso8859-1");
    if (!d.font)
        d.font = XLoadQueryFont(d.display, "fixed");
    if (!d.font) {
        XCloseDisplay(d.display);
        return false;
    }
    d.colours = makePalette(d.display);
    d.layout = layOut(d.font, text);

    const int screen = DefaultScreen(d.display);
    const int x = (DisplayWidth(d.display, screen) - d.layout.width) / 2;
    // A third of the free height goes above the window, which places it a little over the centre:
    // 106 pixels on a 1080-pixel screen start at 324.
    const int y = (DisplayHeight(d.display, screen) - d.layout.height) / 3;
    d.window =
        XCreateSimpleWindow(d.display, RootWindow(d.display, screen), x, y, static_cast<unsigned>(d.layout.width),
                            static_cast<unsigned>(d.layout.height), 1, d.colours.buttonEdge, d.colours.background);
    setTitle(d.display, d.window, caption);
    fixSize(d.display, d.window, d.layout.width, d.layout.height);
    markAsDialog(d.display, d.window);
    setOwnerPid(d.display, d.window);
    d.protocols = XInternAtom(d.display, "WM_PROTOCOLS", False);
    d.deleteWindow = XInternAtom(d.display, "WM_DELETE_WINDOW", False);
    // Without this registration a close request would not arrive as a ClientMessage, and the
    // window manager could cut the connection instead.
    XSetWMProtocols(d.display, d.window, &d.deleteWindow, 1);
    // Must come before the window is mapped, or the first Expose could be missed and the dialog
    // would stay blank.
    XSelectInput(d.display, d.window, ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask);
    d.gc = XCreateGC(d.display, d.window, 0, nullptr);
    // Drawing has to use the font the layout was measured with.
    XSetFont(d.display, d.gc, d.font->fid);
    XMapRaised(d.display, d.window);
    return true;
}

void closeDialog(Dialog& d)
{
    XFreeGC(d.display, d.gc);
    XDestroyWindow(d.display, d.window);
    XFreeFont(d.display, d.font);
    // The connection goes last because the calls above need it.
    XCloseDisplay(d.display);
}

void drawCentred(const Dialog& d, const std::string& s, int centreX, int centreY)
{
    const int x = centreX - textWidth(d.font, s) / 2;
    // XDrawString takes the baseline, not the top. With ascent 11 and descent 3 the baseline lies
    // 4 below the centre, so the glyph box reaches 7 pixels either way.
    const int y = centreY + (d.font->ascent - d.font->descent) / 2;
    XDrawString(d.display, d.window, d.gc, x, y, s.c_str(), static_cast<int>(s.size()));
}

void drawIcon(const Dialog& d)
{
    XSetForeground(d.display, d.gc, d.colours.icon);
    // X measures arc angles in 1/64 degree, so 360 * 64 is a full disc.
    XFillArc(d.display, d.window, d.gc, kMargin, kMargin, kIconSize, kIconSize, 0, 360 * 64);
    XSetForeground(d.display, d.gc, d.colours.iconGlyph);
    const int centre = kMargin + kIconSize / 2;
    // A dot and a bar form an "i"; both are 5 wide and start 2 left of the centre, which makes
    // them symmetric about it.
    XFillArc(d.display, d.window, d.gc, centre - 2, kMargin + 6, 5, 5, 0, 360 * 64);
    XFillRectangle(d.display, d.window, d.gc, centre - 2, kMargin + 13, 5, 13);
}

void drawText(const Dialog& d)
{
    XSetForeground(d.display, d.gc, d.colours.text);
    int baseline = kMargin + d.font->ascent;
    for (const std::string& line : d.layout.lines) {
        XDrawString(d.display, d.window, d.gc, kTextLeft, baseline, line.c_str(), static_cast<int>(line.size()));
        baseline += d.layout.lineHeight;
    }
}

void drawButton(const Dialog& d)
{
    const XRectangle& b = d.layout.button;
    XSetForeground(d.display, d.gc, d.colours.buttonFace);
    XFillRectangle(d.display, d.window, d.gc, b.x, b.y, b.width, b.height);
    XSetForeground(d.display, d.gc, d.colours.buttonEdge);
    // XDrawRectangle covers one pixel more than the given width and height, so 1 is taken off to
    // keep the edge inside the button.
    XDrawRectangle(d.display, d.window, d.gc, b.x, b.y, b.width - 1u, b.height - 1u);
    XSetForeground(d.display, d.gc, d.colours.text);
    drawCentred(d, "OK", b.x + b.width / 2, b.y + b.height / 2);
}

void draw(const Dialog& d)
{
    XClearWindow(d.display, d.window);
    drawIcon(d);
    drawText(d);
    drawButton(d);
    XFlush(d.display);
}

bool insideButton(const Layout& layout, int x, int y)
{
    const XRectangle& b = layout.button;
    // The right and bottom edges are exclusive: a button at x = 70 with width 80 accepts 70 to
    // 149.
    return x >= b.x && y >= b.y && x < b.x + b.width && y < b.y + b.height;
}

bool isDismissKey(XKeyEvent& key)
{
    // Index 0 is the unshifted symbol, so Shift or Caps Lock makes no difference.
    const KeySym sym = XLookupKeysym(&key, 0);
    return sym == XK_Return || sym == XK_KP_Enter || sym == XK_Escape || sym == XK_space;
}

// True when the event ends the dialog.
bool handle(const Dialog& d, XEvent& event, bool& pressedOnButton)
{
    switch (event.type) {
    case Expose:
        // The count tells how many more Expose events follow; waiting for 0 repaints once per
        // series.
        if (event.xexpose.count == 0)
            draw(d);
        return false;
    case KeyPress:
        return isDismissKey(event.xkey);
    case ButtonPress:
        // Each press sets the flag afresh, so a press elsewhere cancels an earlier one. The dialog
        // ends only if button 1 goes down and comes up over OK, which lets the user back out by
        // dragging away.
        pressedOnButton = event.xbutton.button == Button1 && insideButton(d.layout, event.xbutton.x, event.xbutton.y);
        return false;
    case ButtonRelease:
        return pressedOnButton && event.xbutton.button == Button1
               && insideButton(d.layout, event.xbutton.x, event.xbutton.y);
    case ClientMessage:
        // Other client messages can arrive too, so both the message type and the protocol in its
        // first item are compared.
        return event.xclient.message_type == d.protocols
               && static_cast<Atom>(event.xclient.data.l[0]) == d.deleteWindow;
    default:
        return false;
    }
}

}  // namespace

void MessageBox::Show(const std::string& caption, const std::string& text)
{
    Dialog dialog;
    if (!openDialog(dialog, caption, text)) {
        std::cerr << text << std::endl;
        return;
    }
    // Kept outside the loop because the press and the release arrive as separate events.
    bool pressedOnButton = false;
    for (bool done = false; !done;) {
        XEvent event;
        XNextEvent(dialog.display, &event);
        done = handle(dialog, event, pressedOnButton);
    }
    closeDialog(dialog);
}
