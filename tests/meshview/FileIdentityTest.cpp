/*
 * Checks that FileIdentity::Of gives one string for one file however its path is spelled, and
 * different strings for different files. The constructor lays out the files and links anew for
 * each test, and at() joins names to the folder as plain text, so that dots and "sub/.." reach Of
 * unresolved.
 */
#include "FileIdentity.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class FileIdentityTest : public ::testing::Test {
protected:
    FileIdentityTest()
    {
        m_folder = std::filesystem::path(m_files.write("a.png", "a")).parent_path().string();
        m_files.write("b.png", "a");
        std::filesystem::create_directory(m_folder + "/sub");
        std::filesystem::create_hard_link(m_folder + "/a.png", m_folder + "/hard.png");
        // The relative target is resolved from the link's own folder, not from the working
        // directory.
        std::filesystem::create_symlink("a.png", m_folder + "/soft.png");
    }

    std::string at(const std::string& relative) const { return m_folder + "/" + relative; }

    TempDir m_files;
    std::string m_folder;
};

TEST_F(FileIdentityTest, PathsToOneFileAreOneIdentity)
{
    const std::string identity = FileIdentity::Of(at("a.png"));
    for (const char* spelling : {"./a.png", "././a.png", "sub/../a.png", "sub/./../a.png", "hard.png", "soft.png"})
        EXPECT_EQ(FileIdentity::Of(at(spelling)), identity) << spelling;
}

TEST_F(FileIdentityTest, DistinctFilesOfEqualContentStayApart)
{
    EXPECT_NE(FileIdentity::Of(at("b.png")), FileIdentity::Of(at("a.png")));
}

// Without a file to look at, the canonical path decides.
TEST_F(FileIdentityTest, MissingFilesAreToldApartByTheirCanonicalPath)
{
    // Here sub exists, so only the last part of either path is missing.
    EXPECT_EQ(FileIdentity::Of(at("sub/../gone.png")), FileIdentity::Of(at("./gone.png")));
    EXPECT_NE(FileIdentity::Of(at("gone.png")), FileIdentity::Of(at("lost.png")));
    EXPECT_NE(FileIdentity::Of(at("gone.png")), FileIdentity::Of(at("a.png")));
}

}  // namespace
