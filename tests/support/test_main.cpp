// Test entry: a core application (no display) and GoogleTest, with the C library in a decimal-comma
// locale, so that any number written or read through the C library shows up in a test.
#include <gtest/gtest.h>
#include <QCoreApplication>

#include "support/comma_locale.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!bremlo::test::useCommaLocale()) return 1;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
