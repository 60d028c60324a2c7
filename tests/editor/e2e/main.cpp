/*
 * Runs TestTerminal under a QCoreApplication and returns failed as exit code.
 */
#include "TestMain.h"

TEST_DECLARE_RUNNER(TestTerminal)

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    TEST_CALL_RUNNER(TestTerminal)
    return failed;
}
