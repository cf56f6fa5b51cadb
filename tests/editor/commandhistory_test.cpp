// The undo history's rules, as a table of scripts over recording commands.
#include "editor/CommandHistory.h"
#include "editor/ParentEntityCommand.h"
#include "editor/RemoveParentEntityCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A command that logs each call by name, including its destruction, so a script shows when the
// history deletes a command it owns.
class Recording : public KV::Command {
public:
    Recording(std::string name_, Log& log_) : name(std::move(name_)), log(log_) {}
    ~Recording() override { log.push_back("~" + name); }
    void Execute() override { log.push_back("do " + name); }
    void Undo() override { log.push_back("undo " + name); }
    void Redo() override { log.push_back("redo " + name); }

private:
    std::string name;
    Log& log;
};

struct Script {
    const char* what;
    std::vector<std::string> steps; // "A" executes a new command A, "u" undoes, "r" redoes
    Log log;                        // what the commands saw, in order
    bool canUndo;
    bool canRedo;
};

TEST(CommandHistory, FollowsTheUndoAndRedoRules)
{
    // In the drop case, the undone A is destroyed only after C has run. A redo with nothing to
    // redo leaves the log unchanged.
    const Script table[] = {
        {"undo with nothing executed", {"u", "r"}, {}, false, false},
        {"undo takes the latest", {"A", "B", "u"}, {"do A", "do B", "undo B"}, true, true},
        {"redo takes the latest undone", {"A", "B", "u", "r"}, {"do A", "do B", "undo B", "redo B"}, true, false},
        {"most recently undone is redone first",
         {"A", "B", "u", "u", "r"},
         {"do A", "do B", "undo B", "undo A", "redo A"},
         true,
         true},
        {"a new execution drops the redo history", {"A", "u", "C"}, {"do A", "undo A", "do C", "~A"}, true, false},
        {"redo after the drop does nothing", {"A", "u", "C", "r", "u"}, {"do A", "undo A", "do C", "~A", "undo C"},
         false, true},
    };
    for (const Script& script : table)
    {
        SCOPED_TRACE(script.what);
        // The history is a single instance shared by the whole program, so it is emptied before
        // each script and again after it.
        KV::CommandHistory& history = KV::CommandHistory::Instance();
        history.Clear();
        Log log;
        for (const std::string& step : script.steps)
        {
            if (step == "u")
                history.Undo();
            else if (step == "r")
                history.Redo();
            else
                history.Execute(new Recording(step, log));
        }
        // Commands destroyed by the final Clear log after this check, so those lines are not in
        // the compared log.
        EXPECT_EQ(log, script.log);
        EXPECT_EQ(history.CanUndo(), script.canUndo);
        EXPECT_EQ(history.CanRedo(), script.canRedo);
        // Clearing here, while log is still in scope, lets the owned commands write their
        // destruction lines into a live log.
        history.Clear();
    }
}

TEST(CommandHistory, TheParentCommandsDoNothingButKeepTheirPlaceInHistory)
{
    KV::CommandHistory& history = KV::CommandHistory::Instance();
    history.Clear();
    // The numeric arguments are only passed through. What is checked is that each command still
    // counts as one step of undo and redo.
    history.Execute(new KV::ParentEntityCommand(1, 2, 3));
    history.Execute(new KV::RemoveParentEntityCommand(1, 2));
    // One undo leaves a step on each side, and a second undo empties the undo side.
    history.Undo();
    EXPECT_TRUE(history.CanUndo());
    EXPECT_TRUE(history.CanRedo());
    history.Undo();
    EXPECT_FALSE(history.CanUndo());
    history.Clear();
}

} // namespace
