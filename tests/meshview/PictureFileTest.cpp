/*
 * Checks that writing a picture either replaces what the path names as a whole or leaves it as it
 * was. Each test works in a temporary folder of its own, calls PictureFile::Write and then judges
 * the outcome by reading the PNG back, by the bytes of the older file and by the sorted names in
 * the folder, where a leftover temporary file would show as an extra name. Refusals come as
 * exceptions: std::runtime_error with the path and the reason, or std::invalid_argument when the
 * pixel data does not fit the size.
 */
#include "PictureFile.h"

#include "PngImage.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The directory iterator gives entries in no set order, so the names are sorted; expected lists
// must be written in sorted order too. Subfolders are named but not entered.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Read in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, which then fails the comparison in the test.
std::string contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(PictureFile, WritesTheWholePictureUnderItsNameAndNothingElse)
{
    TempDir dir;
    const std::string path = dir.path("picture.png");
    // Two rows of three: the first row is the top one.
    const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    // With an older file of that name in place, the write has to replace it and not merely create
    // one.
    dir.write("picture.png", "an older picture");
    PictureFile::Write(path, 3, 2, rgb);
    const PngImage image = PngImage::read(path);
    ASSERT_EQ(image.width(), 3);
    ASSERT_EQ(image.height(), 2);
    EXPECT_EQ(image.pixel(0, 0), (PngImage::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(image.pixel(2, 0), (PngImage::Rgba{0, 0, 255, 255}));
    // Column 2 of row 1 is pixel 1 * 3 + 2 = 5, so its bytes start at 15: 70, 80, 90. The data has
    // no alpha, and the picture reads back as opaque.
    EXPECT_EQ(image.pixel(2, 1), (PngImage::Rgba{70, 80, 90, 255}));
    EXPECT_EQ(namesIn(dir.path("")), std::vector<std::string>{"picture.png"});
}

TEST(PictureFile, AFailureLeavesWhatWasThereAndNoTemporaryFile)
{
    TempDir dir;
    // A folder under the picture's name is something a file cannot take the place of.
    std::filesystem::create_directory(dir.path("folder.png"));
    dir.write("keep.png", "the picture before");
    const std::vector<std::uint8_t> pixel = {1, 2, 3};
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.path("missing/picture.png"),
         "cannot write " + dir.path("missing/picture.png") + ": No such file or directory"},
        {dir.path("folder.png"), "cannot write " + dir.path("folder.png") + ": Is a directory"},
    };
    for (const auto& c : cases) {
        try {
            PictureFile::Write(c.path, 1, 1, pixel);
            // This records a failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.path << " was written";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The list also shows that the missing folder was not created along the way.
        EXPECT_EQ(namesIn(dir.path("")), (std::vector<std::string>{"folder.png", "keep.png"})) << c.path;
    }
    // A picture of 2 by 1 needs six bytes and gets three. The mismatch is an error of the caller,
    // hence the other exception type, and the file already there must survive it.
    EXPECT_THROW(PictureFile::Write(dir.path("keep.png"), 2, 1, pixel), std::invalid_argument);
    EXPECT_EQ(contents(dir.path("keep.png")), "the picture before");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path("folder.png")));
}

const std::vector<std::uint8_t> kPixel = {1, 2, 3};

bool isPicture(const std::string& path)
{
    // The size is compared first, so the pixel is only asked for when the picture is 1 by 1.
    const PngImage image = PngImage::read(path);
    return image.width() == 1 && image.height() == 1 && image.pixel(0, 0) == (PngImage::Rgba{1, 2, 3, 255});
}

