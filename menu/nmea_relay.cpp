// The NMEA relay: while a flight runs, the sentences the simulator keeps rewriting into
// "\NMEA.txt" go out on a serial port to an instrument listening there.
#include <sys/stat.h>

#include "menu/menu.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

SerialPort MSComm1;

namespace {

// Which file "\NMEA.txt" was at launch: the simulator replaces it whole at every interval, so a
// file still matching this is the earlier flight's and is not sent.
struct FileIdentity {
    bool exists = false;
    ino_t inode = 0;
    int64_t modified_ns = 0;
    off_t size = 0;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity file_at_launch;

std::string nmea_path() { return program_path("\\NMEA.txt"); }

FileIdentity identity_of(const std::string& path) {
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) return {};
    return {true, st.st_ino, int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec, st.st_size};
}

bool any_sentence_on() {
    for (int i = 1; i <= 6; ++i)
        if (NMEASentenceOn.contains(i) && NMEASentenceOn[i] > 0) return true;
    return false;
}

// The sentences of a complete file; false for one cut short by a writer still at work (its
// last line has no line end, or a value does not read).
bool read_sentences(std::string bytes, std::vector<std::string>& sentences) {
    if (bytes.empty() || bytes.back() != '\n') return false;
    TextReader in;
    in.open_bytes(std::move(bytes));
    while (!in.eof()) {
        std::string sentence;
        if (!in.input(sentence)) return false;
        sentences.push_back(std::move(sentence));
    }
    return true;
}

}  // namespace

bool start_nmea_relay(const std::string& device) {
    stop_nmea_relay();
    if (PuertoNMEA <= 0 || !SalidaNMEA || !any_sentence_on()) return false;
    file_at_launch = identity_of(nmea_path());
    const std::string settings = AjustesSerie.empty() ? "9600,N,8,1" : AjustesSerie;
    return device.empty() ? MSComm1.open(PuertoNMEA, settings) : MSComm1.open_device(device, settings);
}

void stop_nmea_relay() {
    MSComm1.close();
    file_at_launch = {};
}

int nmea_relay_tick() {
    if (!MSComm1.is_open()) return -1;
    const std::string path = nmea_path();
    const FileIdentity now = identity_of(path);
    if (!now.exists || (file_at_launch.exists && now == file_at_launch)) return 0;
    std::string bytes;
    std::vector<std::string> sentences;
    if (!read_file(path, bytes) || !read_sentences(std::move(bytes), sentences)) return 0;
    // Sent as one write, so that an instrument never sees a half of the set.
    std::string out;
    for (const std::string& sentence : sentences) out += sentence + "\r\n";
    if (!MSComm1.write(out)) {
        stop_nmea_relay();
        return -1;
    }
    return static_cast<int>(sentences.size());
}

}  // namespace vant
