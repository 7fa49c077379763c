// Entry point of the game program.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("torivela 0.1.0");
            return 0;
        }
    }
    std::puts(
        "torivela: the engine's foundation is built; the playable game arrives with the shell.");
    return 0;
}
