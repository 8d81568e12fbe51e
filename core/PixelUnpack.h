#ifndef CORVALE_CORE_PIXELUNPACK_H
#define CORVALE_CORE_PIXELUNPACK_H

// GL's unpack state for one upload of pixel rows that lie `pitch` bytes
// apart in memory, whatever the unpack state was before: the object sets it
// for its lifetime and puts the previous state back when it goes.
class PixelUnpack {
public:
    // The unpack alignment and row length (0: the upload's width) under
    // which GL reads rows of `width` pixels of `bytesPerPixel` bytes,
    // `pitch` bytes apart. `fits` is false when no such pair exists.
    struct Layout {
        bool fits;
        int alignment;
        int rowLength;
    };
    static Layout For(int width, int bytesPerPixel, int pitch);

    // The layout must fit; the rows are read from their first pixel on.
    explicit PixelUnpack(const Layout& layout);
    ~PixelUnpack();
    PixelUnpack(const PixelUnpack&) = delete;
    PixelUnpack& operator=(const PixelUnpack&) = delete;

private:
    int m_alignment;
    int m_rowLength;
    int m_skipRows;
    int m_skipPixels;
};

#endif
