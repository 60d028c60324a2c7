#pragma once
// One test executable per area: each test file defines its class and a
// runner with TEST_RUNNER(Class); the area's main.cpp calls the runners with
// TEST_AREA_MAIN(ClassA, ClassB, ...).

#include <QCoreApplication>
#include <QTest>

#define TEST_RUNNER(Class)                                                                         \
    int run_##Class(int argc, char **argv)                                                         \
    {                                                                                              \
        Class t;                                                                                   \
        return QTest::qExec(&t, argc, argv);                                                       \
    }

#define TEST_DECLARE_RUNNER(Class) int run_##Class(int argc, char **argv);

#define TEST_CALL_RUNNER(Class) failed += run_##Class(argc, argv);
