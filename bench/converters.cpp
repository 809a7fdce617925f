#include "bench/converters.h"

#include "bench/bench_support.h"

#include <cstdlib>
#include <unistd.h>

namespace bench {

std::string SystemPdf2djvu() {
    const char* path = std::getenv("PATH");
    // With PATH unset, /usr/bin and /bin are searched.
    std::string directories = path ? path : "/usr/bin:/bin";
    std::size_t begin = 0;
    while (begin <= directories.size()) {
        std::size_t end = directories.find(':', begin);
        if (end == std::string::npos)
            end = directories.size();
        const std::string candidate = directories.substr(begin, end - begin) + "/pdf2djvu";
        // An empty entry (a leading, trailing or doubled colon) is skipped by end > begin. The
        // loop ends once begin passes the string's end, at size + 1.
        if (end > begin && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        begin = end + 1;
    }
    Fail("pdf2djvu is not installed (Debian package pdf2djvu)");
}

std::string StandInConverter() {
    return BENCH_STAND_IN_CONVERTER;
}

void ResetStandIn() {
    for (const char* name :
         {"FAKE_RECORD", "FAKE_STDOUT_BYTES", "FAKE_STDERR_BYTES", "FAKE_SLEEP_MS", "FAKE_OUTPUT",
          "FAKE_LAST_LINE", "FAKE_EXIT", "FAKE_SIGNAL", "FAKE_REQUIRE_SIGCHLD_DEFAULT",
          "FAKE_STDOUT_TEXT", "FAKE_FDS", "FAKE_CWD", "FAKE_GATE", "FAKE_GRANDCHILD", "FAKE_TIMES"})
        ::unsetenv(name);
}

} // namespace bench
