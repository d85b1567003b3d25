#include "dialogs/file_dialog_start.h"

#include <QDir>
#include <QFileInfo>

namespace zrt::app {
namespace {

bool under_pseudo_root(const QString& path) {
  for (const char* root : {"/proc", "/sys", "/dev"}) {
    const QString r = QString::fromLatin1(root);
    if (path == r || path.startsWith(r + QLatin1Char('/'))) return true;
  }
  return false;
}

}  // namespace

bool is_pseudo_file_system(const QString& folder) {
  const QString clean = QDir::cleanPath(folder);
  // A link elsewhere may lead there too (/var/run/... or a folder link).
  const QString canonical = QFileInfo(clean).canonicalFilePath();
  return under_pseudo_root(clean) || (!canonical.isEmpty() && under_pseudo_root(canonical));
}

QString file_dialog_start(const QString& name, const QString& current, const QString& home) {
  if (name.isEmpty()) return is_pseudo_file_system(current) ? home : current;
  const QFileInfo file(QDir(current), name);
  // The named path may be such a folder itself ("/dev"): the dialog would open it.
  if (!is_pseudo_file_system(file.absoluteFilePath())) return file.absoluteFilePath();
  return QDir(home).filePath(file.fileName());
}

}  // namespace zrt::app
