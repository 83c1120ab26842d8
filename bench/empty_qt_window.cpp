// The yardstick for the window's start-up: an empty Qt window of the same size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Empty Qt Window");
    window.setFixedSize(400, 200);
    window.show();
    return app.exec();
}
