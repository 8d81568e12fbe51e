#include "ViewerOptions.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

bool endsWithImageExtension(const std::string& path)
{
    std::string lower;
    for (char c : path)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* extension : {".png", ".jpg", ".jpeg"}) {
        const std::string ending = extension;
        if (lower.size() > ending.size() && lower.compare(lower.size() - ending.size(), ending.size(), ending) == 0)
            return true;
    }
    return false;
}

float parseCrease(const std::string& text)
{
    char* end = nullptr;
    const double degrees = text.empty() ? NAN : std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(degrees >= 0.0 && degrees <= 180.0))
        throw std::invalid_argument("--crease takes an angle from 0 to 180 degrees, not \"" + text + "\"");
    return float(degrees);
}

UpAxis parseUp(const std::string& text)
{
    UpAxis axis;
    if (!UpAxis::Parse(text, axis))
        throw std::invalid_argument("--up takes +x, -x, +y, -y, +z or -z, not \"" + text + "\"");
    return axis;
}

}  // namespace

ViewerOptions ViewerOptions::Parse(const std::vector<std::string>& arguments)
{
    ViewerOptions options;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            options.help = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (name != "--crease" && name != "--up")
            throw std::invalid_argument("unknown option " + name);
        std::string value;
        if (equals != std::string::npos)
            value = argument.substr(equals + 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        else
            throw std::invalid_argument(name + " needs a value");
        if (name == "--crease")
            options.creaseDegrees = parseCrease(value);
        else
            options.up = parseUp(value);
    }
    if (files.size() >= 2 && endsWithImageExtension(files.back())) {
        options.image = files.back();
        files.pop_back();
    }
    options.models = files;
    if (options.models.empty() && !options.help)
        throw std::invalid_argument("no model to show");
    return options;
}

const char* ViewerOptions::Usage()
{
    return "usage: meshview [OPTIONS] MODEL [MODEL...] [IMAGE]\n"
           "       meshview                (without arguments: the colour cube demo)\n"
           "Shows each MODEL in turn (Right and Left arrows step through them); a last\n"
           "argument ending in .png, .jpg or .jpeg textures models that have texture\n"
           "coordinates (default: the bundled texture).\n"
           "Options:\n"
           "  --crease DEGREES  faces meeting at more than this angle keep their own normals\n"
           "                    at the shared corner, in models without normals (0 to 180,\n"
           "                    default 40; 180: smooth everywhere)\n"
           "  --up AXIS         the model's up axis: +x, -x, +y, -y, +z or -z (default +y);\n"
           "                    the view turns around it\n"
           "  -h, --help        this text and the controls, then quit\n"
           "  --                what follows is a file, even if it starts with -\n";
}
