// Shared main of the unit tests. `--update-expected` rewrites stored expected
// images instead of comparing against them.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace torivela::test {
bool updateExpected = false;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--update-expected") == 0) torivela::test::updateExpected = true;
    }
    return RUN_ALL_TESTS();
}
