// The editor's date texts: each input, read as UTF-8, is a text typed into
// a date field, split into year, month and day for both directions of the
// two-digit year.

#include "EditorFuzz.h"
#include "Module1.h"
#include "NumText.h"

namespace {

// A part comes out as "?" or as a text whose first six characters read as
// a number within the range.
void checkPart(const QString &part, int32_t low, int32_t high)
{
    if (part == QStringLiteral("?"))
        return;
    const int32_t v = platform::NumText::Int32(QStringView(part).left(6));
    if (v < low || v > high)
        fuzz::fail("a date part outside its range");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Editor &e = fuzz::editor();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const int16_t direction : {int16_t(0), int16_t(1)}) {
        QString year, month, day;
        uint8_t corrected = 0;
        const int reportsBefore = e.reports;
        Module1::bnsk2(e.sv, text, year, month, day, direction, corrected);
        // A reported failure leaves the parts as they were when it happened.
        if (e.reports != reportsBefore)
            continue;
        checkPart(year, 1, 20000);
        checkPart(month, 1, 12);
        checkPart(day, 1, 31);
    }
    e.sv.focusRequest.reset();
    return 0;
}
