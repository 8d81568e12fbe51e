/*
 * Turns the command line into a ViewerOptions or throws std::invalid_argument with a message for
 * the user. Parse walks the arguments once and sorts them into files and options; setOption hands
 * each option's value to a parser that checks its form and range. Whatever depends on several
 * arguments, such as the trailing image and options that need another one, waits until the walk is
 * over. Options may therefore stand in any order, before or after the files, and a repeated one
 * keeps its last value.
 */
#include "ViewerOptions.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

// Whether the name goes on after the ending, in any case.
bool endsWith(const std::string& path, const std::string& ending)
{
    // Only the path is lowered, so the ending must be passed in lower case. The cast matters
    // because tolower is undefined for negative char values other than EOF. The strict comparison
    // of sizes refuses a text that is nothing but the ending, such as ".png".
    std::string lower;
    for (char c : path)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower.size() > ending.size() && lower.compare(lower.size() - ending.size(), ending.size(), ending) == 0;
}

bool endsWithImageExtension(const std::string& path)
{
    for (const char* extension : {".png", ".jpg", ".jpeg"})
        if (endsWith(path, extension))
            return true;
    return false;
}

// The picture is always PNG, so a name that promises another format is
// refused rather than written with PNG bytes.
std::string parseOutput(const std::string& text)
{
    if (!endsWith(text, ".png"))
        throw std::invalid_argument("--output writes PNG pictures; the name must end in .png, not \"" + text + "\"");
    return text;
}

UpAxis parseUp(const std::string& text)
{
    UpAxis axis;
    if (!UpAxis::Parse(text, axis))
        throw std::invalid_argument("--up takes +x, -x, +y, -y, +z or -z, not \"" + text + "\"");
    return axis;
}

// Returns the index of the first character from at on that is no digit, or the text's size.
// Getting at back unchanged means there were no digits, which isDecimal relies on for the
// exponent.
std::size_t skipDigits(const std::string& text, std::size_t at)
{
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// Whether the text is a decimal number as people write it: a sign, digits
// with a point among or around them, and an exponent, such as -2.5 or 1e3
// (none of strtod's hexadecimal, "inf" or "nan").
bool isDecimal(const std::string& text)
{
    // Starts behind a sign, if there is one. For "-2.5" at is 1 and integer 2, which counts one
    // digit; the fraction then ends at 4 and adds 4 - 2 - 1 = 1 more.
    std::size_t at = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    const std::size_t integer = skipDigits(text, at);
    std::size_t digits = integer - at;
    at = integer;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction = skipDigits(text, at + 1);
        digits += fraction - at - 1;
        at = fraction;
    }
    // Refuses "", "-", "." and "e5"; "5." and ".5" pass with one digit each.
    if (digits == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        // Where the exponent's digits must begin, behind its optional sign: 2 for "1e3", 3 for
        // "1e+3". "1e" and "1e+" have none there and are refused.
        const std::size_t sign = at + 1 < text.size() && (text[at + 1] == '+' || text[at + 1] == '-') ? at + 2 : at + 1;
        at = skipDigits(text, sign);
        if (at == sign)
            return false;
    }
    return at == text.size();
}

// The whole text as a finite decimal number.
bool parseNumber(const std::string& text, double& number)
{
    if (!isDecimal(text))
        return false;
    number = std::strtod(text.c_str(), nullptr);
    // A well-formed number can still be too large: strtod turns 1e999 into infinity, which is
    // refused here.
    return std::isfinite(number);
}

float parseCrease(const std::string& text)
{
    double degrees = 0.0;
    if (!parseNumber(text, degrees) || !(degrees >= 0.0 && degrees <= 180.0))
        throw std::invalid_argument("--crease takes an angle from 0 to 180 degrees, not \"" + text + "\"");
    return float(degrees);
}

float parseDegrees(const std::string& name, const std::string& text)
{
    double degrees = 0.0;
    // Negative angles and several full turns pass. At the limit of a million degrees a float still
    // tells steps of 1/16 degree apart.
    if (!parseNumber(text, degrees) || std::fabs(degrees) > 1e6)
        throw std::invalid_argument(name + " takes an angle in degrees, not \"" + text + "\"");
    return float(degrees);
}

float parseZoom(const std::string& text)
{
    double factor = 0.0;
    if (!parseNumber(text, factor) || !(factor >= 1e-3 && factor <= 1e3))
        throw std::invalid_argument("--zoom takes a factor from 0.001 to 1000, not \"" + text + "\"");
    return float(factor);
}

// A side of 1 to INT_MAX pixels, digits only.
bool parseSide(const std::string& text, int& side)
{
    // The limit of 10 characters, leading zeros included, keeps the value within long long, so
    // stoll cannot throw std::out_of_range past the caller's own message.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long long value = std::stoll(text);
    // Written before the range is checked, so side means something only when true is returned.
    // parseSize throws otherwise, and the half-filled options never leave Parse.
    side = int(value);
    return value >= 1 && value <= INT_MAX;
}

void parseSize(const std::string& text, ViewerOptions& options)
{
    // Splits at the first lower-case x. A second one stays in the height's part and fails its
    // digits check, as in "800x600x2".
    const std::size_t x = text.find('x');
    if (x == std::string::npos || !parseSide(text.substr(0, x), options.width)
        || !parseSide(text.substr(x + 1), options.height))
        throw std::invalid_argument("--size takes WIDTHxHEIGHT in pixels, such as 800x600, not \"" + text + "\"");
}

