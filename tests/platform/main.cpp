/*
 * Runs three test classes in turn under one QCoreApplication and returns `failed` as the exit
 * code.
 */
#include "TestMain.h"

TEST_DECLARE_RUNNER(TestNumText)
TEST_DECLARE_RUNNER(TestAnsiText)
TEST_DECLARE_RUNNER(TestSettingsStore)

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    TEST_CALL_RUNNER(TestNumText)
    TEST_CALL_RUNNER(TestAnsiText)
    TEST_CALL_RUNNER(TestSettingsStore)
    return failed;
}
