// Placeholder for giving an entity a parent as an undoable operation: it keeps
// its three ids and does nothing yet (the entity inspector changes Parent links
// directly).
#pragma once

#include "editor/Command.h"

#include <cstdint>

namespace KV {

class ParentEntityCommand : public Command {
public:
    ParentEntityCommand(std::uint64_t a, std::uint64_t b, std::uint64_t c) : first(b), second(a), fourth(c) {}

    void Execute() override {}
    void Undo() override {}
    void Redo() override {}

private:
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::uint64_t third = 0;
    std::uint64_t fourth = 0;
};

} // namespace KV