mode_t permissions(const std::string& path)
{
    // stat follows symbolic links. The mask drops the file type and keeps the permission bits with
    // set-user-ID, set-group-ID and sticky.
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// A socket file bound at path; the descriptor.
int bindSocket(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure starts zeroed and at most its size less one is copied, so the path stays
    // terminated. The bind below is what creates the socket file; the caller closes the
    // descriptor.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    return fd;
}

TEST(PictureFile, WritingStoppedHalfWayLeavesWhatWasThereAndNoTemporaryFile)
{
    TempDir dir;
    const int width = 4, height = 100;
    const std::vector<std::uint8_t> rgb(3 * width * height, 128);
    const struct {
        const char* name;
        int rowsBeforeStop;
        bool before;  // a file was there
    } cases[] = {{"at the first row", 0, true}, {"half way", height / 2, true}, {"at the last row", height - 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away what the case before left, so that the last case really starts without a
        // file. Removing a name that does not exist is no error.
        std::filesystem::remove(dir.path("picture.png"));
        if (c.before)
            dir.write("picture.png", "the picture before");
        int rows = 0;  // the rows let through
        // Asked before each row. With rowsBeforeStop at 50 it answers false 50 times, counting
        // each, and true the next time, so rows ends at 50.
        const auto stopped = [&] {
            if (rows == c.rowsBeforeStop)
                return true;
            ++rows;
            return false;
        };
        try {
            PictureFile::Write(dir.path("picture.png"), width, height, rgb, stopped);
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "cannot write " + dir.path("picture.png") + ": interrupted");
        }
        EXPECT_EQ(rows, c.rowsBeforeStop);
        EXPECT_EQ(namesIn(dir.path("")),
                  c.before ? std::vector<std::string>{"picture.png"} : std::vector<std::string>{});
        if (c.before) {
            EXPECT_EQ(contents(dir.path("picture.png")), "the picture before");
        }
    }
    int asked = 0;
    // The count never falls below zero, so this callback only counts and never stops the writing.
    PictureFile::Write(dir.path("picture.png"), width, height, rgb, [&] { return ++asked < 0; });
    EXPECT_EQ(asked, height) << "asked before each row";
    EXPECT_EQ(PngImage::read(dir.path("picture.png")).height(), height);
}

TEST(PictureFile, ASymbolicLinkIsFollowedAndStaysALink)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path("pictures"));
    const std::string target = dir.write("pictures/target.png", "an older picture");
    // A relative target is resolved from the folder of the link, not from the working directory.
    // The chain goes through absolute.png, so that case must come after the one that makes it.
    const struct {
        const char* link;
        std::string pointsTo;
        std::string written;
    } cases[] = {
        {"absolute.png", target, target},
        {"relative.png", "pictures/target.png", target},
        {"dangling.png", "pictures/new.png", dir.path("pictures/new.png")},
        {"chain.png", "absolute.png", target},
    };
    for (const auto& c : cases) {
        std::filesystem::create_symlink(c.pointsTo, dir.path(c.link));
        PictureFile::Write(dir.path(c.link), 1, 1, kPixel);
        EXPECT_TRUE(std::filesystem::is_symlink(dir.path(c.link))) << c.link;
        EXPECT_TRUE(isPicture(c.written)) << c.link;
        // Without this reset the next case could pass on the picture written by this one. It also
        // removes new.png, which the dangling link brought into being, so that the folder ends
        // with target.png alone.
        std::filesystem::remove(c.written);
        dir.write("pictures/target.png", "an older picture");
    }
    // The temporary files were made beside the targets and renamed.
    EXPECT_EQ(namesIn(dir.path("pictures")), std::vector<std::string>{"target.png"});
    EXPECT_EQ(namesIn(dir.path("")),
              (std::vector<std::string>{"absolute.png", "chain.png", "dangling.png", "pictures", "relative.png"}));
}

TEST(PictureFile, OnlyARegularFileIsReplaced)
{
    TempDir dir;
    // Opening a pipe for writing normally waits for a reader, and there is none here, so a write
    // that simply opened it would hang.
    ASSERT_EQ(mkfifo(dir.path("pipe.png").c_str(), 0644), 0);
    const int socket = bindSocket(dir.path("socket.png"));
    std::filesystem::create_symlink("pipe.png", dir.path("to-pipe.png"));
    const std::vector<std::string> before = namesIn(dir.path(""));
    for (const char* name : {"pipe.png", "socket.png", "to-pipe.png"}) {
        try {
            PictureFile::Write(dir.path(name), 1, 1, kPixel);
            ADD_FAILURE() << name << " was written";
        } catch (const std::runtime_error& e) {
            // For to-pipe.png the kind of the target decides, but the message names the path that
            // was given.
            EXPECT_EQ(std::string(e.what()), "cannot write " + dir.path(name) + ": not a regular file");
        }
        EXPECT_EQ(namesIn(dir.path("")), before) << name;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path("pipe.png")));
    EXPECT_TRUE(std::filesystem::is_socket(dir.path("socket.png")));
    close(socket);
}

TEST(PictureFile, AReplacedFileKeepsItsPermissionsANewOneGetsTheUsualOnes)
{
    TempDir dir;
    // The umask belongs to the whole process, so the old one is kept and put back at the end.
    // Modes 0755 and 0604 have bits that 027 would clear, so they survive only if the mode is set
    // regardless of the mask.
    const mode_t mask = umask(027);
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0755), mode_t(0604)}) {
        const std::string path = dir.write("kept.png", "an older picture");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        PictureFile::Write(path, 1, 1, kPixel);
        EXPECT_TRUE(isPicture(path));
        EXPECT_EQ(permissions(path), mode) << std::oct << mode;
    }
    PictureFile::Write(dir.path("new.png"), 1, 1, kPixel);
    // The usual 0666 less the mask 027 leaves 0640.
    EXPECT_EQ(permissions(dir.path("new.png")), mode_t(0640));
    umask(mask);
}

TEST(PictureFile, AnyNameThatTheFolderTakesIsWritten)
{
    TempDir dir;
    const long longest = pathconf(dir.path("").c_str(), _PC_NAME_MAX);
    // pathconf gives -1 on failure or when there is no limit; this stops such a value before it is
    // cast to an unsigned size.
    ASSERT_GE(longest, 14);
    for (const std::size_t length : {std::size_t(1), std::size_t(longest - 1), std::size_t(longest)}) {
        // Builds a name of exactly the wanted length, ending in .png where there is room. Length 1
        // gives ".png" cut to "g"; length 255 gives 251 times n and ".png". At the full length a
        // temporary name made by adding to this one would no longer fit the folder.
        const std::string name = std::string(length - std::min<std::size_t>(length, 4), 'n') + ".png";
        const std::string path = dir.path(name.substr(name.size() - length));
        PictureFile::Write(path, 1, 1, kPixel);
        EXPECT_TRUE(isPicture(path)) << length;
        EXPECT_EQ(namesIn(dir.path("")).size(), 1u) << length;
        std::filesystem::remove(path);
    }
}

}  // namespace
