// mirewick-timeserver: the server-time service the game asks for the current time at start.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "TimeServer.h"

namespace {
Mirewick::Tools::TimeServer* g_server = nullptr;
void OnSignal(int) {
    if (g_server) {
        g_server->Stop();
    }
}
}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 8088;
    std::string portFile;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--host" || a == "--port" || a == "--port-file") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--host") {
                host = v;
            } else if (a == "--port") {
                char* end = nullptr;
                long p = std::strtol(v.c_str(), &end, 10);
                if (v.empty() || *end || p < 0 || p > 65535) {
                    std::fprintf(stderr, "mirewick-timeserver: bad port \"%s\"\n", v.c_str());
                    return 2;
                }
                port = int(p);
            } else {
                portFile = v;
            }
        } else {
            std::fprintf(stderr,
                         "Usage: mirewick-timeserver [--host ADDR] [--port N] [--port-file FILE]\n"
                         "Serves GET %s with the current UTC time (loopback, port 8088 by default;\n"
                         "port 0 picks a free port, written to --port-file).\n",
                         Mirewick::Tools::TimeServer::PATH);
            return a == "--help" ? 0 : 2;
        }
    }
    Mirewick::Tools::TimeServer server;
    g_server = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    bool ok = server.Listen(host, port, [&](int bound) {
        std::fprintf(stderr, "mirewick-timeserver: serving http://%s:%d%s\n", host.c_str(), bound,
                     Mirewick::Tools::TimeServer::PATH);
        if (!portFile.empty()) {
            std::ofstream(portFile) << bound << '\n';
        }
    });
    if (!ok && port != 0) {
        std::fprintf(stderr, "mirewick-timeserver: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    return 0;
}
