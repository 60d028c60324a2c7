/*
 * Runs the editor's calendar test classes in a fixed order in one process, all sharing one
 * QCoreApplication, and hands failed back as the exit code.
 */
#include "TestMain.h"

TEST_DECLARE_RUNNER(TestNarrow)
TEST_DECLARE_RUNNER(TestEras)
TEST_DECLARE_RUNNER(TestDateText)
TEST_DECLARE_RUNNER(TestDayCount)
TEST_DECLARE_RUNNER(TestServices)
TEST_DECLARE_RUNNER(TestErrorReport)

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    TEST_CALL_RUNNER(TestNarrow)
    TEST_CALL_RUNNER(TestEras)
    TEST_CALL_RUNNER(TestDateText)
    TEST_CALL_RUNNER(TestDayCount)
    TEST_CALL_RUNNER(TestServices)
    TEST_CALL_RUNNER(TestErrorReport)
    return failed;
}
