// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing a preset against making the same choices by hand in the main
// window (engine, game, map, skill, the four switches, the parameters, the
// additional files), and the saves dialog showing a folder of 1,000 saves.
// Offscreen, with a desktop that answers the file chooser and starts nothing.

#include "SyntheticWad.h"
#include "config/modConfig.h"
#include "config/modDefinitions.h"
#include "desktop/Desktop.h"
#include "ui/Forms.h"
#include "ui/PresetsPart.h"
#include "ui/frmMain.h"
#include "ui/frmSaves.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

namespace fs = std::filesystem;

// Times switching between two presets, making the same choices through the window's controls, and
// refreshing a list of 1,000 saves. The first two benchmarks share one Window, which TheWindow
// builds on first use and whose constructor records both presets by working the controls.
// BenchDesktop answers every dialog at once, so no run waits for a user. Its nextFile must be set
// before the call or click that leads to a question. The QApplication made in main has to exist
// before any benchmark runs.
class BenchDesktop : public kb::Desktop {
public:
    // Serves both as the path the file chooser returns and as the text typed into an input box.
    std::string nextFile;
    void MessageBox(const std::string&, kb::MessageIcon) override {}
    std::string InputBox(const std::string&, const std::string&, const std::string&) override {
        return nextFile;
    }
    std::vector<std::string> AskOpenFiles(const kb::OpenFileRequest&) override {
        return {nextFile};
    }
    kb::SaveFileAnswer AskSaveFile(const kb::SaveFileRequest&) override { return {}; }
    std::string AskFolder(const std::string&) override { return {}; }
    std::optional<ProcessId> StartProcess(const std::string&, const std::vector<std::string>&,
                                          const std::string&) override {
        return std::nullopt;
    }
    void WaitForProcess(ProcessId) override {}
    bool OpenDocument(const std::string&) override { return true; }
    bool AskYesNo(const std::string&) override { return true; }
    bool MoveToTrash(const std::string&) override { return true; }
};

// Two engines, two games of 32 maps each (freedoom's when installed), two
// additional files; a window loaded over them with two presets that differ
// in every choice.
struct Window {
    Window() {
        char name[] = "/tmp/kestrelbay-bench-XXXXXX";
        // mkdtemp overwrites the X's in place, which is why name is a writable array and not a
        // literal.
        folder = mkdtemp(name);
        state.ProgramFolder = folder;
        kb::CreateDefaultSettings(state);
        for (const char* engine : {"Chocolate Doom", "Crispy Doom"}) {
            kb::EngineInfo info;
            info.RealName = engine;
            info.Executable = "engine";
            info.Path = folder;
            state.Engines.push_back(info);
        }
        const std::string installed = "/usr/share/games/doom/";
        for (const char* game : {"freedoom1.wad", "freedoom2.wad"}) {
            std::string path = installed + game;
            if (!fs::exists(path)) {
                path = folder + "/" + game;
                // 352 lumps with a map every 11 make exactly 32 maps and no fillers.
                kb::bench::WriteSyntheticWad(path, 32 * 11, 11);
            }
            state.IWads.push_back({game, path});
        }
        for (const char* file : {"a.wad", "b.wad"}) {
            files.push_back(folder + "/" + file);
            kb::bench::WriteSyntheticWad(files.back(), 11 * 4, 11);
        }
        // The engines, games and files are in place before the window is made and loaded over
        // them.
        main = std::make_unique<kb::frmMain>(state, desktop, forms);
        main->Form_Load();
        for (int i = 0; i < 2; ++i) {
            // Leaves any preset first, so that the second round of choices does not alter the
            // preset stored by the first.
            main->Presets().Choose(-1);
            ByHand(i);
            // Set after ByHand, which leaves the path of an added file here; NewPreset needs the
            // preset's name instead.
            desktop.nextFile = i == 0 ? "First" : "Second";
            main->Presets().NewPreset();
        }
    }
    ~Window() {
        // The window goes before its folder does, so it never outlives the files it was loaded
        // over.
        main.reset();
        fs::remove_all(folder);
    }

