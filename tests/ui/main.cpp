// The windows' tests run on one user-interface thread with COM, as the
// program does.
#include <cstdio>

#include <gtest/gtest.h>

#include "driver.h"
#include "ui/toolkit/application.h"

int main(int argc, char** argv) {
    if (driver::AvoidWindowManagerWaits()) {
        std::fflush(stdout);
        return driver::RunAgain();
    }
    testing::InitGoogleTest(&argc, argv);
    toolkit::Application application;
    return RUN_ALL_TESTS();
}
