/*
 * Calls five test runners in turn under one QCoreApplication and returns failed; a further test
 * class needs both its declaring and its calling line.
 */
#include "TestMain.h"

TEST_DECLARE_RUNNER(TestRecordStore)
TEST_DECLARE_RUNNER(TestListLine)
TEST_DECLARE_RUNNER(TestDataFile)
TEST_DECLARE_RUNNER(TestHistory)
TEST_DECLARE_RUNNER(TestAgeListImport)

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    TEST_CALL_RUNNER(TestRecordStore)
    TEST_CALL_RUNNER(TestListLine)
    TEST_CALL_RUNNER(TestDataFile)
    TEST_CALL_RUNNER(TestHistory)
    TEST_CALL_RUNNER(TestAgeListImport)
    return failed;
}
