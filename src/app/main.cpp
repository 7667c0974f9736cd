// The desktop program: the schematic window and everything it opens.
#include <QApplication>

#include "app/Startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return vorn::Startup(app);
}
