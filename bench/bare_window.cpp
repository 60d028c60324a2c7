// The yardstick of bench/startup.sh: a Qt Widgets program that shows a plain
// main window and nothing else.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    return app.exec();
}
