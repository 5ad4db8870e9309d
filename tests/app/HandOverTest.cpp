// SPDX-License-Identifier: GPL-3.0-or-later
// The message a later start sends the running program: what goes in comes
// out, and bytes from outside that are cut short, too large or not ours are
// never taken for a list.

#include "launch/HandOver.h"

#include "TempDir.h"
#include "app/SingleInstance.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>

namespace kb {
namespace {

using Strings = std::vector<std::string>;
using State = HandOverRead::State;

// Writes the value as four bytes, least significant first, as the message's number fields hold it:
// 100 becomes 'd' and three NULs, 0x0102 becomes 02 01 00 00. The tests use it to build by hand
// the messages that EncodeHandOver refuses to make.
std::string Number(std::uint32_t value) {
    std::string out;
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xff));
    }
    return out;
}

TEST(HandOver, ListsComeBackAsSentAndEveryShorterPrefixIsIncomplete) {
    // The lists are chosen for their edges: no argument at all, a single one, bytes that are not
    // valid UTF-8 next to an empty argument in the middle, and 300 arguments of 1000 bytes, so
    // more than 300,000 bytes in one message.
    for (const Strings& list :
         {Strings{}, Strings{"/a.wad"}, Strings{"/x y/\xff\xfe.pk3", "", "--preset", "Name"},
          Strings(300, std::string(1000, 'p'))}) {
        const auto message = EncodeHandOver(list);
        ASSERT_TRUE(message);
        // Bytes after the message must neither spoil it nor be counted: Used has to stop at the
        // message's own end.
        const HandOverRead read = DecodeHandOver(*message + "trailing");
        ASSERT_EQ(read.Status, State::Complete);
        EXPECT_EQ(read.Arguments, list);
        EXPECT_EQ(read.Used, message->size());
        // The step grows with the position: every cut from 0 to 8 is tried, then 10, 12, 14, 16,
        // 19 and so on. The long message so takes around a hundred decodes instead of one for each
        // of its bytes.
        for (std::size_t cut = 0; cut < message->size(); cut += 1 + cut / 8) {
            const HandOverRead part = DecodeHandOver(std::string_view(*message).substr(0, cut));
            EXPECT_EQ(part.Status, State::Incomplete) << cut;
            // Arguments that lie complete before the cut are held back too, so a caller can't act
            // on half a list.
            EXPECT_TRUE(part.Arguments.empty());
        }
    }
}

TEST(HandOver, ListsPastTheLimitsAreNotSent) {
    EXPECT_FALSE(EncodeHandOver(Strings(kHandOverMostArguments + 1, "/a")));
    // This argument alone is as long as a whole message may be, which leaves no room for the
    // header, the count and its length field.
    EXPECT_FALSE(EncodeHandOver({std::string(kHandOverMostBytes, 'a')}));
    // The explicit length of 4 keeps the NUL in the string. Without it the string would end at
    // "/a" and be a valid argument.
    EXPECT_FALSE(EncodeHandOver({std::string("/a\0b", 4)}));
    // The limit itself is still allowed; the first check above is one past it.
    EXPECT_TRUE(EncodeHandOver(Strings(kHandOverMostArguments, "/a")));
}

TEST(HandOver, ForeignOrOversizedMessagesAreMalformedAtOnce) {
    // A message starts with these five bytes, the last being the version. The argument count
    // follows, then a length and the bytes for each argument.
    const std::string header = std::string("KBHO\x01", 5);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"another program's bytes", "GET / HTTP/1.1\r\n"},
        {"one wrong first byte", "X"},
        {"a later version", "KBHO\x02"},
        {"too many arguments", header + Number(kHandOverMostArguments + 1)},
        {"an argument longer than a message", header + Number(1) + Number(0xffffffff)},
        {"arguments adding up past the limit",
         header + Number(2) + Number(kHandOverMostBytes - 20) +
             std::string(kHandOverMostBytes - 20, 'a') + Number(100)},
        {"a NUL inside an argument", header + Number(1) + Number(3) + std::string("a\0b", 3)},
    };
    // Several of these inputs are also too short, yet must not read as Incomplete, or a receiver
    // would go on collecting bytes for a message that can't become valid. In the case that adds
    // up, 5 + 4 + 4 + (limit - 20) + 4 bytes are present, 3 below the limit, and the 100 announced
    // next carry it to 97 past it. A length of 0xffffffff would wrap round in a 32-bit sum.
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeHandOver(c.bytes).Status, State::Malformed) << c.what;
    }
}

