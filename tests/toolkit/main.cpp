// The toolkit's tests run on one user-interface thread, as the program does.
#include <gtest/gtest.h>

#include "driver.h"
#include "ui/toolkit/application.h"

int main(int argc, char** argv) {
    driver::AvoidWindowManagerWaits();
    testing::InitGoogleTest(&argc, argv);
    toolkit::Application application;
    return RUN_ALL_TESTS();
}
