// An editor operation that can be undone. The history (CommandHistory) runs it
// for the first time, reverses it and runs it again.
#pragma once

namespace KV {

class Command {
public:
    virtual void Execute() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual ~Command() = default;
};

} // namespace KV
