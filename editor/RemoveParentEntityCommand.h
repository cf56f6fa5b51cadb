// Placeholder for taking an entity's parent away as an undoable operation: it
// keeps its two ids and does nothing yet.
#pragma once

#include "editor/Command.h"

#include <cstdint>

namespace KV {

class RemoveParentEntityCommand : public Command {
public:
    RemoveParentEntityCommand(std::uint64_t a, std::uint64_t b) : first(a), third(b) {}

    void Execute() override {}
    void Undo() override {}
    void Redo() override {}

private:
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::uint64_t third = 0;
};

} // namespace KV
