#ifndef CORVALE_MODEL_OBJTEXT_H
#define CORVALE_MODEL_OBJTEXT_H

#include "StlText.h"

#include <cstddef>
#include <string>
#include <string_view>

// The words and lines of OBJ and MTL text: words between blanks as in STL
// text, comments from a '#' at the start of a line or after a blank.
namespace ObjText {

using StlText::IsBlank;
using StlText::NextWord;

inline std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The line without its comment. A '#' inside a word (a name such as
// "part#2") belongs to the word.
inline std::string_view WithoutComment(std::string_view line)
{
    for (std::size_t i = line.find('#'); i != std::string_view::npos; i = line.find('#', i + 1))
        if (i == 0 || IsBlank(line[i - 1]))
            return line.substr(0, i);
    return line;
}

// The first line of text, taken off its front with its end: LF, CR LF or a
// lone CR.
inline std::string_view TakeLine(std::string_view& text)
{
    std::size_t end = 0;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r')
        ++end;
    const std::string_view line = text.substr(0, end);
    std::size_t next = end;
    if (next < text.size())
        next += text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n' ? 2 : 1;
    text.remove_prefix(next);
    return line;
}

// The folder of a file's path; "." for a bare name.
inline std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// A file an OBJ or MTL file names, found relative to folder unless the name
// is absolute. Files written on Windows separate folders with backslashes.
inline std::string PathIn(const std::string& folder, std::string name)
{
    for (char& c : name)
        c = c == '\\' ? '/' : c;
    return !name.empty() && name[0] == '/' ? name : folder + "/" + name;
}

// A name or path as a message shows it: a file's names may run to
// megabytes, the messages stay lines.
inline std::string Shown(std::string_view text)
{
    const std::size_t kShown = 200;
    return text.size() <= kShown ? std::string(text) : std::string(text.substr(0, kShown)) + "...";
}

}  // namespace ObjText

#endif
