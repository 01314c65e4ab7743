#pragma once

#include <string>

namespace vm {

class Engine;

/// Opens a link that came from a published sheet (a store link, a promoted
/// game's page). Only http and https addresses are opened; anything else is
/// logged as a warning and ignored. True when the link was handed on.
bool openSheetLink(Engine& engine, const std::string& url);

}  // namespace vm
