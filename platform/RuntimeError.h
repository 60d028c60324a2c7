#pragma once
// The run-time errors both programs report: a number and its description,
// the numbers being the ones the programs' messages speak of (6 overflow,
// 9 subscript out of range, 13 type mismatch, 52, 53, 61, 70, 75, 76 ...).

#include <QString>

#include <cstdint>
#include <iterator>
#include <stdexcept>

namespace platform {

class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(int number);
    RuntimeError(int number, const QString &description);

    int number() const { return number_; }
    const QString &description() const { return description_; }

    // The standard description of an error number ("" for an unknown one).
    static QString describe(int number);

private:
    int number_;
    QString description_;
};

namespace err {
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int Subscript = 9;
constexpr int TypeMismatch = 13;
constexpr int Internal = 51;
constexpr int BadFileName = 52;
constexpr int FileNotFound = 53;
constexpr int DeviceIO = 57;
constexpr int BadRecordLength = 59;
constexpr int DiskFull = 61;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int ComponentMissing = 339;
constexpr int DialogCancelled = 32755;
} // namespace err

// The number of the exception being handled, for use inside a catch block:
// a run-time error's own number, 7 for memory that ran out, 51 for any
// other failure. Allocates nothing, so it also serves when memory is short.
int CurrentErrorNumber() noexcept;

// Element i of an array (a control array, a table); an index outside it is
// the subscript error.
template <typename Array>
auto &ElementAt(Array &a, int64_t i)
{
    if (i < 0 || i >= static_cast<int64_t>(std::size(a)))
        throw RuntimeError(err::Subscript);
    return *(std::begin(a) + i);
}

} // namespace platform