    template <typename T>
    T* Control(const char* name) {
        // Looks the control up by object name and gives null when name or type does not match.
        // Callers use the result unchecked, so these names must follow those in frmMain.
        return main->findChild<T*>(QString::fromLatin1(name));
    }
    static void Pick(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        // Qt emits activated only for a user's pick, not for setCurrentIndex, so it is sent by
        // hand.
        emit box->activated(index);
    }
    // Choice set `which` (0 or 1), as a user makes it: picks, ticks, typing,
    // Clear and Add.
    void ByHand(int which) {
        Pick(Control<QComboBox>("cmbEngines"), which);
        Pick(Control<QComboBox>("cmbIWADs"), which);
        Pick(Control<QComboBox>("cmbMaps"), which == 0 ? 6 : 20);
        Pick(Control<QComboBox>("cmbSkill"), which == 0 ? 3 : 1);
        for (const char* box :
             {"chkNoMonsters", "chkFastMonsters", "chkRespawnMonsters", "chkDeathmatch"}) {
            Control<QCheckBox>(box)->setChecked(which == 0);
        }
        Control<QLineEdit>("txtParameters")->setText(which == 0 ? "-nomusic" : "-fast -nosound");
        Control<QPushButton>("cmdClear")->click();
        // click() runs the connected slots before it returns, so the chooser's answer has to be
        // ready beforehand.
        desktop.nextFile = files[static_cast<std::size_t>(which)];
        Control<QPushButton>("cmdAdd")->click();
    }

    std::string folder;
    std::vector<std::string> files;
    kb::ProgramState state;
    BenchDesktop desktop;
    kb::Forms forms;
    // Declared last because it is built over state, desktop and forms: members are destroyed in
    // reverse order, so those three outlast it.
    std::unique_ptr<kb::frmMain> main;
};

// Callers fetch the window ahead of their timed loop, so the cost of building it stays out of the
// figures.
Window& TheWindow() {
    static Window window;
    return window;
}

void BM_ChoosePreset(benchmark::State& state) {
    Window& window = TheWindow();
    kb::PresetsPart& presets = window.main->Presets();
    int which = 0;
    for (auto _ : state) {
        presets.Choose(which);
        // Alternates 0, 1, 0, 1, so that each pass switches to the other preset and does not
        // choose the same one again.
        which = 1 - which;
    }
}

void BM_SameChoicesByHand(benchmark::State& state) {
    Window& window = TheWindow();
    window.main->Presets().Choose(-1); // the plain setup: nothing kept in a preset
    int which = 0;
    for (auto _ : state) {
        window.ByHand(which);
        which = 1 - which;
    }
}

// The library may call this several times while it settles on an iteration count; each call makes
// and removes its own folder of about 100 MB.
void BM_SavesListOf1000(benchmark::State& state) {
    char name[] = "/tmp/kestrelbay-bench-XXXXXX";
    const std::string folder = mkdtemp(name);
    for (int i = 0; i < 1000; ++i) {
        const std::string path = folder + "/doomsav" + std::to_string(i) + ".dsg";
        // The temporary stream is closed at the end of this statement, so the write cannot disturb
        // the times set below.
        std::ofstream(path) << std::string(100'000, 'x');
        // One second apart, so no two saves share a modification time: doomsav0.dsg is the oldest
        // and doomsav999.dsg the newest.
        const timespec times[2] = {{1'700'000'000 + i, 0}, {1'700'000'000 + i, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    BenchDesktop desktop;
    kb::frmSaves saves(desktop, nullptr);
    const kb::frmSaves::ShownMaps maps = [](const std::vector<std::string>& names) {
        return names;
    };
    saves.ShowSaves("Bench", folder, "doomsav*.dsg", true, maps);
    for (auto _ : state) {
        saves.Refresh();
        // repaint() draws at once, where update() would only queue the work and leave it out of
        // the measurement.
        saves.repaint();
    }
    // Checked after the loop, so that a list that missed files is reported as an error and not as
    // a fast result.
    if (saves.Saves().size() != 1000) {
        state.SkipWithError("not every save was listed");
    }
    saves.hide();
    fs::remove_all(folder);
}

BENCHMARK(BM_ChoosePreset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameChoicesByHand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavesListOf1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform when constructed. A value
    // already set is kept, so the benchmarks can also run on a real display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    // Takes the benchmark flags out of the arguments; the runs then happen while app is alive, as
    // the widgets require.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
