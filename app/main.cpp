// The program's entry point.

#include "app/Application.h"

int main(int argc, char **argv) {
    CApplication application(argc, argv);
    return runApplication(application);
}
