#ifndef CORVALE_CORE_MESSAGEBOX_H
#define CORVALE_CORE_MESSAGEBOX_H

#include <string>

// A small modal information dialog drawn with Xlib.
class MessageBox {
public:
    // Shows `text` (line breaks kept, long lines wrapped) under the title
    // `caption` with an OK button and returns once the user dismisses it: OK,
    // Return, Escape, space or the window manager's close request. Without an
    // X display the text goes to standard error instead.
    static void Show(const std::string& caption, const std::string& text);
};

#endif
