#pragma once
// Where the editor's file dialogs start.
#include <QString>

namespace zrt::app {

/// Whether `folder` (absolute) is or lies in a pseudo-file system (/proc,
/// /sys, /dev), whose files a file dialog may block on for good when it
/// reads them.
bool is_pseudo_file_system(const QString& folder);

/// The path a file dialog selects when it opens: `name` (the name buffer;
/// relative names lie in `current`), but in `home` with the same file name
/// when it lies in a pseudo-file system (or is one of their folders). An empty name starts in
/// `current`, or in `home` when `current` is such a folder.
QString file_dialog_start(const QString& name, const QString& current, const QString& home);

}  // namespace zrt::app
