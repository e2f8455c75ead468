// One track cache line through the sample parser and the datum shifts, as
// the cache reader hands it over: at most 255 characters, NUL-terminated.

#include <cstdint>
#include <cstring>

#include "fuzzsilence.h"
#include "track/vogpsmodel.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char line[256] = {};
    memcpy(line, data, size < 255 ? size : 255);
    VoGPSModel sample(line);
    return sample.m_timeText[19] == '\0' ? 0 : 1;
}
