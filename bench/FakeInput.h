// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Input sent through the X server's test extension (XTEST), as a mouse or a
// keyboard would send it: the programs under measurement need no help.

#include <cstdint>
#include <xcb/xcb.h>

namespace kb::bench {

// Whether the server offers the extension.
bool HasFakeInput(xcb_connection_t* x);

// One FakeInput request: `type` is XCB_KEY_PRESS, XCB_BUTTON_RELEASE,
// XCB_MOTION_NOTIFY..., `detail` the key code or button. Motion goes to
// (rootX, rootY) on `root`.
void FakeInput(xcb_connection_t* x, std::uint8_t type, std::uint8_t detail,
               xcb_window_t root = XCB_NONE, std::int16_t rootX = 0, std::int16_t rootY = 0);

// A round trip: everything sent before has been handled by the server.
void Sync(xcb_connection_t* x);

} // namespace kb::bench
