// The yardsticks of bench/startup.sh: a Qt Widgets program that shows a
// plain main window and nothing else, or, with --text, one that also shows a
// menu bar and a line of Japanese in the editor's font (with its stand-ins),
// the least a window of either program measures and draws.

#include "Fonts.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        platform::RegisterFontSubstitutes();
        window.setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
        window.menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
        window.setCentralWidget(new QLabel(QStringLiteral("個人情報の作成"), &window));
    }
    window.show();
    return app.exec();
}
