#ifndef CORVALE_TESTS_MESHVIEW_PLYSAMPLE_H
#define CORVALE_TESTS_MESHVIEW_PLYSAMPLE_H

#include <string>
#include <vector>

// A small PLY file described once and written in any of the three formats,
// so that tests can give the reader the same content as text and as bytes
// of either order.
struct PlySampleProperty {
    std::string type;  // "float", "uchar", "int16", ...
    std::string name;
    std::string countType;  // empty for a scalar; the count's type of a list
};

struct PlySampleElement {
    std::string name;
    std::vector<PlySampleProperty> properties;
    // One row per record: the values in property order, a list as its count
    // followed by its items.
    std::vector<std::vector<double>> records;
};

class PlySample {
public:
    explicit PlySample(std::vector<PlySampleElement> elements) : m_elements(std::move(elements)) {}

    // format: "ascii", "binary_little_endian" or "binary_big_endian";
    // lineEnd ends the header's lines and the ASCII records.
    std::string Text(const std::string& format, const std::string& lineEnd = "\n") const;

private:
    std::vector<PlySampleElement> m_elements;
};

#endif
