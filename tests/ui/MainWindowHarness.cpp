// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowHarness.h"

#include "config/modConfig.h"

#include <filesystem>
#include <initializer_list>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

namespace kb::test {

namespace fs = std::filesystem;

MainWindowHarness::MainWindowHarness() {
    // A first start's settings.
    state.ProgramFolder = dir.str();
    CreateDefaultSettings(state);
}

// Each call replaces the window, so a test can change the stored settings and load again. Pointers
// got from Control() before that belong to the old window and must be fetched anew.
void MainWindowHarness::Load() {
    window = std::make_unique<frmMain>(state, desktop, forms);
    window->Form_Load();
}

// Needs Load() first. A failed ASSERT here leaves only this function; the test's body goes on.
void MainWindowHarness::Show() {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

SettingValue MainWindowHarness::Stored(const char* key) const {
    return state.Config.ReadSetting(key, EmptyValue{}).value();
}

std::string MainWindowHarness::PathOf(const std::string& relative) const {
    const fs::path path = dir.path() / relative;
    // Only the folders are made, not the file, so a test can also use the path for a file that is
    // missing.
    fs::create_directories(path.parent_path());
    return path.string();
}

std::string MainWindowHarness::WriteText(const std::string& relative, std::string_view text) {
    const std::string path = PathOf(relative);
    WriteFile(path, text);
    return path;
}

std::string MainWindowHarness::WriteWad(const std::string& relative,
                                        const std::vector<std::string>& maps, const char* type) {
    WadBuilder wad(type);
    for (const std::string& map : maps) {
        wad.Map(map);
    }
    return wad.Write(PathOf(relative));
}

std::vector<std::string> MainWindowHarness::Maps(int count) {
    std::vector<std::string> maps;
    for (int i = 1; i <= count; ++i) {
        // Padded to two digits: 9 gives MAP09, 10 gives MAP10. A count of 0 gives an empty list.
        maps.push_back((i < 10 ? "MAP0" : "MAP") + std::to_string(i));
    }
    return maps;
}

EngineInfo& MainWindowHarness::AddEngine(const std::string& name, const std::string& executable) {
    EngineInfo engine;
    engine.RealName = name;
    engine.Executable = executable;
    // The name is part of the folder, so engines with the same executable name stay apart as long
    // as their own names differ.
    engine.Path = (dir.path() / ("engines of " + name)).string();
    fs::create_directories(engine.Path);
    const std::string program = engine.Path + "/" + executable;
    WriteExecutable(program, "#!/bin/sh\n");
    state.Engines.push_back(engine);
    // The stored entry, not the local copy, so a test can go on to set fields such as Parameters.
    return state.Engines.back();
}

NameValue& MainWindowHarness::AddGame(const std::string& title, const std::string& path) {
    state.IWads.push_back({title, path});
    return state.IWads.back();
}

void MainWindowHarness::Pick(const char* box, int index) {
    auto* combo = Control<QComboBox>(box);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    // The entry's place is in viewport coordinates, hence the click on the viewport. Nothing
    // scrolls here: the entry must be in view once the list opens.
    const QRect entry = list->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
}

std::vector<std::string> MainWindowHarness::Entries(const char* box) {
    auto* combo = Control<QComboBox>(box);
    std::vector<std::string> entries;
    for (int i = 0; i < combo->count(); ++i) {
        // For an editable box itemText reads the edit role, so map names come without the titles
        // the open list shows.
        entries.push_back(combo->itemText(i).toStdString());
    }
    return entries;
}

} // namespace kb::test
