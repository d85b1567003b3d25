#include "transfer/transmit.h"

namespace zrt::app {

// Placeholder until the transfer is built.
void run_transmit(QWidget*, AppState&) {}

}  // namespace zrt::app
