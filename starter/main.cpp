// vant_starter OUTPUT_FOLDER: writes the starter world into the program folder OUTPUT_FOLDER.
#include <cstdio>

#include "starter/parts.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vant_starter OUTPUT_FOLDER\n");
        return 2;
    }
    vant::starter::generate(argv[1]);
    return 0;
}
