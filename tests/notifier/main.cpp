/*
 * Runs three test classes in one process under one QCoreApplication and exits with failed.
 */
#include "TestMain.h"

TEST_DECLARE_RUNNER(TestM1Kihon)
TEST_DECLARE_RUNNER(TestHolidays)
TEST_DECLARE_RUNNER(TestRunCycle)

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    TEST_CALL_RUNNER(TestM1Kihon)
    TEST_CALL_RUNNER(TestHolidays)
    TEST_CALL_RUNNER(TestRunCycle)
    return failed;
}
