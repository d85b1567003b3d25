#pragma once
// The editor's whole run, from the command line to the end of the event
// loop: main() is only this call (tests start the same run with a look-in).
#include <functional>

#include "document/app_state.h"

namespace zrt::app {

class FrameWindow;

/// `started` (when given) runs once the frame is shown and the start-up
/// document is open, just before the event loop.
int run_editor(int argc, char** argv, const std::function<void(AppState&, FrameWindow&)>& started = {});

}  // namespace zrt::app
