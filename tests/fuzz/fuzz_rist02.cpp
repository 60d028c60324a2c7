// The editor importing an older age list: each input is the list after its
// first line.

#include "EditorFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::openAfterHeader(editor::AgeListHeader, data, size);
    return 0;
}