TEST(SocketPlace, PrivateFolderPerUserAndNamePerSettingsFile) {
    test::TempDir dir;
    const std::string runtime = dir.str();
    const std::string folder = PrivateSocketFolder(runtime);
    ASSERT_EQ(folder, runtime + "/kestrelbay");
    struct stat status {};
    // The call has created the folder, not just put its name together.
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    // The mask drops the file type bits, which st_mode holds as well.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // A folder left open to others is closed again.
    ::chmod(folder.c_str(), 0777);
    EXPECT_EQ(PrivateSocketFolder(runtime), folder);
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // A runtime folder that cannot hold it: the user's own folder in /tmp.
    const std::string fallback = "/tmp/kestrelbay-" + std::to_string(::getuid());
    // The user's number is part of the name because all users share /tmp.
    EXPECT_EQ(PrivateSocketFolder(""), fallback);
    EXPECT_EQ(PrivateSocketFolder(dir.file("no/such/folder")), fallback);

    const std::string a = SocketNameFor(folder, dir.file("a/kestrelbay.cfg"));
    // The path is normalized before the name is made from it, so two spellings of one file lead to
    // the same socket and the same running program.
    EXPECT_EQ(a, SocketNameFor(folder, dir.file("a/./kestrelbay.cfg")));
    EXPECT_NE(a, SocketNameFor(folder, dir.file("b/kestrelbay.cfg")));
    EXPECT_TRUE(a.starts_with(folder + "/"));
}

// A later start in a thread of its own, while this one runs the event loop
// that answers it.
SingleInstance::Outcome StartBeside(const std::string& settings, const std::string& runtime,
                                    const Strings& arguments,
                                    const std::function<void()>& meanwhile = {}) {
    // Two threads use this flag, so it is atomic. The outcome is a plain variable because it is
    // read only after join, which orders the two accesses.
    std::atomic<bool> done{false};
    SingleInstance::Outcome outcome{};
    std::thread later([&] {
        // The second instance lives and dies inside the thread. If it became the first, its lock
        // is gone again when this function returns.
        SingleInstance second(settings, runtime);
        outcome = second.Begin(arguments);
        done = true;
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < until) {
        // The running instance answers from this thread's event loop. Without these calls Begin
        // would wait in the other thread for an answer nobody sends.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (meanwhile) {
            meanwhile();
        }
    }
    later.join();
    return outcome;
}

TEST(SingleInstance, ASecondStartOnTheSameFileHandsItsArgumentsOver) {
    test::TempDir dir;
    const std::string settings = dir.file("kestrelbay.cfg");
    // Held by pointer so that the instance can be destroyed in the middle of the test, as a
    // program that ends would be.
    auto first = std::make_unique<SingleInstance>(settings, dir.str());
    ASSERT_EQ(first->Begin({}), SingleInstance::Outcome::First);

    // Lists that come before the program is ready wait for it.
    const Strings files{"/w/a b.wad", "/w/\xff.pk3"};
    EXPECT_EQ(StartBeside(settings, dir.str(), files), SingleInstance::Outcome::HandedOver);
    std::vector<Strings> received;
    bool ending = false;
    first->SetReceiver([&](const Strings& arguments) {
        received.push_back(arguments);
        return !ending;
    });
    // No events are processed between SetReceiver and this check, so the waiting list must have
    // been delivered inside SetReceiver itself.
    EXPECT_EQ(received, std::vector<Strings>{files});
    EXPECT_EQ(StartBeside(settings, dir.str(), {}), SingleInstance::Outcome::HandedOver);
    // An empty list reaches the receiver as well; it is how a start without files makes itself
    // known.
    EXPECT_EQ(received.size(), 2u);

    // A program that is ending says so; the later start waits for its lock.
    ending = true;
    int rounds = 0;
    EXPECT_EQ(StartBeside(settings, dir.str(), {"/late.wad"},
                          [&] {
                              // For 49 rounds the receiver can only answer false, and the later
                              // start keeps waiting. In the fiftieth the first instance is
                              // destroyed, its lock becomes free and the waiting Begin returns
                              // First.
                              if (++rounds == 50) {
                                  first.reset();
                              }
                          }),
              SingleInstance::Outcome::First);
}

