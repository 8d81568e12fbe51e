#ifndef CORVALE_TESTS_SUPPORT_GLTEST_H
#define CORVALE_TESTS_SUPPORT_GLTEST_H

#include "GlWindow.h"

#include <gtest/gtest.h>

#include <memory>

// Test base that opens a GlWindow before each test and shuts SDL down after
// it. A window that cannot be opened fails the test.
class GlTest : public ::testing::Test {
protected:
    explicit GlTest(int width = 256, int height = 256) : m_width(width), m_height(height) {}

    void SetUp() override;
    void TearDown() override;

    GlWindow& window() { return *m_window; }

private:
    int m_width;
    int m_height;
    std::unique_ptr<GlWindow> m_window;
};

#endif