ColorMap::Kind parseColorMap(const std::string& text)
{
    ColorMap::Kind kind;
    if (!ColorMap::Parse(text, kind))
        throw std::invalid_argument("--colormap takes viridis, magma or grey, not \"" + text + "\"");
    return kind;
}

std::pair<double, double> parseRange(const std::string& text)
{
    // Splits at the first comma, so "0,5,10" leaves "5,10", which is no number. Equal ends are
    // refused too: the range must have a width.
    const std::size_t comma = text.find(',');
    double low = 0.0, high = 0.0;
    if (comma == std::string::npos || !parseNumber(text.substr(0, comma), low)
        || !parseNumber(text.substr(comma + 1), high) || !(low < high))
        throw std::invalid_argument("--range takes MIN,MAX with MIN below MAX, not \"" + text + "\"");
    return {low, high};
}

// The parameter what completes the message, as in "--output needs a file name". An empty value, as
// from "--output=", must not get through, because checkCompanions takes an empty output or colorBy
// for an option that was not given.
std::string parseNonEmpty(const std::string& name, const std::string& text, const char* what)
{
    if (text.empty())
        throw std::invalid_argument(name + " needs " + what);
    return text;
}

// Expects a name that isOption accepted: the last branch takes whatever is left for --range. A new
// option needs an entry in isOption and a branch here, or its value would be read as a range.
void setOption(const std::string& name, const std::string& value, ViewerOptions& options)
{
    if (name == "--crease")
        options.creaseDegrees = parseCrease(value);
    else if (name == "--up")
        options.up = parseUp(value);
    else if (name == "--output")
        options.output = parseOutput(parseNonEmpty(name, value, "a file name"));
    else if (name == "--size")
        parseSize(value, options);
    else if (name == "--azimuth")
        options.azimuthDegrees = parseDegrees(name, value);
    else if (name == "--elevation")
        options.elevationDegrees = parseDegrees(name, value);
    else if (name == "--zoom")
        options.zoom = parseZoom(value);
    else if (name == "--color-by")
        options.colorBy = parseNonEmpty(name, value, "a property name");
    else if (name == "--colormap")
        options.colorMap = parseColorMap(value);
    else
        options.range = parseRange(value);
}

bool isOption(const std::string& name)
{
    for (const char* known : {"--crease", "--up", "--output", "--size", "--azimuth", "--elevation", "--zoom",
                              "--color-by", "--colormap", "--range"})
        if (name == known)
            return true;
    return false;
}

// Options that only refine another one.
void checkCompanions(const std::vector<std::string>& given, const ViewerOptions& options)
{
    // Whether the needed option is present is read from the finished options, so --size may come
    // before its --output.
    const struct {
        const char* option;
        const char* needs;
        bool present;
    } companions[] = {{"--size", "--output", !options.output.empty()},
                      {"--colormap", "--color-by", !options.colorBy.empty()},
                      {"--range", "--color-by", !options.colorBy.empty()}};
    for (const auto& companion : companions)
        for (const std::string& name : given)
            if (name == companion.option && !companion.present)
                throw std::invalid_argument(name + " goes with " + companion.needs);
    // The trailing image has already been taken off the models, so one model with a texture
    // passes.
    if (!options.output.empty() && options.models.size() > 1)
        throw std::invalid_argument("--output draws one model, not " + std::to_string(options.models.size()));
}

}  // namespace

ViewerOptions ViewerOptions::Parse(const std::vector<std::string>& arguments)
{
    ViewerOptions options;
    std::vector<std::string> files;
    std::vector<std::string> given;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" and an empty argument count as files, and so does a second "--".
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
        // Without an equals sign, equals is npos and substr returns the whole argument. Only the
        // first one splits, so a value may contain others.
        const std::string name = argument.substr(0, equals);
        if (!isOption(name))
            throw std::invalid_argument("unknown option " + name);
        std::string value;
        if (equals != std::string::npos)
            value = argument.substr(equals + 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        else
            throw std::invalid_argument(name + " needs a value");
        setOption(name, value, options);
        // Kept apart because the options alone cannot show that a value equal to its default was
        // given.
        given.push_back(name);
    }
    // A single file stays a model whatever its ending. With more, only the last can be the image;
    // earlier names with such endings remain models.
    if (files.size() >= 2 && endsWithImageExtension(files.back())) {
        options.image = files.back();
        files.pop_back();
    }
    options.models = files;
    if (options.models.empty() && !options.help)
        throw std::invalid_argument("no model to show");
    checkCompanions(given, options);
    return options;
}

// The limits and defaults in this text are written out by hand, so a change to a parser's range or
// to the known options must be repeated here.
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
           "  --output FILE     draws one frame into FILE as PNG and quits, without a\n"
           "                    window to look at (one MODEL); FILE ends in .png\n"
           "  --size WxH        the picture's size in pixels (default 800x600)\n"
           "  --azimuth DEGREES\n"
           "                    the start view turned around the up axis, from the\n"
           "                    three-quarter view (positive: the eye moves right)\n"
           "  --elevation DEGREES\n"
           "                    the start view raised (positive) or lowered; straight\n"
           "                    above and below are the limits\n"
           "  --zoom FACTOR     the start view magnified (2: twice as large)\n"
           "  --color-by NAME   colours the model by a per-vertex scalar: a PLY vertex\n"
           "                    property, or x, y or z in any format\n"
           "  --colormap MAP    viridis (default), magma or grey\n"
           "  --range MIN,MAX   the values at the colour map's ends (default: the data's\n"
           "                    minimum and maximum); values without a number are grey\n"
           "  -h, --help        this text and the controls, then quit\n"
           "  --                what follows is a file, even if it starts with -\n";
}
