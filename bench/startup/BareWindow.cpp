// The peer of the designer's start: a bare Qt Widgets window with a menu, a tool bar, a tree, a text
// and a status bar, shown, quitting on its first turn of the event loop.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(u"File"_qs);
    file->addAction(u"New"_qs);
    file->addAction(u"Open…"_qs);
    window.menuBar()->addMenu(u"Edit"_qs)->addAction(u"Undo"_qs);
    QToolBar* tools = window.addToolBar(u"Tools"_qs);
    tools->addAction(u"Run"_qs);
    tools->addAction(u"Stop"_qs);
    auto* splitter = new QSplitter;
    auto* tree = new QTreeWidget;
    for (int i = 0; i < 20; ++i)
        new QTreeWidgetItem(tree, {u"Screen %1"_qs.arg(i)});
    splitter->addWidget(tree);
    splitter->addWidget(new QPlainTextEdit(u"Hello"_qs));
    window.setCentralWidget(splitter);
    window.statusBar()->showMessage(u"Ready"_qs);
    window.resize(1200, 800);
    window.show();
    QTimer::singleShot(0, &application, [] { QCoreApplication::exit(0); });
    return application.exec();
}
