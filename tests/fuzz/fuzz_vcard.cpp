// The editor reading a vCard file of contacts: each input is a whole file.

#include "VCardImport.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const editor::VCardImport r = editor::ReadVCards(QByteArrayView(data, static_cast<qsizetype>(size)));
    // Every contact read is a person made, one refused, or one without dates.
    if (r.persons.size() + static_cast<size_t>(r.refused.size()) > static_cast<size_t>(r.contacts))
        __builtin_trap();
    return 0;
}