// A connection to the running program's socket from outside; -1 when none.
int Connect(const std::string& socketName) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zeroed and one byte is left out of the copy, so the path stays NUL-terminated
    // even when it has to be cut.
    socketName.copy(address.sun_path, sizeof(address.sun_path) - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A local stream connection succeeds once it is in the listener's queue. The caller can
    // therefore connect on the very thread whose event loop accepts it later.
    if (fd >= 0 &&
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(SingleInstance, ForeignBytesAreRefusedAndAStalledSenderHoldsNobodyUp) {
    test::TempDir dir;
    const std::string settings = dir.file("kestrelbay.cfg");
    SingleInstance first(settings, dir.str());
    ASSERT_EQ(first.Begin({}), SingleInstance::Outcome::First);
    Strings received;
    first.SetReceiver([&](const Strings& arguments) {
        received = arguments;
        return true;
    });

    // Connected, sending nothing, and left open meanwhile.
    const int stalled = Connect(first.SocketName());
    ASSERT_GE(stalled, 0);
    // The silent connection came first, so an instance that served one connection to its end
    // before the next would hang on it here.
    const int foreign = Connect(first.SocketName());
    ASSERT_GE(foreign, 0);
    const std::string bytes = "GET / HTTP/1.1\r\n";
    // These few bytes fit the socket's buffer, so send returns before anyone reads them.
    // MSG_NOSIGNAL turns a connection closed early into an error instead of a SIGPIPE that ends
    // the test program.
    ASSERT_EQ(::send(foreign, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
    // The answer to the foreign bytes, read on a thread of its own.
    std::atomic<char> answer = 0;
    // recv blocks until the answer comes. On the main thread it would stop the event loop that has
    // to send it.
    std::thread reader([&] {
        char byte = 0;
        (void)::recv(foreign, &byte, 1, 0);
        answer.store(byte);
    });
    EXPECT_EQ(StartBeside(settings, dir.str(), {"/a.wad"}), SingleInstance::Outcome::HandedOver);
    EXPECT_EQ(received, Strings{"/a.wad"});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The answer may have come already while StartBeside ran the loop; then this ends at once.
    while (answer.load() == 0 && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The reader is joined before its descriptor is closed, so recv never works on a number that
    // was closed or given out again.
    reader.join();
    EXPECT_EQ(answer.load(), kHandOverRefused);
    ::close(foreign);
    ::close(stalled);
}

TEST(SingleInstance, LocksAreOnePerSettingsFileAndGoWithTheirHolder) {
    test::TempDir dir;
    SingleInstance first(dir.file("kestrelbay.cfg"), dir.str());
    ASSERT_EQ(first.Begin({}), SingleInstance::Outcome::First);
    // Another settings file beside it is a program of its own.
    SingleInstance beside(dir.file("other/kestrelbay.cfg"), dir.str());
    // Both instances share the runtime folder, so it is the settings path alone that keeps them
    // apart.
    EXPECT_EQ(beside.Begin({}), SingleInstance::Outcome::First);
    EXPECT_NE(beside.SocketName(), first.SocketName());
    // The lock is the kernel's and goes with its descriptor, as with a process.
    {
        SingleInstance gone(dir.file("gone/kestrelbay.cfg"), dir.str());
        EXPECT_EQ(gone.Begin({}), SingleInstance::Outcome::First);
    }
    SingleInstance again(dir.file("gone/kestrelbay.cfg"), dir.str());
    // No event loop runs here: with the lock free, Begin has nobody to hand over to and needs no
    // answer.
    EXPECT_EQ(again.Begin({}), SingleInstance::Outcome::First);
}

} // namespace
} // namespace kb
