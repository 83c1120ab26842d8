#include <QApplication>

#include "main_window.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tarvolo::main_window root;
    root.show();
    return app.exec();
}
