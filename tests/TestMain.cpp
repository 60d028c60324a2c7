#include "TestMain.h"

#include <map>
#include <string>

#ifdef TEST_GUI_APP
#include <QApplication>
#else
#include <QCoreApplication>
#endif

namespace testmain {

namespace {
std::map<std::string, Runner> &runners()
{
    static std::map<std::string, Runner> all;
    return all;
}
} // namespace

bool add(const char *name, Runner run)
{
    runners()[name] = run;
    return true;
}

} // namespace testmain

// Runs the test classes in the order of their names; the exit code counts
// the failed test functions of all of them.
int main(int argc, char **argv)
{
#ifdef TEST_GUI_APP
    QApplication app(argc, argv);
    // A window that a test closes ends nothing; each test makes its own.
    app.setQuitOnLastWindowClosed(false);
#else
    QCoreApplication app(argc, argv);
#endif
    int failed = 0;
    for (const auto &[name, run] : testmain::runners())
        failed += run(argc, argv);
    return failed;
}
