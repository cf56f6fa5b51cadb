/*
 * Keeps undo and redo as two deques of owned commands, with the top of each at the front. Execute
 * and Redo push onto the undo side, Undo moves its top onto the redo side, and a new Execute
 * empties redo.
 */
#include "editor/CommandHistory.h"

#include <utility>

namespace KV {

namespace {
// Created before main, as the editor expects of its history.
CommandHistory& globalHistory = CommandHistory::Instance();
} // namespace

CommandHistory& CommandHistory::Instance()
{
    static CommandHistory history;
    return history;
}

void CommandHistory::Execute(Command* command)
{
    if (!command)
        return;
    // Owned before it runs, so the command is destroyed if its Execute throws.
    std::unique_ptr<Command> owned(command);
    owned->Execute();
    undoStack.push_front(std::move(owned));
    redoStack.clear();
}

void CommandHistory::Undo()
{
    if (undoStack.empty())
        return;
    std::unique_ptr<Command> command = std::move(undoStack.front());
    undoStack.pop_front();
    command->Undo();
    redoStack.push_front(std::move(command));
}

void CommandHistory::Redo()
{
    if (redoStack.empty())
        return;
    std::unique_ptr<Command> command = std::move(redoStack.front());
    redoStack.pop_front();
    command->Redo();
    undoStack.push_front(std::move(command));
}

void CommandHistory::Clear()
{
    undoStack.clear();
    redoStack.clear();
}

} // namespace KV
