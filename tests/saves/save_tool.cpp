// SPDX-License-Identifier: GPL-3.0-or-later
// For the end-to-end test with real engines: the arguments Kestrelbay gives
// an engine for a preset's own saves, and the saves it lists.
//
//   save_tool arguments ENGINE-FILE GAME-WAD MAP SAVE-FOLDER [SAVE [CONFIG]]
//       the engine's program, then each argument of Run's command line, one
//       a line (the engine file as shipped; a save to load; an engine
//       configuration file)
//   save_tool list FOLDER PATTERN
//       each save, newest first: file name, description and map, tab apart
//   save_tool pattern ENGINE-FILE
//       the engine's save file pattern, and whether it can load saves

#include "config/modConfig.h"
#include "launch/CommandLine.h"
#include "launch/RunProgram.h"
#include "saves/SaveFiles.h"

#include <cstdio>
#include <string>

namespace {

bool LoadEngine(kb::ProgramState& State, const char* File) {
    if (!kb::LoadEngineFile(State, File) || State.Engines.empty()) {
        std::fprintf(stderr, "save_tool: cannot read the engine file %s\n", File);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "arguments" && argc >= 6 && argc <= 8) {
        kb::ProgramState state;
        if (!LoadEngine(state, argv[2])) {
            return 1;
        }
        state.Engines[0].Path = "/usr/games";
        state.IWads.push_back({"Game", argv[3]});
        kb::Selection choice;
        choice.Engine = 0;
        choice.IWad = 0;
        choice.Skill = 3;
        choice.MapName = argv[4];
        choice.SaveFolder = argv[5];
        choice.LoadSaveFile = argc > 6 ? argv[6] : "";
        choice.EngineConfigFile = argc > 7 ? argv[7] : "";
        std::printf("%s\n", kb::EngineProgram(state.Engines, 0).c_str());
        for (const std::string& argument : kb::SplitArguments(
                 kb::RunCommandLine(state.Engines, state.IWads, state.PWads, choice))) {
            std::printf("%s\n", argument.c_str());
        }
        return 0;
    }
    if (mode == "list" && argc == 4) {
        for (const kb::SaveGame& save : kb::ListSaves(argv[2], argv[3])) {
            std::printf("%s\t%s\t%s\n", save.FileName.c_str(), save.Description.c_str(),
                        save.Map.c_str());
        }
        return 0;
    }
    if (mode == "pattern" && argc == 3) {
        kb::ProgramState state;
        if (!LoadEngine(state, argv[2])) {
            return 1;
        }
        std::printf("%s\t%s\n", state.Engines[0].SaveFilePattern.c_str(),
                    kb::CanLoadSaves(state.Engines[0]) ? "loads" : "no load");
        return 0;
    }
    std::fprintf(stderr, "usage: save_tool arguments|list|pattern ...\n");
    return 2;
}
