/*
 * Writes doubles through the base writer but replaces non-finite values with the fallback at the
 * same position, or 0.0 when there is none. Each replacement is reported via the callback or to
 * stdout.
 */
#include "kv/ecs/Json.h"

#include <cmath>
#include <iostream>

namespace KV {

bool PrettyWriter::Double(double value)
{
    // Every double advances the counter, so position n always lines up with fallback n.
    const std::size_t index = written++;
    if (!std::isfinite(value)) {
        const bool hasFallback = fallbacks != nullptr && index < fallbacks->size() && std::isfinite((*fallbacks)[index]);
        value = hasFallback ? (*fallbacks)[index] : 0.0;
        if (report)
            report(lastKey);
        else
            std::cout << "JSON writer: \"" << lastKey << "\" is not a finite number; " << value << " is written\n";
    }
    if (recorded != nullptr)
        recorded->push_back(value);
    return Base::Double(value);
}

void PrettyWriter::SetFallbacks(const std::vector<double>* numbers, NonFiniteReport reportTo)
{
    fallbacks = numbers;
    report = std::move(reportTo);
    // Resets the position so the new fallbacks line up from the first number.
    written = 0;
}

} // namespace KV
