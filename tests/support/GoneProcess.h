#pragma once

#include <functional>

// Runs Work in a child process that then ends, as an editor that crashed after its last autosave
// does: what it wrote stays, and its process is gone. True when Work returned true there.
bool InGoneProcess(const std::function<bool()>& Work);
