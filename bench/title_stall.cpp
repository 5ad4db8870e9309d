// SPDX-License-Identifier: GPL-3.0-or-later
// The longest stall of the window's thread while the map box's titles are
// read for 100 additional files: 96 small WADs with a MAPINFO each, three
// hostile pk3s (entries failing their checksum after 4 MiB, 65,535 entries
// at one header, 64 lumps including a 4 MiB one 32 times each) and a 16 MiB
// WAD. The window's own path: the map box filled by FillMapList, the titles
// asked of MapTitlesPart with the real reading, shown by ComboMapBox. An
// idle timer on the window's thread notes the longest time between two of
// its turns, from the request until the titles are shown.
//
//     build-dev/bench/title_stall [game.wad] [runs]
//
// Each run uses a part of its own, so nothing is cached between runs (the
// files are in the page cache after the first).

#include "HostileZip.h"
#include "TempDir.h"
#include "WadBuilder.h"
#include "ui/ComboMapBox.h"
#include "ui/MapTitlesPart.h"
#include "wad/MapList.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

std::vector<std::string> MakeFiles(const kb::test::TempDir& dir) {
    std::vector<std::string> files;
    for (int i = 0; i < 96; ++i) {
        const std::string map =
            "MAP" + std::string(i % 32 < 9 ? "0" : "") + std::to_string(i % 32 + 1);
        files.push_back(
            kb::test::WadBuilder()
                .Map(map)
                .Lump("MAPINFO", "map " + map + " \"Small " + std::to_string(i) + "\"\n")
                .Write(dir.file("small" + std::to_string(i) + ".wad")));
    }
    constexpr std::size_t kBig = (4 << 20) - 1;
    const std::pair<const char*, std::string> hostile[] = {
        {"crc.pk3", kb::test::CrcFailingPk3(16, kBig)},
        {"one-header.pk3", kb::test::OneHeaderPk3(65535, kBig, kb::test::HostileZip::kBadCrc)},
        {"includes.pk3", kb::test::IncludingPk3(kBig)},
    };
    for (const auto& [name, bytes] : hostile) {
        kb::test::WriteFile(dir.file(name), bytes);
        files.push_back(dir.file(name));
    }
    // 16 MiB: a DEHACKED of 4 MiB and data lumps.
    std::string dehacked = "[STRINGS]\nHUSTR_2 = MAP02: Big\n";
    dehacked.resize(4 << 20, '\n');
    kb::test::WadBuilder big;
    big.Lump("DEHACKED", dehacked);
    for (int i = 0; i < 12; ++i) {
        big.Lump("DATA" + std::to_string(i), std::string(1 << 20, 'x'));
    }
    files.push_back(big.Write(dir.file("big.wad")));
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const kb::test::TempDir dir;
    std::string game = argc > 1 ? argv[1] : "/usr/share/games/doom/freedoom2.wad";
    if (!std::filesystem::exists(game)) {
        game = kb::test::WadBuilder("IWAD").Map("MAP01").Map("MAP02").Write(dir.file("game.wad"));
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const std::vector<std::string> files = MakeFiles(dir);

    QWidget window;
    auto* box = new QComboBox(&window);
    window.show();
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    kb::ComboMapBox maps(*box);
    kb::FillMapList(game, maps);
    std::vector<std::string> names;
    for (int i = 0; i < box->count(); ++i) {
        names.push_back(kb::ComboMapBox::ItemName(*box, i));
    }

    qint64 worstStall = 0;
    std::vector<qint64> answers;
    for (int run = 0; run < runs; ++run) {
        kb::MapTitlesPart part(window, kb::ReadMapTitles(KB_SOURCE_DIR "/data/maptitles.cfg"));
        bool arrived = false;
        QObject::connect(&part, &kb::MapTitlesPart::titlesArrived,
                         [&](const std::vector<std::string>& titles) {
                             maps.SetTitles(titles);
                             arrived = true;
                         });
        window.update(); // the part waits for a paint
        QCoreApplication::processEvents();

        QElapsedTimer total;
        QElapsedTimer sinceTurn;
        qint64 stall = 0;
        QTimer idle;
        QObject::connect(&idle, &QTimer::timeout, [&] {
            stall = std::max(stall, sinceTurn.nsecsElapsed());
            sinceTurn.restart();
        });
        idle.start(0);
        total.start();
        sinceTurn.start();
        part.ListGame(game, names, files);
        while (!arrived) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        stall = std::max(stall, sinceTurn.nsecsElapsed());
        answers.push_back(total.nsecsElapsed());
        worstStall = std::max(worstStall, stall);
        std::printf("run %d: titles after %.1f ms, longest stall %.3f ms\n", run + 1,
                    static_cast<double>(answers.back()) / 1e6, static_cast<double>(stall) / 1e6);
    }
    std::sort(answers.begin(), answers.end());
    std::printf("%zu files, %d runs: longest stall %.3f ms; titles after %.1f ms (median)\n",
                files.size(), runs, static_cast<double>(worstStall) / 1e6,
                static_cast<double>(answers[answers.size() / 2]) / 1e6);
    return 0;
}
