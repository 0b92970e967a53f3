// lumora: the desktop executable.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("lumora 0.1.0\n");
        return 0;
    }
    std::printf("usage: lumora [--help] [--version]\n");
    return 0;
}
