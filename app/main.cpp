#include "app/startup.h"

#include <csignal>

int main(int argc, char** argv)
{
    // A file that would grow past the process's file size limit fails its write, which the
    // program reports, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    return app::run(argc, argv);
}
