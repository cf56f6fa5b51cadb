// Included before every translation unit that can see RapidJSON: its assertions
// become exceptions that the file readers catch and report, never an abort.
#pragma once
#include <stdexcept>
#define RAPIDJSON_HAS_STDSTRING 1
#define RAPIDJSON_ASSERT(x)                                                              \
    do {                                                                                 \
        if (!(x))                                                                        \
            throw ::std::runtime_error("JSON assertion failed: " #x);                    \
    } while (0)
