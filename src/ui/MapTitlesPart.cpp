// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MapTitlesPart.h"

#include "maptitles/TitleCache.h"
#include "maptitles/TitleLookup.h"
#include "maptitles/TitleTable.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

namespace kb {

// What the window's thread and the reading thread share; the reading thread
// holds it too, so that it outlives the part when the thread is left behind.
struct MapTitlesPart::Shared {
    explicit Shared(MapTitlesLookup Lookup) : lookup(std::move(Lookup)) {}

    const MapTitlesLookup lookup; // used by the reading thread only
    std::mutex mutex;
    std::condition_variable wake;
    // Under the mutex:
    std::optional<std::pair<std::uint64_t, MapTitlesRequest>> next;
    std::stop_source reading;          // of the request being read
    MapTitlesPart* receiver = nullptr; // the part, while it lives
    // The newest answer, until the part takes it.
    std::optional<std::pair<std::uint64_t, std::vector<std::string>>> answer;
    bool quit = false;
};

MapTitlesLookup ReadMapTitles(std::string TableFile) {
    struct Reading {
        std::string tableFile;
        std::optional<TitleTable> table;
        TitleCache cache; // there before the first lookup
    };
    auto reading = std::make_shared<Reading>();
    reading->tableFile = std::move(TableFile);
    return [reading](const MapTitlesRequest& request, std::stop_token stop) {
        if (!reading->table) {
            reading->table = TitleTable::Load(reading->tableFile);
        }
        return TitlesOf(request.Names, request.Game, request.Files, *reading->table,
                        &reading->cache, std::move(stop));
    };
}

MapTitlesPart::MapTitlesPart(QWidget& Window, MapTitlesLookup Lookup, QObject* Parent)
    : QObject(Parent), window_(Window), shared_(std::make_shared<Shared>(std::move(Lookup))) {
    shared_->receiver = this;
    window_.installEventFilter(this);
}

MapTitlesPart::~MapTitlesPart() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->quit = true;
        shared_->receiver = nullptr;
        shared_->reading.request_stop();
    }
    shared_->wake.notify_all();
}

void MapTitlesPart::ListGame(std::string Game, std::vector<std::string> Names,
                             std::vector<std::string> Files) {
    last_ = MapTitlesRequest{std::move(Game), std::move(Names), std::move(Files)};
    listed_ = true;
    Send();
}

void MapTitlesPart::FilesChanged(const std::vector<std::string>& Files) {
    if (!listed_ || Files == last_.Files) {
        return;
    }
    last_.Files = Files;
    Send();
}

void MapTitlesPart::Send() {
    ++serial_; // whatever comes for an older request is stale from now on
    held_ = !painted_;
    if (!held_) {
        Dispatch();
    }
}

void MapTitlesPart::Dispatch() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->next.emplace(serial_, last_);
        shared_->reading.request_stop();
    }
    shared_->wake.notify_all();
    if (!started_) {
        started_ = true;
        // Left to end on its own: the part's end never waits for a reading.
        std::thread(&MapTitlesPart::Work, shared_).detach();
    }
}

void MapTitlesPart::Work(std::shared_ptr<Shared> shared) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->wake.wait(lock, [&] { return shared->quit || shared->next.has_value(); });
        if (shared->quit) {
            return;
        }
        auto [serial, request] = std::move(*shared->next);
        shared->next.reset();
        std::stop_source stop;
        shared->reading = stop;
        lock.unlock();
        std::vector<std::string> titles = shared->lookup(request, stop.get_token());
        lock.lock();
        // The receiver cannot go while the mutex is held; once posted, the
        // call goes with it if it goes before the call is delivered. The
        // answer itself passes under the mutex, the call only says it is
        // there.
        if (!stop.stop_requested() && shared->receiver != nullptr) {
            shared->answer.emplace(serial, std::move(titles));
            QMetaObject::invokeMethod(shared->receiver, "Arrived", Qt::QueuedConnection);
        }
    }
}

void MapTitlesPart::Arrived() {
    std::optional<std::pair<std::uint64_t, std::vector<std::string>>> answer;
    {
        const std::lock_guard lock(shared_->mutex);
        answer.swap(shared_->answer);
    }
    if (answer && answer->first == serial_) {
        emit titlesArrived(answer->second);
    }
}

bool MapTitlesPart::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == &window_ && Event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        window_.removeEventFilter(this);
        if (held_) {
            held_ = false;
            Dispatch();
        }
    }
    return QObject::eventFilter(Watched, Event);
}

} // namespace kb
