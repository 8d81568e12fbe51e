#ifndef CORVALE_MESHVIEW_VIEWER_PICTUREFILE_H
#define CORVALE_MESHVIEW_VIEWER_PICTUREFILE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Writes a picture as a PNG file so that the path only ever holds a whole
// picture: the file is written under a temporary name in the same folder
// and renamed over the path when it is complete. A file that was there
// before stays as it was when the writing fails, and keeps its permissions
// when it is replaced. A symbolic link is followed: its target is written
// (the temporary file then lives beside the target). Only a regular file
// is replaced; anything else at the path (a pipe, a device) is an error.
class PictureFile {
public:
    // rgb: width x height pixels, rows from the top. Throws
    // std::runtime_error naming the path and the reason when it cannot be
    // written; no temporary file is left behind then. stopped, when given,
    // is asked before each row: once it says yes, the writing ends that way,
    // the reason "interrupted".
    static void Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
                      const std::function<bool()>& stopped = nullptr);
};

#endif
