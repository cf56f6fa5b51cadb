#include <gtest/gtest.h>

// Keeps the test runner honest until the first real suites land.
TEST(Build, LinksAgainstEveryLayer)
{
    SUCCEED();
}
