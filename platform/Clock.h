#pragma once
// "Today" for both programs: the system date, or a fixed date a test sets.

#include <QDate>

namespace platform {

struct Clock {
    QDate fixed; // invalid: the system date

    QDate today() const { return fixed.isValid() ? fixed : QDate::currentDate(); }
};

} // namespace platform
