// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeInput.h"

#include <cstdlib>
#include <sys/uio.h>
#include <xcb/xcbext.h>

namespace kb::bench {

namespace {

// Builds the XTEST FakeInput request by hand and gives it to xcb's raw send call. HasFakeInput and
// FakeInput share this record: xcb looks up the server's opcode for the extension through its
// address, so both must use the same object. FakeInput only queues its request, and a flush or
// Sync pushes it out.
xcb_extension_t xtest{"XTEST", 0};
constexpr std::uint8_t kFakeInput = 2;

// The request as the protocol encodes it.
struct FakeInputRequest {
    std::uint8_t majorOpcode; // filled in by xcb
    std::uint8_t minorOpcode; // filled in by xcb
    std::uint16_t length;     // filled in by xcb
    std::uint8_t type;
    std::uint8_t detail;
    std::uint8_t pad0[2];
    std::uint32_t time;
    xcb_window_t root;
    std::uint8_t pad1[8];
    std::int16_t rootX;
    std::int16_t rootY;
    std::uint8_t pad2[7];
    std::uint8_t deviceId;
};
static_assert(sizeof(FakeInputRequest) == 36);

} // namespace

bool HasFakeInput(xcb_connection_t* x) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(x, &xtest);
    return extension != nullptr && extension->present;
}

void FakeInput(xcb_connection_t* x, std::uint8_t type, std::uint8_t detail, xcb_window_t root,
               std::int16_t rootX, std::int16_t rootY) {
    // Zeroed first, so time stays 0 and the server adds no delay before the event.
    FakeInputRequest request{};
    request.type = type;
    request.detail = detail;
    request.root = root;
    request.rootX = rootX;
    request.rootY = rootY;
    static const xcb_protocol_request_t kind{2, &xtest, kFakeInput, 1};
    // xcb may use the two entries before the vector it is given, so the request sits at index 2
    // and parts + 2 is passed.
    iovec parts[4]{};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    xcb_send_request(x, 0, parts + 2, &kind);
}

void Sync(xcb_connection_t* x) {
    // The server handles a connection's requests in order, so this reply comes after the earlier
    // ones are done.
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
}

} // namespace kb::bench
