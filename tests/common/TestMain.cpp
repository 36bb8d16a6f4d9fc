// Runs a headless test program's tests with folders of its own.
#include "common/PrivateFolders.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    PrivateFolders folders;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
