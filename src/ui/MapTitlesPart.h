// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The map box's titles, read on a thread of their own, so that no file,
// however large or hostile, holds up the window. The window hands over what
// the box lists (ListGame) and every change of the additional files
// (FilesChanged), and shows what titlesArrived brings. A newer request
// replaces an older one, whose reading is told to stop; an answer to any
// request but the newest is never given. Requests made before the window's
// first paint wait for it: a game's text lumps never compete with the
// start. The part's end never waits for a reading: a thread still reading
// is told to stop and left to end on its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include <QObject>

class QWidget;

namespace kb {

struct MapTitlesRequest {
    std::string Game;
    std::vector<std::string> Names; // the maps the box lists
    std::vector<std::string> Files; // the additional files, in their order
};

// The reading itself, one title per name ("" for none); it runs on the
// part's thread. The stop token is set once the answer is no longer wanted.
using MapTitlesLookup =
    std::function<std::vector<std::string>(const MapTitlesRequest&, std::stop_token)>;

// The titles from the files (TitlesOf), with the shipped table of
// TableFile, read at the first lookup, and a cache of the files read,
// created here, so that unchanged files are not read again.
MapTitlesLookup ReadMapTitles(std::string TableFile);

class MapTitlesPart : public QObject {
    Q_OBJECT

public:
    MapTitlesPart(QWidget& Window, MapTitlesLookup Lookup, QObject* Parent = nullptr);
    ~MapTitlesPart() override;
    MapTitlesPart(const MapTitlesPart&) = delete;
    MapTitlesPart& operator=(const MapTitlesPart&) = delete;

    // The map box now lists Names of Game: their titles are wanted for Files.
    void ListGame(std::string Game, std::vector<std::string> Names, std::vector<std::string> Files);
    // The additional files are now Files: the titles are read again when
    // they differ from the last request's, and a game has been listed.
    void FilesChanged(const std::vector<std::string>& Files);

signals:
    // The titles of the newest request's names, one per name.
    void titlesArrived(const std::vector<std::string>& Titles);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct Shared;
    static void Work(std::shared_ptr<Shared> Shared);
    // Makes last_ the newest request, held until the first paint.
    void Send();
    // Hands it to the thread, which is started the first time.
    void Dispatch();
    // Takes the thread's answer and gives it on when it is the newest request's.
    Q_INVOKABLE void Arrived();

    QWidget& window_;
    std::shared_ptr<Shared> shared_;
    MapTitlesRequest last_; // the newest request
    bool listed_ = false;   // a game has been listed
    bool held_ = false;     // the newest request waits for the first paint
    bool painted_ = false;
    bool started_ = false; // the thread runs
    std::uint64_t serial_ = 0;
};

} // namespace kb
