// Widget test entry: a real QApplication on the offscreen platform and GoogleTest, with the C
// library in a decimal-comma locale, so that any number written or read through it shows up in a test.
#include <gtest/gtest.h>
#include <QApplication>

#include "support/comma_locale.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!bremlo::test::useCommaLocale()) return 1;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
