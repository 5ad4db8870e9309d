// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Network play in the settings: an engine file's "multiplayer" node, and the
// player's choices kept in kestrelbay.cfg and in presets.

#include "config/NetPlay.h"

namespace kb {

class clsConfiguration;
class NodePtr;
class SettingsNode;

// The "multiplayer" node of an engine file. Entries that are not what they
// should be are left out, as if the file did not name them.
EngineNetPlay ReadEngineNetPlay(const SettingsNode& EngineFile);

// The choices remembered in the settings' "multiplayer" node; the defaults
// where it is missing or a value is out of range.
NetGameChoice ReadNetGameChoice(const clsConfiguration& Config);
// Whether the settings hold such a node: the player has used the window.
bool HasNetGameChoice(const clsConfiguration& Config);
// The same choices as a node of their own (a preset keeps one), and read
// back from one.
NodePtr NetGameNode(const NetGameChoice& Choice);
NetGameChoice ReadNetGameNode(const SettingsNode& Node);
// Stores them, adding the node the first time: a user who never plays over
// the network keeps the settings file as it was.
void WriteNetGameChoice(clsConfiguration& Config, const NetGameChoice& Choice);

} // namespace kb
