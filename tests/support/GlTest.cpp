/*
 * Ties one window to the run of one test: SetUp opens it, and TearDown closes it after saving the
 * picture of a failed test.
 */
#include "GlTest.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace {

// A failing GL test leaves its back buffer in gl-failures/ for a person to look at.
void keepBackBuffer(const GlWindow& window)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir = "gl-failures";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / (std::string(info->test_suite_name()) + "." + info->name() + ".png");
    try {
        window.savePng(file.string());
        std::cout << "Back buffer saved to " << std::filesystem::absolute(file).string() << std::endl;
    } catch (const std::runtime_error& e) {
        std::cout << e.what() << std::endl;
    }
}

}  // namespace

void GlTest::SetUp()
{
    try {
        m_window = std::make_unique<GlWindow>(m_width, m_height);
    } catch (const std::runtime_error& e) {
        FAIL() << e.what() << " (is an X display such as Xvfb set in DISPLAY?)";
    }
}

void GlTest::TearDown()
{
    // m_window is null when SetUp failed, because GoogleTest still calls TearDown then. The
    // picture has to be taken before the reset destroys the window.
    if (m_window && HasFailure())
        keepBackBuffer(*m_window);
    m_window.reset();
}
