#include "platform/office_suite.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "common/error.h"
#include "paths/file_ops.h"
#include "paths/file_reader.h"
#include "paths/path_names.h"
#include "platform/libreoffice_macro.h"
#include "platform/process.h"
#include "text/charset_guess.h"
#include "text/markup.h"
#include "text/strings.h"
#include "text/text_lines.h"

namespace velmo {
namespace fs = std::filesystem;

namespace {

struct ExportFilter {
    const char* name;
    const char* options;
    bool slidePages;
};

ExportFilter exportFilter(OfficeExport format) {
    switch (format) {
        case OfficeExport::WriterPage: return {"HTML (StarWriter)", "", false};
        case OfficeExport::CalcPage: return {"HTML (StarCalc)", "", false};
        case OfficeExport::ImpressPages: return {"impress_html_Export", "", true};
        case OfficeExport::Text936: return {"Text (encoded)", "GBK,CRLF", false};
        case OfficeExport::RichText: return {"Rich Text Format", "", false};
        case OfficeExport::Word97: return {"MS Word 97", "", false};
        case OfficeExport::Word2003Xml: return {"MS Word 2003 XML", "", false};
    }
    return {"", "", false};
}

// How a source is opened. Web pages are opened as Writer documents (type detection would open them in
// Writer/Web, which cannot save as Word); text files in the encoding Velmo reads them in (readsAsUtf8).
std::pair<std::string, std::string> loadFilter(const std::string& source) {
    const std::string ext = toLowerAscii(GetExtension(GetLastPart(source)));
    if (ext == "htm" || ext == "html") return {"HTML (StarWriter)", ""};
    if (ext != "txt") return {"", ""};
    FileReader reader(source);
    constexpr std::size_t kSampleBytes = 1 << 20;
    std::string head(kSampleBytes, '\0');
    const std::size_t got = reader.status() ? reader.read(head.data(), head.size()).valueOr(0) : 0;
    head.resize(got);
    const bool utf8 = got == kSampleBytes ? startReadsAsUtf8(head) : readsAsUtf8(head);
    return {"Text (encoded)", utf8 ? "UTF8,CRLF" : "GBK,CRLF"};
}

std::string field(std::string_view value) { return value.empty() ? "-" : std::string(value); }

std::string exportLine(OfficeExport format) {
    const ExportFilter f = exportFilter(format);
    return "export\t" + field(f.name) + "\t" + field(f.options) + "\t" + (f.slidePages ? "1" : "0") + "\n";
}

std::string partLine(const std::string& number, const std::string& source) {
    const auto [filter, options] = loadFilter(source);
    return "part\t" + number + "\t" + fileUrl(source) + "\t" + field(filter) + "\t" + field(options) + "\n";
}

std::string envOr(const char* name, std::string fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::move(fallback);
}

// A folder of our own for one call: job file, progress file and, when none is kept, the profile. Its
// path goes into the Basic call's quoted arguments, so it is kept to plain characters.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string base = fs::temp_directory_path().string();
        if (base.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-") !=
            std::string::npos)
            base = "/tmp";
        std::string pattern = base + "/velmo-office-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    bool ok() const { return !path_.empty(); }
    std::string operator/(std::string_view name) const { return pathJoin(path_, name); }

private:
    std::string path_;
};

// The kept profile, held with a lock while a session uses it: two sessions on one profile would hand
// their work to each other. When it is taken (another run of ours is busy) the call uses a fresh one.
class ProfileLease {
public:
    ProfileLease(const std::string& cache, const ScratchFolder& scratch) {
        if (!cache.empty() && createFolders(cache).ok()) {
            lockFd_ = ::open(pathJoin(cache, "libreoffice.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
                path_ = pathJoin(cache, "libreoffice-profile");
                return;
            }
        }
        path_ = scratch / "profile";
    }
    ~ProfileLease() {
        if (lockFd_ >= 0) ::close(lockFd_);
    }
    ProfileLease(const ProfileLease&) = delete;
    ProfileLease& operator=(const ProfileLease&) = delete;
    const std::string& path() const { return path_; }
    // After a session was killed the profile may be half written: it is made anew next time.
    void discard() const {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }

private:
    std::string path_;
    int lockFd_ = -1;
};

std::vector<std::string> officeArguments(const OfficeSuiteOptions& options, const std::string& profile) {
    return {options.program, "-env:UserInstallation=" + fileUrl(profile), "--headless", "--invisible", "--norestore",
            "--nolockcheck", "--nologo", "--nodefault"};
}

// A new profile is made by LibreOffice itself on a first start; our Basic module then takes the place
// of the empty module it creates ("My Macros" run without a security question).
Status prepareProfile(const OfficeSuiteOptions& options, const std::string& profile) {
    const std::string module = pathJoin(profile, "user/basic/Standard/Module1.xba");
    if (!FileExists(module)) {
        std::vector<std::string> argv = officeArguments(options, profile);
        argv.push_back("--terminate_after_init");
        const auto start = std::chrono::steady_clock::now();
        Result<WatchedRun> run = runWatched(
            argv, [&] { return std::chrono::steady_clock::now() - start < options.timeLimit; },
            std::chrono::milliseconds(50), RunOptions{"/dev/null", {}});
        if (!run) return run.error();
        if (!FileExists(module)) return makeError("LibreOffice 没能建立它的配置文件夹");
    }
    return writeFileAtomic(module,
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE script:module PUBLIC \"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" "
                           "\"module.dtd\">\n<script:module xmlns:script=\"http://openoffice.org/2000/script\" "
                           "script:name=\"Module1\" script:language=\"StarBasic\">" +
                               escapeHtml(kLibreOfficeMacro) + "</script:module>\n");
}

struct Progress {
    std::set<std::string> started, ended, failed;
    std::string lastStarted;
};

Progress readProgress(const std::string& file) {
    Progress p;
    const std::string text = readFileBytes(file).valueOr("");
    forEachLine(text, [&](std::string_view line) {
        line = trimSpaces(line);
        if (line.starts_with("start ")) {
            p.lastStarted = std::string(line.substr(6));
            p.started.insert(p.lastStarted);
        } else if (line.starts_with("end ")) {
            p.ended.insert(std::string(line.substr(4)));
        } else if (line.starts_with("fail ")) {
            p.failed.insert(std::string(line.substr(5)));
        }
    });
    return p;
}

struct Session {
    Progress progress;
    bool ranAtAll = false;  // LibreOffice started our module: the profile is sound
};

// One office session over the instructions. Ends it when the progress file has not changed for the
// time limit.
using LineCallback = std::function<void(std::string_view line)>;

Result<Session> runSession(const OfficeSuiteOptions& options, const ProfileLease& profile, const ScratchFolder& scratch,
                           const std::string& instructions, const LineCallback& onLine) {
    if (Status s = prepareProfile(options, profile.path()); !s) return s.error();
    const std::string job = scratch / "job.txt";
    const std::string progressFile = scratch / "progress.txt";
    if (Status s = writeFileAtomic(job, instructions); !s) return s.error();
    ignoreFailure(removeFileIfExists(progressFile));

    std::vector<std::string> argv = officeArguments(options, profile.path());
    argv.push_back("macro:///Standard.Module1.Run(\"" + job + "\",\"" + progressFile + "\")");
    auto lastChange = std::chrono::steady_clock::now();
    std::uintmax_t lastSize = 0;
    std::size_t linesSeen = 0;
    auto reportNewLines = [&] {
        if (!onLine) return;
        std::string text = readFileBytes(progressFile).valueOr("");
        // A line still being written has no line end yet; it is reported with the next look.
        const std::size_t complete = text.rfind('\n');
        text.resize(complete == std::string::npos ? 0 : complete + 1);
        std::size_t n = 0;
        forEachLine(text, [&](std::string_view line) {
            if (n++ >= linesSeen) onLine(trimSpaces(line));
        });
        linesSeen = n;
    };
    Result<WatchedRun> run = runWatched(
        argv,
        [&] {
            std::error_code ec;
            const std::uintmax_t size = fs::file_size(progressFile, ec);
            const auto now = std::chrono::steady_clock::now();
            if (!ec && size != lastSize) {
                lastSize = size;
                lastChange = now;
                reportNewLines();
            }
            return now - lastChange < options.timeLimit;
        },
        std::chrono::milliseconds(50), RunOptions{"/dev/null", {}});
    if (!run) return run.error();
    reportNewLines();
    Session session;
    session.progress = readProgress(progressFile);
    session.ranAtAll = !session.progress.started.empty() || FileExists(progressFile);
    if (run->stopped) profile.discard();
    return session;
}

const Error kStalled = makeError("LibreOffice 处理这个文档超时或中途退出");
const Error kNotConverted = makeError("LibreOffice 无法打开或保存这个文档");

// Runs the numbered items through sessions until each has an outcome. makeLines writes the
// instructions for the items from a position on.
std::map<std::string, Status> runItems(const OfficeSuiteOptions& options, const std::vector<std::string>& numbers,
                                       const std::function<std::string(std::size_t from)>& makeLines,
                                       const LineCallback& onLine = {}) {
    std::map<std::string, Status> outcome;
    ScratchFolder scratch;
    if (!scratch.ok()) {
        for (const std::string& n : numbers) outcome[n] = makeError("无法建立临时文件夹");
        return outcome;
    }
    ProfileLease profile(options.profileCache, scratch);
    bool retried = false;
    std::size_t from = 0;
    while (from < numbers.size()) {
        const std::string lines = makeLines(from);
        if (lines.empty()) {
            for (std::size_t i = from; i < numbers.size(); ++i) outcome[numbers[i]] = kStalled;
            break;
        }
        Result<Session> session = runSession(options, profile, scratch, lines, onLine);
        if (!session || !session->ranAtAll) {
            // A kept profile that went bad is made anew once; after that LibreOffice itself is at fault.
            if (!retried) {
                retried = true;
                profile.discard();
                continue;
            }
            const Error error = session ? makeError("LibreOffice 没有运行 (" + options.program + ")") : session.error();
            for (std::size_t i = from; i < numbers.size(); ++i) outcome[numbers[i]] = error;
            break;
        }
        const Progress& p = session->progress;
        std::size_t next = from;
        for (; next < numbers.size() && p.ended.contains(numbers[next]); ++next)
            outcome[numbers[next]] = p.failed.contains(numbers[next]) ? Status(kNotConverted) : Status();
        // The session ended inside an item (it stalled or crashed): that item fails and the next session
        // begins after it. Every session settles at least one item, so the loop ends.
        if (next < numbers.size() && (p.started.contains(numbers[next]) || next == from)) outcome[numbers[next++]] = kStalled;
        from = next;
    }
    return outcome;
}

}  // namespace

OfficeSuiteOptions officeSuiteOptionsFromEnvironment() {
    OfficeSuiteOptions options;
    const std::string cache = envOr("XDG_CACHE_HOME", pathJoin(envOr("HOME", "/"), ".cache"));
    options.profileCache = pathJoin(cache, "velmo");
    long long seconds = 0;
    if (parseLeadingInteger(envOr("VELMO_OFFICE_TIME_LIMIT", ""), seconds) && seconds > 0)
        options.timeLimit = std::chrono::seconds(seconds);
    return options;
}

std::vector<Status> OfficeSuite::convert(const std::vector<OfficeDocument>& documents, OfficeExport format,
                                         const ProgressCallback& onProgress) {
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < documents.size(); ++i) numbers.push_back(std::to_string(i + 1));
    auto onLine = [&](std::string_view line) {
        long long n = 0;
        const bool finished = line.starts_with("end ");
        if (!onProgress || !(finished || line.starts_with("start "))) return;
        if (parseLeadingInteger(line.substr(line.find(' ') + 1), n) && n >= 1 &&
            static_cast<std::size_t>(n) <= documents.size())
            onProgress(static_cast<std::size_t>(n - 1), finished);
    };
    const auto outcome = runItems(options_, numbers, [&](std::size_t from) {
        std::string lines = exportLine(format);
        for (std::size_t i = from; i < documents.size(); ++i) {
            const auto [filter, options] = loadFilter(documents[i].source);
            lines += "doc\t" + numbers[i] + "\t" + fileUrl(documents[i].source) + "\t" + fileUrl(documents[i].target) +
                     "\t" + field(filter) + "\t" + field(options) + "\n";
        }
        return lines;
    }, onLine);
    std::vector<Status> result;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        Status s = outcome.at(numbers[i]);
        if (s.ok() && !FileExists(documents[i].target)) s = kNotConverted;
        result.push_back(s);
    }
    return result;
}

OfficeSuite::MergeOutcome OfficeSuite::merge(const std::vector<std::string>& sources, std::string_view target,
                                             OfficeExport format) {
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < sources.size(); ++i) numbers.push_back(std::to_string(i + 1));
    numbers.push_back("merged");
    // A merge cannot be taken up again half way: whatever goes wrong, the one session ends it.
    const auto outcome = runItems(options_, numbers, [&](std::size_t from) {
        if (from > 0) return std::string();
        std::string lines = exportLine(format);
        for (std::size_t i = 0; i < sources.size(); ++i) lines += partLine(numbers[i], sources[i]);
        return lines + "merged\t" + fileUrl(target) + "\n";
    });
    MergeOutcome result;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const auto found = outcome.find(numbers[i]);
        result.parts.push_back(found != outcome.end() ? found->second : Status(kStalled));
    }
    const auto stored = outcome.find("merged");
    result.stored = stored != outcome.end() ? stored->second : Status(kStalled);
    if (result.stored.ok() && !FileExists(std::string(target))) result.stored = kNotConverted;
    return result;
}

}  // namespace velmo
