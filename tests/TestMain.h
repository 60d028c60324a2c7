#pragma once
// Each test file defines its test class and ends with TEST_RUNNER(Class); the
// shared main of TestMain.cpp runs every class linked into the executable.

#include <QTest>

namespace testmain {
using Runner = int (*)(int argc, char **argv);
bool add(const char *name, Runner run);
} // namespace testmain

#define TEST_RUNNER(Class)                                                                         \
    namespace {                                                                                    \
    int run_##Class(int argc, char **argv)                                                         \
    {                                                                                              \
        Class t;                                                                                   \
        return QTest::qExec(&t, argc, argv);                                                       \
    }                                                                                              \
    const bool registered_##Class = testmain::add(#Class, &run_##Class);                           \
    }
