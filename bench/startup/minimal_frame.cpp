// The floor for the editor's start-up: a Qt 6 main window with a six-menu
// menu bar and nothing else, shown at the editor's frame size.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow frame;
  for (const char* title : {"&File", "&Edit", "&View", "&Math", "&Options", "&Help"})
    frame.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
  frame.setWindowTitle(QStringLiteral("MINIMAL QT FRAME"));
  frame.resize(1024, 768);
  frame.show();
  return QApplication::exec();
}
