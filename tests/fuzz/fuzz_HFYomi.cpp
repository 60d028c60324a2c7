// The editor opening a data file: each input is the file after its header.

#include "DataText.h"
#include "EditorFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::openAfterHeader(platform::kDataFileHeader, data, size);
    return 0;
}
