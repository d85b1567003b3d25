#include "shell/editor_main.h"

int main(int argc, char** argv) { return zrt::app::run_editor(argc, argv); }
