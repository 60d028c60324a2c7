#include "TestMain.h"

#include <QApplication>

TEST_DECLARE_RUNNER(TestTanjyoubi)

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Windows closed by a test end nothing; each test makes its own.
    app.setQuitOnLastWindowClosed(false);
    int failed = 0;
    TEST_CALL_RUNNER(TestTanjyoubi)
    return failed;
}
