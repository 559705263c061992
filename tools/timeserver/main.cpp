// mirewick-timeserver: the server-time service the game asks for the current time at start.
#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "TimeServer.h"

namespace {

// The caller picks the stream: standard output for requested help, standard error after a bad
// option.
void PrintUsage(std::FILE* out) {
    std::fprintf(
        out,
        "Usage: mirewick-timeserver [--host ADDR] [--port N] [--port-file FILE] [--offset-seconds N]\n"
        "                           [--collect-file FILE]\n"
        "Serves GET %s with the current UTC time as \"yyyy-MM-dd HH:mm:ss\",\n"
        "and collects analytics events posted to %s.\n"
        "  --host ADDR       address to listen on (default 127.0.0.1)\n"
        "  --port N          port to listen on, 0 picks a free one (default 8088)\n"
        "  --port-file FILE  write the bound port to FILE once listening\n"
        "  --offset-seconds N  report the time N seconds ahead (negative: behind), to play\n"
        "                    a later or earlier day\n"
        "  --collect-file FILE  append each collected event to FILE as a JSON line\n"
        "Stops cleanly on SIGINT or SIGTERM.\n",
        Mirewick::Tools::TimeServer::PATH, Mirewick::Tools::TimeServer::COLLECT_PATH);
}

// Written under a temporary name and renamed, so a reader polling for the file never sees a
// partly written port.
bool WritePortFile(const std::string& path, int port) {
    // The temporary file sits beside the target, so the rename stays within one directory and
    // replaces an older port file in a single step.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << port << '\n';
        // The few bytes wait in the stream's buffer, so a full disk shows up only at this flush.
        // The enclosing block then closes the file before it is renamed.
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

// Exits with 0 after help or a stop signal, 1 when the service cannot be set up or stops by
// itself, and 2 for a bad command line. Options are all parsed before anything is opened or bound,
// and a repeated option takes its last value.
int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 8088;
    std::string portFile;
    std::string collectFile;
    long long offsetSeconds = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            PrintUsage(stdout);
            return 0;
        }
        // An option given last, without its value, fails this test and the next one, and so ends
        // in the "unknown or incomplete" branch.
        if (a == "--offset-seconds" && i + 1 < argc) {
            const std::string v = argv[++i];
            char* end = nullptr;
            // strtoll sets errno on overflow but never clears it, so an old error would otherwise
            // make a good number look bad.
            errno = 0;
            const long long offset = std::strtoll(v.c_str(), &end, 10);
            // A century either way is more than any test needs and keeps the sum far from overflow.
            constexpr long long LIMIT = 100LL * 366 * 86400;
            // An empty text needs its own test, because strtoll reads it as 0 with nothing left
            // over. For "90x" the end pointer stops at the x, and the value is refused.
            if (v.empty() || *end || errno != 0 || offset < -LIMIT || offset > LIMIT) {
                std::fprintf(stderr, "mirewick-timeserver: bad offset \"%s\"\n", v.c_str());
                return 2;
            }
            offsetSeconds = offset;
            continue;
        }
        if ((a == "--host" || a == "--port" || a == "--port-file" || a == "--collect-file") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--host") {
                host = v;
            } else if (a == "--port") {
                char* end = nullptr;
                errno = 0;
                const long p = std::strtol(v.c_str(), &end, 10);
                // Zero is let through because Start takes it as a request for a free port. The
                // range check also makes the narrowing to int below lossless.
                if (v.empty() || *end || errno != 0 || p < 0 || p > 65535) {
                    std::fprintf(stderr, "mirewick-timeserver: bad port \"%s\"\n", v.c_str());
                    return 2;
                }
                port = int(p);
            } else if (a == "--port-file") {
                portFile = v;
            } else {
                collectFile = v;
            }
        } else {
            std::fprintf(stderr, "mirewick-timeserver: unknown or incomplete option \"%s\"\n", a.c_str());
            PrintUsage(stderr);
            return 2;
        }
    }

    // The stop signals are taken synchronously below; blocked before any thread starts, so the
    // serving threads inherit the mask and never receive them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    Mirewick::Tools::TimeServer server;
    // The file and the clock are set before Start, so even the first request finds them in place,
    // and a path that cannot be opened ends the program before a port is taken.
    if (!collectFile.empty() && !server.SetCollectFile(collectFile)) {
        std::fprintf(stderr, "mirewick-timeserver: cannot append to the collect file \"%s\"\n",
                     collectFile.c_str());
        return 1;
    }
    if (offsetSeconds != 0) {
        // The system time is read anew at each call, so the shifted clock keeps running: with an
        // offset of 3600, a request at 12:00 gets 13:00 and one at 12:05 gets 13:05.
        server.SetClock(
            [offsetSeconds] { return static_cast<long long>(std::time(nullptr)) + offsetSeconds; });
    }
    const int bound = server.Start(host, port);
    if (bound < 0) {
        std::fprintf(stderr, "mirewick-timeserver: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    // Written only after Start has returned, so whoever finds the file can connect at once. It
    // holds the bound port, which differs from the requested one when that was 0.
    if (!portFile.empty() && !WritePortFile(portFile, bound)) {
        std::fprintf(stderr, "mirewick-timeserver: cannot write the port to \"%s\"\n", portFile.c_str());
        server.Stop();
        return 1;
    }
    std::fprintf(stderr, "mirewick-timeserver: serving http://%s:%d%s\n", host.c_str(), bound,
                 Mirewick::Tools::TimeServer::PATH);

    while (true) {
        const timespec pause{0, 200'000'000};
        // Waits up to 200 ms for a stop signal. One that arrived during startup is still pending,
        // because it was blocked, and is taken here at once. A timeout returns -1, which matches
        // neither signal and leads to the check below, so a server that ended by itself is noticed
        // within about one pause.
        const int signal = sigtimedwait(&stopSignals, nullptr, &pause);
        if (signal == SIGINT || signal == SIGTERM) {
            break;
        }
        if (!server.IsRunning()) {
            std::fprintf(stderr, "mirewick-timeserver: stopped serving unexpectedly\n");
            return 1;
        }
    }
    // Joins the serving thread first, so the last message appears only once serving has really
    // ended.
    server.Stop();
    std::fprintf(stderr, "mirewick-timeserver: stopped\n");
    return 0;
}
