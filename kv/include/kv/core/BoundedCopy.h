// Text going into a fixed character array is cut to fit, keeping the
// terminating zero, whatever its source (a file, an inspector, a drop).
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace KV {

inline void CopyBounded(char* destination, std::size_t size, std::string_view text)
{
    if (size == 0)
        return;
    const std::size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

template <std::size_t N>
void CopyBounded(char (&destination)[N], std::string_view text)
{
    CopyBounded(destination, N, text);
}

} // namespace KV
