// The process-wide undo history: executed and redone commands on the undo
// stack, undone ones on the redo stack, most recent on top. A new execution
// drops the redo stack for good. The history owns every command on it.
#pragma once

#include "editor/Command.h"

#include <deque>
#include <memory>

namespace KV {

class CommandHistory {
public:
    static CommandHistory& Instance();

    // Runs the command, then keeps it for Undo; ownership passes here. A null
    // command is ignored.
    void Execute(Command* command);
    void Undo();
    void Redo();
    bool CanUndo() const { return !undoStack.empty(); }
    bool CanRedo() const { return !redoStack.empty(); }

    // Forgets (and destroys) every command on both stacks.
    void Clear();

private:
    std::deque<std::unique_ptr<Command>> undoStack; // top at the front
    std::deque<std::unique_ptr<Command>> redoStack;
};

} // namespace KV
