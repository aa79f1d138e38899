#pragma once

#include <functional>

// Settings written on the way to something the translator waits for (the recent projects and
// the last folder, at File > Open): each write is synced to disk, which on a busy disk takes
// longer than a frame. A thread of their own makes them, one after another in the order asked;
// whatever reads what they write waits for them first (WaitForSettingsWrites), so that a read
// always sees every write asked before it.
void WriteSettingsLater(std::function<void()> Write);
void WaitForSettingsWrites();
